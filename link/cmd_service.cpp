/*
 * Handles the service side of the register: status and identification queries, paper and display
 * control, a memory dump and a printed character table. Query handlers demand a minimum or exact
 * answer length first, then cut fields out of RcvData at fixed offsets and join them with ";" into
 * CmdResult. That length check is what makes the offsets valid, so the two must be changed
 * together. Where a handler clears RcvData, it does so after the last field has been copied into a
 * string. The other handlers send a frame and leave the outcome of SendCmd in the link.
 */
#include <exception>
#include <string>
#include <thread>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "handlers.h"
#include "messages.h"
#include "table_fields.h"

namespace ecr {
namespace {

using namespace fields;
using namespace steps;

std::string bit(uint8_t flags, int n) {
    return (flags >> n) & 1 ? "1" : "0";
}

// Runs a command without parameters.
void plain(EcrLink& l, const char* payload) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.SendCmd(payload);
}

void cmd_Cancel_Command(EcrLink& l) {
    plain(l, "BC");
}
void cmd_restart(EcrLink& l) {
    plain(l, "RS");
}
void cmd_paper_cut(EcrLink& l) {
    plain(l, "PT");
}

// Reduces the top four bits of the first status byte to a receipt state. Bit 7 must be set,
// otherwise the state is "0"; bits 4 to 6 then select the value. For 0xA0 they give 2 and so "1",
// for 0xB0 they give 3 and so "3". The values 6 and 7 give an empty field, which keeps the number
// of fields unchanged.
std::string receiptState(uint8_t a) {
    if (!(a & 0x80)) return "0";
    switch ((a >> 4) & 7) {
        case 0:
        case 1:
            return "0";
        case 2:
            return "1";
        case 3:
            return "3";
        case 4:
        case 5:
            return "2";
        default:
            return "";
    }
}

void cmd_get_status(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.GdsSelMode = 31;
    // The 29 bytes cover the last field that is always read, a 4-byte value at offsets 25 to 28.
    if (!askAtLeast(l, "GS", 29)) {
        if (l.LastErr == 304) l.LastMsg = Utf8ToCp1251(texts::Text(texts::Msg::Rc304));
        return;
    }
    const Bytes& d = l.RcvData;
    const uint8_t a = d[0];
    const uint8_t b = d[1];
    const bool model2 = l.ModelIdx == 2;
    // Model 2 has the cashier in byte 29, which the length check does not guarantee, so a shorter
    // answer gives 0. Other models use the low four bits of the first byte.
    const uint8_t cashier = model2 ? (d.size() > 29 ? d[29] : 0) : (a & 0x0F);
    // A date or time word of 0xFFFF is replaced by 0 before it is formatted.
    auto packed = [&](size_t off) {
        const uint16_t v = u16(d, off);
        return v == 0xFFFF ? uint16_t{0} : v;
    };
    auto int32 = [&](size_t off) { return std::to_string(i32(d, off)); };
    auto word = [&](size_t off) { return std::to_string(u16(d, off)); };
    // The order here is the order of fields in the reply, so a new value in the middle would shift
    // the ones behind it for every caller.
    const std::string values[] = {
        std::to_string(cashier),
        bit(a, 7),
        receiptState(a),
        bit(b, 0),
        bit(b, 1),
        bit(b, 2),
        bit(b, 3),
        bit(b, 6),
        bit(b, 7),
        dateText(l, packed(2)),
        timeText(l, packed(4)),
        int32(6),
        word(10),
        int32(12),
        int32(16),
        word(20),
        word(22),
        std::to_string(d[24]),
        int32(25),
    };
    std::string out;
    for (const auto& v : values) out += v + ";";
    // On model 2 the low bits of the first byte do not hold the cashier, and bits 0 and 1 are
    // reported as two extra fields at the end. The first 19 fields keep their places.
    if (model2) out += bit(a, 0) + ";" + bit(a, 1) + ";";
    l.CmdResult = out;
    l.RcvData.clear();
    l.KeepData = 'x';
}

void cmd_get_last_receipt_number(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.GdsSelMode = 31;
    if (!askAtLeast(l, "GS", 29)) return;
    // These are the same four bytes that cmd_get_status shows as its fourteenth field.
    l.CmdResult = std::to_string(i32(l.RcvData, 12)) + ";";
    l.RcvData.clear();
    l.KeepData = 'x';
}

void cmd_paper_feed(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    uint8_t lines = 0;
    if (!ParseByte(l.ParamList[1], lines)) return l.SetParamError(l.ParamList[1]);
    l.SendCmd(std::string("LF") + static_cast<char>(lines));
}

void cmd_indicate(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n > 1) return l.SetCountError();
    std::string payload = "CI";
    if (n == 1) {
        std::string field;
        size_t used = 0;
        FixFieldDef(10, l.ParamList[1], field, used);
        // The length byte holds what FixFieldDef returned in used, and it goes in front of the
        // field. Without a parameter "CI" is sent alone.
        payload += static_cast<char>(used);
        payload += field;
    }
    l.SendCmd(payload);
}

