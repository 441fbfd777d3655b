/*
 * Runs the receipt commands as a state machine over ReceiptState: openReceipt leaves Closed for
 * Sale or Return, sale and adjust fill the receipt, the first partial payment moves it to Payment,
 * and the payment that covers the rest closes it. cancel leads back to Closed from any open phase.
 * Stock moves with each sale line, but shift totals and the drawer change only on closing or with
 * a cash operation. Finished entries go through record, which stores them and calls the hooks
 * other families added with onReceiptClosed.
 */
#include "reg_receipt.h"

#include "reg_clock.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "families.h"
#include "reg_goods.h"
#include "sim_register.h"

namespace sim {

namespace {

// Held as register state, so each register has its own listeners. They are called in the order
// they were added.
struct ReceiptHooks {
    std::vector<ReceiptHook> hooks;
};

ReceiptState& rstate(Register& r) {
    return r.state<ReceiptState>();
}

// Called by the first receipt or cash operation after a shift close; later calls return at once,
// so the start stamp stays that of the first one.
void openShift(Register& r) {
    auto& s = rstate(r);
    if (s.shiftOpen) return;
    s.shiftOpen = true;
    s.shiftStartDate = nowPackedDate(r);
    s.shiftStartTime = nowPackedTime(r);
}

// Date, time and cashier are those of the opening, and nothing updates them on closing. The number
// is set by the caller once it is known.
Receipt fresh(Register& r, ReceiptKind kind) {
    Receipt rc;
    rc.kind = kind;
    rc.cashier = rstate(r).cashier;
    rc.date = nowPackedDate(r);
    rc.time = nowPackedTime(r);
    return rc;
}

// The goods base keeps names zero-filled, and without the cut the zeros would count as name bytes
// when the journal picks a record kind by length.
std::string trimName(const std::string& name) {
    const auto end = name.find('\0');
    return end == std::string::npos ? name : name.substr(0, end);
}

// Appends a finished entry to the shift's list and tells the listeners.
void record(Register& r, Receipt rc) {
    auto& s = rstate(r);
    s.closed.push_back(std::move(rc));
    // Refers to the entry inside the list. A hook must not clear the list, as closeShift does, nor
    // add hooks while this loop runs.
    const Receipt& done = s.closed.back();
    for (const auto& h : r.state<ReceiptHooks>().hooks) h(r, done);
}

// Undoes what sale did to the stock: sign 1 puts sold goods back, -1 takes returned goods out
// again. The recount flag is tested as in sale, and goods no longer in the base are skipped.
void restock(Register& r, const Receipt& rc, int sign) {
    for (const auto& line : rc.lines) {
        Good* g = findGood(r, line.code);
        if (g && !(g->flags & kGoodRecountDisabled)) g->qty += sign * line.qty;
    }
}

void closeReceipt(Register& r) {
    auto& s = rstate(r);
    // The state is reset before the totals are booked and the hooks run, so a hook sees phase
    // Closed and an empty current receipt.
    Receipt rc = std::move(s.current);
    s.current = Receipt{};
    s.phase = ReceiptPhase::Closed;
    // Numbers are given out at the end of a receipt. Cancelled receipts draw from the same
    // counter, so the two kinds share one sequence.
    rc.number = ++s.lastReceipt;
    const bool ret = rc.kind == ReceiptKind::Return;
    auto& byTax = ret ? s.shift.returnsByTax : s.shift.salesByTax;
    auto& byPay = ret ? s.shift.returnsByPay : s.shift.salesByPay;
    for (const auto& line : rc.lines)
        byTax[line.taxGroup] += line.amount - line.discount + line.surcharge;
    // Receipt-level adjustments go to the tax group of the first line.
    if (!rc.lines.empty()) byTax[rc.lines.front().taxGroup] += rc.surcharge - rc.discount;
    // Payments hold what was handed over, so the change is taken off the cash ones in order until
    // it is used up. For a total of 850 paid in cash as 300 and 700 the change is 150: the first
    // keeps 150, the second 700, together 850.
    std::int64_t change = rc.change;
    for (const auto& p : rc.payments) {
        std::int64_t kept = p.amount;
        if (p.type == 0 && change > 0) {
            const std::int64_t c = std::min(change, kept);
            kept -= c;
            change -= c;
        }
        byPay[p.type] += kept;
        // A return pays money out, so the drawer goes down, while byPay grows in the returns' own
        // table.
        s.drawer[p.type] += ret ? -kept : kept;
    }
    if (ret) {
        ++s.shift.returnReceipts;
    } else {
        ++s.shift.salesReceipts;
        // Discounts and surcharges are summed for sales only; a return's show up just in its net
        // tax sums.
        for (const auto& line : rc.lines) {
            s.shift.discounts += line.discount;
            s.shift.surcharges += line.surcharge;
        }
        s.shift.discounts += rc.discount;
        s.shift.surcharges += rc.surcharge;
    }
    // A receipt without lines can be closed by a payment of 0, and it leaves the flags alone.
    if (!rc.lines.empty()) s.reportFlags |= 0x0F;
    record(r, std::move(rc));
}

// "O8" + type: 0 sales receipt, 1 return receipt.
Answer openReceipt(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 3)) return *e;
    auto& s = rstate(r);
    if (s.phase != ReceiptPhase::Closed) return Answer::nak(code::kCommandForbidden);
    if (p[2] > 1) return Answer::nak(code::kBadParam);
    // Comes after the checks, so a refused request does not start a shift.
    openShift(r);
    s.current = fresh(r, p[2] == 1 ? ReceiptKind::Return : ReceiptKind::Sale);
    s.phase = p[2] == 1 ? ReceiptPhase::Return : ReceiptPhase::Sale;
    return Answer::ok();
}

