/*
 * Answers the status and service commands of the simulated register. Handlers receive the whole
 * command, prefix included, so fields after a two-character prefix start at offset 2 and the size
 * checks count the prefix too. The status record is built afresh for each request from the
 * receipt, goods, identity and status states, while a memory dump is computed from addresses
 * alone. StatusState feeds the status, identification, manufacture and error answers, and save and
 * load carry it through the register's persisted state.
 */
#include "reg_status.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "families.h"
#include "reg_goods.h"
#include "reg_identity.h"
#include "reg_receipt.h"
#include "sim_register.h"

namespace sim {

namespace {

bool model2(Register& r) {
    return r.state<IdentityState>().idText == kModelRows[1];
}

// The values stay within bits 4 to 6, so statusRecord can add the shift bit above them and the low
// bits below without a clash.
std::uint8_t receiptBits(ReceiptPhase p) {
    switch (p) {
        case ReceiptPhase::Sale:
            return 0x20;
        case ReceiptPhase::Return:
            return 0x30;
        case ReceiptPhase::Payment:
            return 0x40;
        default:
            return 0;
    }
}

Answer status(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    return Answer::ok(statusRecord(r));
}

Answer done(Register&, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    return Answer::ok();
}

// "RS": a restart drops an open receipt as the register's power cycle would.
Answer restart(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    auto& rs = r.state<ReceiptState>();
    // The cancel goes through the register's own command handling, and its answer is discarded:
    // the restart is acknowledged whatever "O4" returns.
    if (rs.phase != ReceiptPhase::Closed) r.handle(toBytes("O4"));
    return Answer::ok().withWork(std::chrono::milliseconds(200));
}

// The third byte must be present, but its value is not examined.
Answer feed(Register&, const Bytes& p) {
    if (auto e = sizeCheck(p, 3)) return *e;
    return Answer::ok();
}

// "CI" alone clears the customer display; "CI" + length + 1..10 bytes shows a text.
Answer indicate(Register&, const Bytes& p) {
    if (p.size() == 2) return Answer::ok();
    // A length byte without text is refused here, before p[2] is used to work out the full size.
    // For example, p[2] = 5 requires 8 bytes in all.
    if (p.size() < 4) return Answer::nak(code::kTooLittleData);
    if (p[2] < 1 || p[2] > 10) return Answer::nak(code::kBadParam);
    if (auto e = sizeCheck(p, 3 + p[2])) return *e;
    return Answer::ok();
}

// Gives exactly n characters: a longer string is cut, a shorter one filled with spaces.
std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// "ID" + block: 0 one byte; 1 a byte and 16 characters; 2 a byte and four 32-bit values; 3 a byte,
// 16 characters and four values.
Answer devId(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 3)) return *e;
    const std::uint8_t block = p[2];
    if (block > 3) return Answer::nak(code::kBadParam);
    const auto& st = r.state<StatusState>();
    Bytes out{block};
    if (block == 1 || block == 3) appendText(out, padded(st.boardSerial, 16));
    // With the serial appended first, blocks 0 to 3 come out as 1, 17, 17 and 33 bytes.
    if (block == 2 || block == 3)
        for (std::int32_t v : {735, 2, 12, static_cast<std::int32_t>(kMaxGoods)}) appendI32(out, v);
    return Answer::ok(std::move(out));
}

// "04" + table 0 + any index: the manufacture record.
Answer manufacture(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    const auto& st = r.state<StatusState>();
    Bytes out;
    appendI32(out, 1);
    out.push_back(17);  // day, month, year of manufacture
    out.push_back(3);
    appendU16(out, 2023);
    appendText(out, padded(st.boardSerial, 12));
    appendI32(out, 0);
    return Answer::ok(std::move(out));
}

// "02" + address + length: that part of the memory image. A big dump keeps the register busy.
Answer dump(Register&, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    // Read as unsigned, a negative address or length becomes a huge value and fails the range
    // check.
    const auto address = static_cast<std::uint32_t>(getI32(p, 2));
    const auto length = static_cast<std::uint32_t>(getI32(p, 6));
    // Subtracting from kMemorySize avoids the 32-bit wrap that address + length could have; the
    // address test before it keeps the subtraction from going below zero. At address 4194300 a
    // length of 4 passes and 5 is refused.
    if (length == 0 || address >= kMemorySize || length > kMemorySize - address)
        return Answer::nak(code::kBadParam);
    Bytes out(length);
    for (std::uint32_t i = 0; i < length; ++i) out[i] = memoryByte(address + i);
    // One millisecond per full KiB: the whole image takes 4096 ms, and less than 1 KiB adds
    // nothing.
    return Answer::ok(std::move(out)).withWork(std::chrono::milliseconds(length / 1024));
}