// The four 32-bit values of an identification block, each followed by a blank.
std::string fourValues(const Bytes& d, size_t off) {
    std::string s;
    for (size_t i = 0; i < 4; ++i) s += std::to_string(i32(d, off + 4 * i)) + " ";
    return s;
}

void cmd_get_dev_id(EcrLink& l) {
    if (l.ParamCountBad(1)) return l.SetCountError();
    uint8_t block = 0;
    if (!ParseByte(l.ParamList[1], block) || block > 3) return l.SetParamError(l.ParamList[1]);
    // Indexed by block, which the check above limits to 0..3. Each length is one leading byte plus
    // the content: nothing, 16 bytes of text, four 4-byte values, or both, which makes 1 + 16 + 16
    // = 33.
    static constexpr size_t kLength[] = {1, 17, 17, 33};
    // An answer of another length is the register's fault (304), not a parameter error.
    if (!askExact(l, std::string("ID") + static_cast<char>(block), kLength[block])) return;
    const Bytes& d = l.RcvData;
    std::string out = std::to_string(d[0]) + ";";
    switch (block) {
        case 1:
            out += fieldText(trimBoth(text(d, 1, 16))) + ";";
            break;
        case 2:
            out += fourValues(d, 1) + ";";
            break;
        case 3:
            out += fieldText(trimBoth(text(d, 1, 16))) + ";" + fourValues(d, 17) + ";";
            break;
        default:
            break;
    }
    l.CmdResult = out;
}

void cmd_get_serial_num(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    if (!askExact(l, "04" + IntToBin(0) + IntToBin(1), 24)) return;
    const Bytes& d = l.RcvData;
    // The number takes bytes 0 to 3, the date starts at byte 4 and the text fills bytes 8 to 19.
    // The last four of the 24 bytes are not shown.
    l.CmdResult = std::to_string(i32(d, 0)) + ";" + fmDate(d, 4, l.DateSep) + ";" +
                  fieldText(text(d, 8, 12)) + ";";
    l.RcvData.clear();
}

void cmd_get_soft_version(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    if (!askAtLeast(l, "V0", 1)) return;
    l.CmdResult = fieldText(text(l.RcvData, 0, l.RcvData.size()));
    l.RcvData.clear();
    l.LastErr = 0;
}

void cmd_get_sys_monitor(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    if (!askAtLeast(l, "GM", 4)) {
        // A refused query keeps the last value; an unreadable answer has none.
        if (l.LastErr == 304) l.GmResult = "-1";
        l.CmdResult = "-1;";
        return;
    }
    const Bytes& d = l.RcvData;
    l.GmResult = std::to_string(i32(d, 0));
    std::string out = l.GmResult + ";";
    // Everything behind the leading 4-byte value is listed byte by byte, so the number of fields
    // follows the length: a 6-byte answer gives three.
    for (size_t i = 4; i < d.size(); ++i) out += std::to_string(d[i]) + ";";
    l.CmdResult = out;
}