// "O1" + flags + quantity + code (or barcode with flags bit 1) [+ price].
Answer sale(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    const bool byBarcode = p[2] & 0x02;
    // Two command bytes, the flags, 4 bytes of quantity and a 4-byte code make 11; an 8-byte
    // barcode makes 15. A price adds 4 to either.
    const std::size_t base = byBarcode ? 15 : 11;
    if (p.size() != base && p.size() != base + 4)
        return Answer::nak(p.size() < base ? code::kTooLittleData : code::kTooMuchData);
    auto& s = rstate(r);
    if (s.phase == ReceiptPhase::Closed) return Answer::nak(code::kCannotRun);
    if (s.phase == ReceiptPhase::Payment) return Answer::nak(code::kCommandForbidden);
    const std::int32_t qty = getI32(p, 3);
    Good* g = byBarcode ? findGoodByBarcode(r, getI64(p, 7)) : findGood(r, getI32(p, 7));
    if (!g) return Answer::nak(byBarcode ? code::kBadBarcode : code::kBadGoodsCode);
    if (g->flags & kGoodSaleDisabled) return Answer::nak(code::kSaleForbidden);
    if (qty <= 0) return Answer::nak(code::kNegativeQty);
    // Quantities are in thousandths, so goods not sold by weight need a multiple of 1000: 2000 is
    // two pieces, 1500 is refused.
    if (!(g->flags & kGoodWeight) && qty % 1000 != 0) return Answer::nak(code::kNotWeighed);
    // A price in the request replaces the one in the base. Goods with price 0 can therefore be
    // sold only with a price given.
    const std::int32_t price = p.size() == base + 4 ? getI32(p, base) : g->price;
    if (price <= 0) return Answer::nak(code::kBadPrice);
    SaleLine line;
    line.code = g->code;
    line.barcode = g->barcode;
    line.name = trimName(g->name);
    // The three flag bits can hold up to 7; the cap keeps the group a valid index into the tax
    // tables used by closeReceipt.
    line.taxGroup = static_cast<std::uint8_t>(std::min(g->flags & 0x07, kTaxGroups - 1));
    line.dept = g->dept;
    line.qty = qty;
    line.price = price;
    // Thousandths times hundredths, rounded half up in 64 bits: 1500 at 233 is 349500, plus 500
    // and divided by 1000 gives 350.
    line.amount = (static_cast<std::int64_t>(qty) * price + 500) / 1000;
    // The last check before anything changes, so a refused line touches neither the stock nor the
    // receipt.
    if (s.current.total() + line.amount > 99999999999LL) return Answer::nak(code::kReceiptOverflow);
    const bool ret = s.current.kind == ReceiptKind::Return;
    // The stock moves now, not on closing, so any way of dropping an open receipt has to go
    // through restock as cancel does.
    if (!(g->flags & kGoodRecountDisabled)) g->qty += ret ? qty : -qty;
    s.current.lines.push_back(line);
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(s.current.lines.size()));
    appendI64(out, line.amount);
    return Answer::ok(std::move(out));
}