// "OA" + number: the last error's code and text; the error is cleared.
Answer resetError(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 3)) return *e;
    auto& st = r.state<StatusState>();
    // The answer must be built before the reset below, or it would report code 0 and "OK".
    Bytes out{st.lastError};
    appendText(out, st.lastErrorText);
    st.lastError = 0;
    st.lastErrorText = "OK";
    return Answer::ok(std::move(out));
}

void save(Register& r, StateSection& s) {
    const auto& st = r.state<StatusState>();
    s.addInt("block_flags", st.blockFlags);
    s.addInt("flags_b_high", st.flagsBHigh);
    s.addInt("value20", st.value20);
    s.addInt("value22", st.value22);
    s.addInt("value24", st.value24);
    s.addInt("value25", st.value25);
    s.add("board_serial", st.boardSerial);
    s.addInt("last_error", st.lastError);
    s.add("last_error_text", st.lastErrorText);
}

// Fills a separate StatusState and assigns it only at the end, so a value that throws leaves the
// register's state as it was.
void load(Register& r, const StateSection& s) {
    s.requireKnown({"block_flags", "flags_b_high", "value20", "value22", "value24", "value25",
                    "board_serial", "last_error", "last_error_text"});
    StatusState st;
    st.blockFlags = static_cast<std::uint8_t>(s.getInt("block_flags", 0, 0, 3));
    // Two bits are enough: statusRecord shifts this value into bits 6 and 7.
    st.flagsBHigh = static_cast<std::uint8_t>(s.getInt("flags_b_high", 0, 0, 3));
    st.value20 = static_cast<std::uint16_t>(s.getInt("value20", 0, 0, 65535));
    st.value22 = static_cast<std::uint16_t>(s.getInt("value22", 0, 0, 65535));
    st.value24 = static_cast<std::uint8_t>(s.getInt("value24", 0, 0, 255));
    st.value25 = static_cast<std::int32_t>(s.getInt("value25", 0, INT32_MIN, INT32_MAX));
    // A missing entry keeps the default serial, which passes the check below.
    st.boardSerial = s.get("board_serial").value_or(st.boardSerial);
    // The PC names files after the board serial number.
    if (st.boardSerial.size() != 12 ||
        std::any_of(st.boardSerial.begin(), st.boardSerial.end(),
                    [](char c) { return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')); }))
        throw std::runtime_error("[status] board_serial: 12 digits or capital letters");
    st.lastError = static_cast<std::uint8_t>(s.getInt("last_error", 0, 0, 255));
    st.lastErrorText = s.get("last_error_text").value_or(st.lastErrorText);
    r.state<StatusState>() = st;
}

}  // namespace

// The product wraps modulo 2^32 and its top byte is the result: address 0 gives 0x00, address 1
// gives 0x9E. Depending only on the address, overlapping dumps agree with each other.
std::uint8_t memoryByte(std::uint32_t address) {
    return static_cast<std::uint8_t>((address * 2654435761u) >> 24);
}

Bytes statusRecord(Register& r) {
    const auto& rs = r.state<ReceiptState>();
    const auto& st = r.state<StatusState>();
    const bool m2 = model2(r);
    // Flags A: an open shift with a sale in progress and cashier 3 gives 0x80 | 0x20 | 0x03 = 0xA3
    // on a register that is not model 2.
    std::uint8_t a = receiptBits(rs.phase);
    if (rs.shiftOpen) a |= 0x80;
    a |= m2 ? (st.blockFlags & 0x03) : (rs.cashier & 0x0F);
    Bytes out{a, static_cast<std::uint8_t>((rs.reportFlags & 0x0F) | ((st.flagsBHigh & 3) << 6))};
    // With no shift open, date and time are both sent as 0xFFFF, not as the stored start values.
    appendU16(out, rs.shiftOpen ? rs.shiftStartDate : 0xFFFF);
    appendU16(out, rs.shiftOpen ? rs.shiftStartTime : 0xFFFF);
    appendI32(out, static_cast<std::int32_t>(r.state<GoodsState>().base.size()));
    appendU16(out, rs.shiftNumber);
    appendI32(out, rs.lastReceipt);
    appendI32(out, rs.lastReceiptPrevShift);
    appendU16(out, st.value20);
    appendU16(out, st.value22);
    out.push_back(st.value24);
    appendI32(out, st.value25);
    // Model 2 uses the low bits of flags A for blocking, so its cashier goes out as a whole extra
    // byte, making 30 bytes instead of 29.
    if (m2) out.push_back(rs.cashier);
    return out;
}

void registerStatus(Register& r) {
    r.on("GS", status);
    r.on("BC", done);
    r.on("RS", restart);
    r.on("PT", done);
    r.on("LF", feed);
    r.on("CI", indicate);
    r.on("ID", devId);
    // The key includes table number 0, so this handler is not bound to "04" as a whole.
    r.on(Register::key("04", 0), manufacture);
    r.on("02", dump);
    r.on("OA", resetError);
    r.persist("status", save, load);
}

}  // namespace sim