// The dump runs on a worker thread; the command answers when the dump has ended, with
// its real outcome (a failed dump must not pass for success, and the 308 of a command
// refused meanwhile must not replace it). Other commands get 308 while it runs.
void cmd_get_flash(EcrLink& l) {
    if (l.ParamCountBad(2)) return l.SetCountError();
    l.LastMsg = l.ParamList[0] + " " + l.ParamList[1] + " " + l.ParamList[2];
    int32_t address = 0;
    int32_t length = 0;
    if (!ParseInt(l.ParamList[1], address) || address < 0) return l.SetParamError(l.ParamList[1]);
    if (!ParseInt(l.ParamList[2], length) || length <= 0) return l.SetParamError(l.ParamList[2]);
    // The file name is built from the parameters as they were typed, without outer blanks: "0" and
    // "256" give "mem0_256.bin".
    replyTo(l, "mem" + trimBoth(l.ParamList[1]) + "_" + trimBoth(l.ParamList[2]) + ".bin");
    l.MkCmdFrame("02" + IntToBin(address) + IntToBin(length));
    int32_t rc = 0;
    std::exception_ptr error;
    std::thread worker([&l, &rc, &error] {
        try {
            rc = l.SendRcv();
        } catch (...) {
            error = std::current_exception();
        }
    });
    // The worker holds references to the local variables, so it must end before they go out of
    // scope. The join also makes its writes to rc and error visible here.
    worker.join();
    if (error) std::rethrow_exception(error);
    l.LastErr = rc;
    l.CmdResult.clear();
}

void cmd_reset_ecr_error(EcrLink& l) {
    l.LastMsg = l.ParamList[0];
    if (l.ParamCountBad(1)) return l.SetCountError();
    uint8_t number = 0;
    if (!ParseByte(l.ParamList[1], number)) return l.SetParamError(l.ParamList[1]);
    if (!askAtLeast(l, std::string("OA") + static_cast<char>(number), 1)) return;
    const std::string code = std::to_string(l.RcvData[0]);
    // The answer has at least one byte, so the length cannot wrap below zero; with the code alone
    // the message is empty.
    const std::string msg = NormSpaces(text(l.RcvData, 1, l.RcvData.size() - 1));
    l.LastMsg = "Err" + code + " " + msg;
    l.CmdResult = code + ";" + fieldText(msg) + ";";
    l.RcvData.clear();
}

std::string label(int code) {
    return IntToStrZ(static_cast<uint32_t>(code), 3) + ": ";
}

// One frame of the character table: the codes first..last, a label in front of each
// line; the first line holds 15 characters, the others 16.
std::string charLines(int first, int last) {
    std::string s = label(first);
    int count = 0;
    for (int c = first; c <= last; ++c) {
        s += static_cast<char>(c);
        ++count;
        // The first break comes after 15 characters and later ones after 16 more, so from code 32
        // the second line starts at 47. The test against last avoids a label with no characters
        // behind it.
        if (c < last && count % 16 == 15) s += "\x0A\x0D" + label(c + 1);
    }
    return s;
}

int32_t sendText(EcrLink& l, const std::string& t) {
    // Uses the "O5" frame of the receipt comment with flag 0. One byte holds the length, so the
    // text must not exceed 255 bytes.
    return l.SendCmd(std::string("O5") + static_cast<char>(t.size()) + '\0' + t);
}

void cmd_printer_char_table(EcrLink& l) {
    const size_t n = paramCount(l);
    if (n > 1) return l.SetCountError();
    if (n == 1) {
        uint8_t code = 0;
        if (!ParseByte(l.ParamList[1], code) || code < 32) return l.SetParamError(l.ParamList[1]);
        sendText(l, trimBoth(l.ParamList[1]) + ": " + static_cast<char>(code));
        return;
    }
    // A refused first half is reported, not printed over.
    if (sendText(l, charLines(32, 127)) != 0) return;
    l.sleepMs(300);
    if (sendText(l, charLines(128, 255)) == 0) {
        l.LastErr = 0;
        l.CmdResult.clear();
    }
}

const HandlerDef kDefs[] = {
    {"get_status", cmd_get_status},
    {"Cancel_Command", cmd_Cancel_Command},
    {"get_dev_id", cmd_get_dev_id},
    {"get_last_receipt_number", cmd_get_last_receipt_number},
    {"restart", cmd_restart},
    {"reset_ecr_error", cmd_reset_ecr_error},
    {"get_serial_num", cmd_get_serial_num},
    {"get_soft_version", cmd_get_soft_version},
    {"get_flash", cmd_get_flash},
    {"paper_feed", cmd_paper_feed},
    {"indicate", cmd_indicate},
    {"get_sys_monitor", cmd_get_sys_monitor},
    {"paper_cut", cmd_paper_cut},
    {"printer_char_table", cmd_printer_char_table},
};

}  // namespace

HandlerList serviceHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