// "O3" + type + value (40 bits). Type bit 0: surcharge (else discount); bit 1: value in hundredths
// of a percent (else an amount); bit 2: on the subtotal (else on the last line).
Answer adjust(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 8)) return *e;
    auto& s = rstate(r);
    if (s.phase == ReceiptPhase::Closed) return Answer::nak(code::kCannotRun);
    if (s.phase == ReceiptPhase::Payment || s.current.lines.empty())
        return Answer::nak(code::kAdjustForbidden);
    const std::uint8_t type = p[2];
    const std::int64_t value = getI40(p, 3);
    if (value <= 0) return Answer::nak(code::kNegativeSum);
    const bool surcharge = type & 1;
    const bool percent = type & 2;
    const bool onTotal = type & 4;
    // 10000 is 100 percent. A discount may not exceed it, a surcharge may.
    if (percent && value > 10000 && !surcharge) return Answer::nak(code::kBadParam);
    SaleLine& last = s.current.lines.back();
    // Includes earlier adjustments, so percentages build on each other: 10 percent off 1000 leaves
    // 900, and another 10 percent takes 90.
    const std::int64_t base =
        onTotal ? s.current.total() : last.amount - last.discount + last.surcharge;
    // Rounded half up: 5 percent (500) of 1234 is 617000, plus 5000 and divided by 10000 gives 62.
    const std::int64_t amount = percent ? (base * value + 5000) / 10000 : value;
    if (!surcharge && amount > base) return Answer::nak(code::kNegativeSum);
    std::int64_t& slot = onTotal ? (surcharge ? s.current.surcharge : s.current.discount)
                                 : (surcharge ? last.surcharge : last.discount);
    // Adds to the slot, because a line and the receipt each keep one running discount and one
    // running surcharge.
    slot += amount;
    return Answer::ok();
}

// "O5" + length + flag + text: a comment line in the receipt (or printed alone).
Answer comment(Register& r, const Bytes& p) {
    if (p.size() < 4) return Answer::nak(code::kTooLittleData);
    // Byte 2 is the text length, and the request must be exactly 4 bytes longer than that.
    if (auto e = sizeCheck(p, 4 + p[2])) return *e;
    auto& s = rstate(r);
    // With no receipt open the command still succeeds, but the text is not kept.
    if (s.phase != ReceiptPhase::Closed) s.current.comments.emplace_back(p.begin() + 4, p.end());
    return Answer::ok();
}

// Checks only that the length fits the request; nothing goes into the receipt.
Answer qrcode(Register&, const Bytes& p) {
    if (p.size() < 4) return Answer::nak(code::kTooLittleData);
    if (auto e = sizeCheck(p, 4 + p[2])) return *e;
    return Answer::ok();
}

// "O2" + type + amount. The answer is what is still due: positive while the receipt stays open,
// zero or the change (negative) once it is closed.
Answer pay(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 8)) return *e;
    auto& s = rstate(r);
    if (s.phase == ReceiptPhase::Closed) return Answer::nak(code::kCannotRun);
    const std::uint8_t type = p[2];
    if (type >= kPayTypes) return Answer::nak(code::kBadPayType);
    const std::int64_t amount = getI40(p, 3);
    if (amount < 0) return Answer::nak(code::kNegativeSum);
    // What earlier partial payments left open, not the full total.
    const std::int64_t due = s.current.total() - s.current.paid();
    const bool ret = s.current.kind == ReceiptKind::Return;
    // Change is given in cash only, and a return pays out no more than is due.
    if (amount > due && (type != 0 || ret)) return Answer::nak(code::kNoChange);
    if (ret && type == 0 && s.drawer[0] < amount) return Answer::nak(code::kNoChange);
    s.current.payments.push_back({type, amount});
    const std::int64_t left = due - amount;
    Bytes out;
    appendI64(out, left);
    // From here on sale and adjust are refused, so the total cannot change under a partly paid
    // receipt. More payments, comments and a cancellation remain possible.
    if (left > 0) {
        s.phase = ReceiptPhase::Payment;
    } else {
        // Set before closeReceipt, which needs it to book the cash net of change. A total of 850
        // paid with 1000 leaves -150, so the change is 150.
        s.current.change = -left;
        closeReceipt(r);
    }
    return Answer::ok(std::move(out));
}

// "OF": a copy of the last receipt.
Answer copy(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    const auto& s = rstate(r);
    if (s.phase != ReceiptPhase::Closed) return Answer::nak(code::kCommandForbidden);
    // Counts cancelled receipts too, since they also raise lastReceipt.
    if (s.lastReceipt == 0) return Answer::nak(code::kCannotRun);
    return Answer::ok().withWork(std::chrono::milliseconds(300));
}

// "O4": the open receipt is cancelled; its goods go back to stock.
Answer cancel(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    auto& s = rstate(r);
    if (s.phase == ReceiptPhase::Closed) return Answer::nak(code::kCannotRun);
    Receipt rc = std::move(s.current);
    s.current = Receipt{};
    s.phase = ReceiptPhase::Closed;
    // Has to come before the kind becomes Cancelled, as the direction depends on whether this was
    // a sale or a return. Payments need no undoing, because the drawer and the shift sums change
    // only in closeReceipt.
    restock(r, rc, rc.kind == ReceiptKind::Return ? -1 : 1);
    rc.kind = ReceiptKind::Cancelled;
    rc.number = ++s.lastReceipt;
    ++s.shift.cancelledReceipts;
    record(r, std::move(rc));
    return Answer::ok();
}

// "O6" + type + amount [+ text of 56, 112 or 224 bytes by type bits 5-6]. Type bit 0: cash out.
Answer cashInOut(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    static constexpr std::size_t kText[] = {0, 56, 112, 224};
    // Bits 5 and 6 index the table: a type of 0x20 allows 56 bytes of text, 0x60 allows 224. With
    // both clear only the 8-byte form passes.
    const std::size_t text = kText[(p[2] >> 5) & 3];
    // The text is optional whatever the type says.
    if (p.size() != 8 && p.size() != 8 + text)
        return Answer::nak(p.size() < 8 ? code::kTooLittleData : code::kTooMuchData);
    auto& s = rstate(r);
    if (s.phase != ReceiptPhase::Closed) return Answer::nak(code::kCommandForbidden);
    const std::int64_t amount = getI40(p, 3);
    if (amount <= 0) return Answer::nak(code::kNegativeSum);
    const bool out = p[2] & 1;
    if (out && s.drawer[0] < amount) return Answer::nak(code::kNoChange);
    openShift(r);
    Receipt rc = fresh(r, out ? ReceiptKind::CashOut : ReceiptKind::CashIn);
    // A cash operation takes no number of its own; it carries that of the last receipt and leaves
    // the counter alone.
    rc.number = s.lastReceipt;
    rc.payments.push_back({0, amount});
    if (p.size() > 8) rc.comments.push_back(trimName(std::string(p.begin() + 8, p.end())));
    // Cash operations move pay type 0 only, and cash out was checked against it above, so this
    // step cannot take it below zero.
    s.drawer[0] += out ? -amount : amount;
    (out ? s.shift.cashOut : s.shift.cashIn) += amount;
    record(r, std::move(rc));
    return Answer::ok();
}

Answer drawer(Register&, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    return Answer::ok();
}

// "OB" + cashier + password: cashier 1..8 registers, 0 signs the cashier off.
Answer cashier(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 7)) return *e;
    auto& s = rstate(r);
    if (p[2] > kCashiers) return Answer::nak(code::kBadCashier);
    // A receipt copies its cashier when it opens, so the change is allowed only between receipts.
    if (s.phase != ReceiptPhase::Closed) return Answer::nak(code::kCommandForbidden);
    s.cashier = p[2];
    return Answer::ok();
}

// "PS": the subtotal of the open receipt (0 when none is open).
Answer subtotal(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    const auto& s = rstate(r);
    Bytes out;
    // Payments already made are taken off, so in the payment phase this is the amount still due.
    appendI64(out, s.phase == ReceiptPhase::Closed ? 0 : s.current.total() - s.current.paid());
    return Answer::ok(std::move(out));
}

// The state file keeps the shift and the cash; an open receipt and the list of the shift's receipts
// are not kept (a loaded register starts with no receipt open).
void save(Register& r, StateSection& sec) {
    const auto& s = rstate(r);
    sec.addInt("shift_open", s.shiftOpen);
    sec.addInt("shift_number", s.shiftNumber);
    sec.addInt("shift_start_date", s.shiftStartDate);
    sec.addInt("shift_start_time", s.shiftStartTime);
    sec.addInt("last_receipt", s.lastReceipt);
    sec.addInt("last_receipt_prev_shift", s.lastReceiptPrevShift);
    sec.addInt("cashier", s.cashier);
    sec.addInt("report_flags", s.reportFlags);
    for (int i = 0; i < kPayTypes; ++i) sec.addInt("drawer" + std::to_string(i), s.drawer[i]);
    // One key per element, the name followed by its index, such as "sales_tax0". load builds the
    // same names.
    auto arr = [&](const std::string& key, const auto& a) {
        for (std::size_t i = 0; i < a.size(); ++i) sec.addInt(key + std::to_string(i), a[i]);
    };
    arr("sales_tax", s.shift.salesByTax);
    arr("returns_tax", s.shift.returnsByTax);
    arr("sales_pay", s.shift.salesByPay);
    arr("returns_pay", s.shift.returnsByPay);
    sec.addInt("discounts", s.shift.discounts);
    sec.addInt("surcharges", s.shift.surcharges);
    sec.addInt("cash_in", s.shift.cashIn);
    sec.addInt("cash_out", s.shift.cashOut);
    sec.addInt("sales_receipts", s.shift.salesReceipts);
    sec.addInt("return_receipts", s.shift.returnReceipts);
    sec.addInt("cancelled_receipts", s.shift.cancelledReceipts);
}

void load(Register& r, const StateSection& sec) {
    std::vector<std::string> known = {
        "shift_open",       "shift_number",    "shift_start_date",
        "shift_start_time", "last_receipt",    "last_receipt_prev_shift",
        "cashier",          "report_flags",    "discounts",
        "surcharges",       "cash_in",         "cash_out",
        "sales_receipts",   "return_receipts", "cancelled_receipts"};
    // The tax tables use the kPayTypes count here as well. If they ever grow longer than that,
    // save would write keys that this list refuses.
    for (const char* k : {"drawer", "sales_tax", "returns_tax", "sales_pay", "returns_pay"})
        for (int i = 0; i < kPayTypes; ++i) known.push_back(k + std::to_string(i));
    for (const auto& [k, v] : sec.entries())
        if (std::find(known.begin(), known.end(), k) == known.end())
            throw std::runtime_error("[receipt] unknown key " + k);
    // Bounds the money values to 2^53 either way, which leaves ample room in 64 bits for the sums
    // added later.
    constexpr long long kMax = 1LL << 53;
    // Filled aside and assigned at the end, so a value that makes getInt throw leaves the register
    // unchanged. The assignment also drops any open receipt and the list of closed ones.
    ReceiptState s;
    s.shiftOpen = sec.getInt("shift_open", 0, 0, 1) != 0;
    s.shiftNumber = static_cast<std::uint16_t>(sec.getInt("shift_number", 1, 0, 65535));
    s.shiftStartDate = static_cast<std::uint16_t>(sec.getInt("shift_start_date", 0xFFFF, 0, 65535));
    s.shiftStartTime = static_cast<std::uint16_t>(sec.getInt("shift_start_time", 0xFFFF, 0, 65535));
    s.lastReceipt = static_cast<std::int32_t>(sec.getInt("last_receipt", 0, 0, INT32_MAX));
    s.lastReceiptPrevShift =
        static_cast<std::int32_t>(sec.getInt("last_receipt_prev_shift", 0, 0, INT32_MAX));
    s.cashier = static_cast<std::uint8_t>(sec.getInt("cashier", 0, 0, kCashiers));
    s.reportFlags = static_cast<std::uint8_t>(sec.getInt("report_flags", 0, 0, 255));
    for (int i = 0; i < kPayTypes; ++i)
        s.drawer[i] = sec.getInt("drawer" + std::to_string(i), 0, -kMax, kMax);
    auto arr = [&](const std::string& key, auto& a) {
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = sec.getInt(key + std::to_string(i), 0, -kMax, kMax);
    };
    arr("sales_tax", s.shift.salesByTax);
    arr("returns_tax", s.shift.returnsByTax);
    arr("sales_pay", s.shift.salesByPay);
    arr("returns_pay", s.shift.returnsByPay);
    s.shift.discounts = sec.getInt("discounts", 0, -kMax, kMax);
    s.shift.surcharges = sec.getInt("surcharges", 0, -kMax, kMax);
    s.shift.cashIn = sec.getInt("cash_in", 0, -kMax, kMax);
    s.shift.cashOut = sec.getInt("cash_out", 0, -kMax, kMax);
    s.shift.salesReceipts =
        static_cast<std::int32_t>(sec.getInt("sales_receipts", 0, 0, INT32_MAX));
    s.shift.returnReceipts =
        static_cast<std::int32_t>(sec.getInt("return_receipts", 0, 0, INT32_MAX));
    s.shift.cancelledReceipts =
        static_cast<std::int32_t>(sec.getInt("cancelled_receipts", 0, 0, INT32_MAX));
    rstate(r) = std::move(s);
}

}  // namespace

// Net of line and receipt adjustments; payments and change play no part. It is computed anew on
// each call, so it follows every change to the lines.
std::int64_t Receipt::total() const {
    std::int64_t t = surcharge - discount;
    for (const auto& l : lines) t += l.amount - l.discount + l.surcharge;
    return t;
}

std::int64_t Receipt::paid() const {
    std::int64_t t = 0;
    for (const auto& p : payments) t += p.amount;
    return t;
}

void ReceiptState::closeShift() {
    // With a receipt open this does nothing and reports nothing, so the caller has to check the
    // phase itself.
    if (phase != ReceiptPhase::Closed) return;
    lastReceiptPrevShift = lastReceipt;
    // Tested before the flag and the list are cleared below. A shift in which nothing happened
    // keeps its number. The drawer and lastReceipt are left alone, so cash and receipt numbers
    // carry over into the next shift.
    if (shiftOpen || !closed.empty()) ++shiftNumber;
    shiftOpen = false;
    shiftStartDate = 0xFFFF;
    shiftStartTime = 0xFFFF;
    shift = ShiftTotals{};
    closed.clear();
}

// Hooks also get cancelled receipts and cash operations, since all of them pass through record; a
// listener has to look at the kind.
void onReceiptClosed(Register& r, ReceiptHook hook) {
    r.locked([&](Register& reg) { reg.state<ReceiptHooks>().hooks.push_back(std::move(hook)); });
}

// Receipts follow the register's own clock, which set_date and set_time move.
std::uint16_t nowPackedDate(Register& r) {
    return clockPackedDate(r);
}

std::uint16_t nowPackedTime(Register& r) {
    return clockPackedTime(r);
}

// The payload a handler gets still begins with its two-byte command code, so parameters start at
// index 2 and a bare command has size 2.
void registerReceipt(Register& r) {
    r.on("O8", openReceipt);
    r.on("O1", sale);
    r.on("O3", adjust);
    r.on("O5", comment);
    r.on("QR", qrcode);
    r.on("O2", pay);
    r.on("OF", copy);
    r.on("O4", cancel);
    r.on("O6", cashInOut);
    r.on("DO", drawer);
    r.on("OB", cashier);
    r.on("PS", subtotal);
    r.persist("receipt", save, load);
}

}  // namespace sim
