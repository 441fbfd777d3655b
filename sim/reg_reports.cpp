/*
 * Builds the X report images, carries out the daily report and clears report counters, working
 * from the shift's closed receipts and running sums in ReceiptState. Clearing deletes no receipt:
 * ReportsState holds, for each counter, the index in rs.closed from which it counts, and the image
 * builders start there. The daily report first writes its journal records, then closes the shift,
 * resets those indexes and calls the hooks. Tax rates, passwords and goods data come from other
 * command families through r.handle(), so a handler here re-enters the register while it holds the
 * lock, which the recursive mutex allows.
 */
#include "reg_reports.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "families.h"
#include "reg_fm.h"
#include "reg_journal.h"
#include "reg_receipt.h"
#include "sim_crc.h"
#include "sim_register.h"

namespace sim {

namespace {

// Flags B bits of the status record: the reports X2, X3, X5, X6 hold data.
constexpr std::uint8_t kFlagX2 = 0x01;
constexpr std::uint8_t kFlagX3 = 0x02;
constexpr std::uint8_t kFlagX5 = 0x04;
constexpr std::uint8_t kFlagX6 = 0x08;

// Kept as register state but outside the persisted section, so loading a state file leaves the
// registered hooks in place.
struct ReportHooks {
    std::vector<ZReportHook> z;
};

// Lays out a query as the line would carry it: the code, then two 32-bit little-endian numbers, 10
// bytes for a two-character code.
Bytes request(std::string_view code, std::int32_t a, std::int32_t b) {
    Bytes p = toBytes(code);
    appendI32(p, a);
    appendI32(p, b);
    return p;
}

// The latest tax-rate record of the fiscal memory (116 bytes), zeros while there is none.
Bytes taxRecord(Register& r) {
    const Answer a = r.handle(request("04", 2, -1));
    Bytes rec(116, 0);
    // Only 112 bytes are taken, so the last four of the 116 stay zero. A refusal or a shorter
    // answer leaves the whole record zero; all rates then read as 0 and the tax amounts come out
    // as 0.
    if (!a.refusal && a.data.size() >= 112) std::copy_n(a.data.begin(), 112, rec.begin());
    return rec;
}

// Extracts a tax already contained in the turnover. Rates are in hundredths of a percent and `all`
// is the sum of the rates in the price. With turnover 100, rate 2000 and all 2000, (200000 + 6000)
// / 12000 gives 17; turnover -100 gives -17. Integer division cuts toward zero, hence the half is
// subtracted for negative amounts.
std::int64_t share(std::int64_t turnover, int rate, int all) {
    if (rate <= 0) return 0;
    const std::int64_t den = 10000 + all;
    const std::int64_t num = turnover * rate;
    return (num >= 0 ? num + den / 2 : num - den / 2) / den;  // rounded half away from zero
}

// Fills six blocks of five: sales turnover at 0, its VAT at 5, its levy at 10, and the same for
// returns at 15, 20 and 25. The X1 image writes all of them in this order and dailyReport picks
// blocks by these indexes, so moving a block changes both records.
std::array<std::int64_t, report::kTotals> totalsWith(const ShiftTotals& s, const Bytes& tax) {
    std::array<std::int64_t, report::kTotals> t{};
    for (int g = 0; g < kTaxGroups; ++g) {
        const int vat = getI16(tax, 12 + 20 * static_cast<std::size_t>(g));
        const int levy = getI16(tax, 14 + 20 * static_cast<std::size_t>(g));
        // A negative rate counts as 0 here, just as share() returns 0 for it, so it does not
        // shrink the divisor of the other tax.
        const int all = std::max(vat, 0) + std::max(levy, 0);
        t[g] = s.salesByTax[g];
        t[5 + g] = share(s.salesByTax[g], vat, all);
        t[10 + g] = share(s.salesByTax[g], levy, all);
        t[15 + g] = s.returnsByTax[g];
        t[20 + g] = share(s.returnsByTax[g], vat, all);
        t[25 + g] = share(s.returnsByTax[g], levy, all);
    }
    return t;
}

// What one line brought after its own discount and surcharge. Those given on the whole receipt are
// not spread over the lines, so they do not show in the department and goods sums.
std::int64_t lineTurnover(const SaleLine& l) {
    return l.amount - l.discount + l.surcharge;
}

// Cash in, cash out and cancelled receipts also stand in rs.closed, so the department and goods
// loops must skip them.
bool countsInShift(const Receipt& rc) {
    return rc.kind == ReceiptKind::Sale || rc.kind == ReceiptKind::Return;
}

// ---- images ----

Bytes imageX1(Register& r) {
    const auto& rs = r.state<ReceiptState>();
    const Bytes tax = taxRecord(r);
    // Bytes 9 to 11 of the tax record are left out; the next line goes on at 12 with four groups
    // of 20 bytes. The image adds up to kX1Size: 9 + 80 + 2 + 30 * 8 + 4 + 4 = 339.
    Bytes out(tax.begin(), tax.begin() + 9);  // record number, date, VAT flags
    out.insert(out.end(), tax.begin() + 12, tax.begin() + 12 + 4 * 20);
    appendU16(out, rs.shiftNumber);
    for (const auto v : totalsWith(rs.shift, tax)) appendI64(out, v);
    appendI32(out, rs.shift.salesReceipts);
    appendI32(out, rs.shift.returnReceipts);
    return out;
}

Bytes imageDrawer(Register& r) {
    Bytes out;
    for (const auto v : r.state<ReceiptState>().drawer) appendI64(out, v);
    return out;
}

// Sums four values per department: sales turnover, returns turnover, sales quantity, returns
// quantity. They are written as 8 + 8 + 4 + 4 bytes, which makes the 24-byte record.
Bytes imageX2(Register& r) {
    const auto& rs = r.state<ReceiptState>();
    const auto& st = r.state<ReportsState>();
    Bytes out(report::kX2Size, 0);
    std::array<std::int64_t, kDepartments * 4> v{};
    // A start index equal to the number of closed receipts skips the loop, so a counter just
    // cleared gives an image of zeros.
    for (std::size_t i = st.x2From; i < rs.closed.size(); ++i) {
        const Receipt& rc = rs.closed[i];
        if (!countsInShift(rc)) continue;
        const bool ret = rc.kind == ReceiptKind::Return;
        for (const auto& l : rc.lines) {
            // A department number past the end is counted in the last department, which keeps the
            // index inside v.
            const std::size_t d = std::min<std::size_t>(l.dept, kDepartments - 1);
            v[d * 4 + (ret ? 1 : 0)] += lineTurnover(l);
            v[d * 4 + (ret ? 3 : 2)] += l.qty;
        }
    }
    for (std::size_t d = 0; d < kDepartments; ++d) {
        putI64(out, d * 24, v[d * 4]);
        putI64(out, d * 24 + 8, v[d * 4 + 1]);
        putI32(out, d * 24 + 16, static_cast<std::int32_t>(v[d * 4 + 2]));
        putI32(out, d * 24 + 20, static_cast<std::int32_t>(v[d * 4 + 3]));
    }
    return out;
}

// Sums for one goods code. In each pair, index 0 is sales and index 1 is returns, the same k that
// imageX3 uses to fill and to write them.
struct GoodsSums {
    std::int32_t price = 0;
    std::int64_t barcode = 0;
    std::string name;
    std::int64_t qty[2]{};  // sales, returns
    std::int64_t surcharge[2]{};
    std::int64_t discount[2]{};
    std::int64_t turnover[2]{};
};

// Ranges may overlap, so the latest start wins. With clears {1, 100, 4} and {50, 60, 9}, code 55
// counts from receipt 9, code 20 from receipt 4, and code 200, in no range, from 0.
std::size_t goodsFrom(const ReportsState& st, std::int32_t code) {
    std::size_t from = 0;
    for (const auto& c : st.x3Cleared)
        if (code >= c.first && code <= c.last) from = std::max(from, c.from);
    return from;
}

// Works in two passes: sum the receipts by code, then write one record per code found, in
// ascending order because std::map is sorted. A record is 64 bytes plus 48 for the name, 8 for the
// barcode and 4 for the stock as the flags ask, so 124 with all three.
Bytes imageX3(Register& r, std::uint8_t flags, std::int32_t first, std::int32_t last) {
    const auto& rs = r.state<ReceiptState>();
    const auto& st = r.state<ReportsState>();
    std::map<std::int32_t, GoodsSums> goods;
    // Starts at 0, unlike the other counters, since each code may have its own start; goodsFrom()
    // decides line by line.
    for (std::size_t i = 0; i < rs.closed.size(); ++i) {
        const Receipt& rc = rs.closed[i];
        if (!countsInShift(rc)) continue;
        const int k = rc.kind == ReceiptKind::Return ? 1 : 0;
        for (const auto& l : rc.lines) {
            if (l.code < first || l.code > last || i < goodsFrom(st, l.code)) continue;
            GoodsSums& g = goods[l.code];
            // Each line overwrites price, barcode and name, so the last one counted wins. These
            // values are used when the goods base gives no usable answer below.
            g.price = l.price;
            g.barcode = l.barcode;
            g.name = l.name;
            g.qty[k] += l.qty;
            g.surcharge[k] += l.surcharge;
            g.discount[k] += l.discount;
            g.turnover[k] += lineTurnover(l);
        }
    }
    // The braces make a one-byte vector holding the flags; parentheses would make `flags` zero
    // bytes. With no goods in the range this byte is the whole image.
    Bytes out{flags};
    for (auto& [code, g] : goods) {
        // The goods base knows the current price, name and stock.
        std::int32_t stock = 0;
        const Answer a = r.handle(request("57", code, code));
        // The stock is the last field read, at bytes 66 to 69, so 70 bytes cover every read below.
        // The other fields are the price at 6, the barcode at 10 and the name at 18.
        if (!a.refusal && a.data.size() >= 70) {
            g.price = getI32(a.data, 6);
            g.barcode = 0;
            for (int b = 0; b < 8; ++b) g.barcode |= std::int64_t{a.data[10 + b]} << (8 * b);
            g.name.assign(a.data.begin() + 18, a.data.begin() + 66);
            stock = getI32(a.data, 66);
        }
        appendI32(out, code);
        appendI32(out, g.price);
        if (flags & 0x01) {
            std::string name = g.name;
            // Pads or cuts the name to 48 bytes so that the fields after it keep their offsets.
            name.resize(48, ' ');
            appendText(out, name);
        }
        if (flags & 0x02) appendI64(out, g.barcode);
        if (flags & 0x04) appendI32(out, stock);
        for (int k = 0; k < 2; ++k) {
            appendI32(out, static_cast<std::int32_t>(g.qty[k]));
            appendI64(out, g.surcharge[k]);
            appendI64(out, g.discount[k]);
            appendI64(out, g.turnover[k]);
        }
    }
    return out;
}

// Each cashier has 32 amounts and two receipt counts, 32 * 8 + 4 + 4 = 264 bytes. Amounts 0 on are
// sales by payment type, 8 on returns by payment type, then 16 discounts, 17 surcharges, 18 cash
// in, 19 cash out and 20 the number of cancelled receipts. Slots 21 to 31 stay zero.
Bytes imageX5(Register& r) {
    const auto& rs = r.state<ReceiptState>();
    const auto& st = r.state<ReportsState>();
    Bytes out(report::kX5Size, 0);
    std::array<std::array<std::int64_t, 32>, kCashiers> sums{};
    std::array<std::array<std::int32_t, 2>, kCashiers> counts{};
    for (std::size_t i = st.x5From; i < rs.closed.size(); ++i) {
        const Receipt& rc = rs.closed[i];
        // Cashiers are numbered from 1 while the arrays start at 0; a receipt with a number
        // outside the range is left out.
        if (rc.cashier < 1 || rc.cashier > kCashiers) continue;
        auto& s = sums[rc.cashier - 1];
        switch (rc.kind) {
            case ReceiptKind::Sale:
            case ReceiptKind::Return: {
                const bool ret = rc.kind == ReceiptKind::Return;
                std::int64_t change = rc.change;
                for (const auto& p : rc.payments) {
                    std::int64_t v = p.amount;
                    // Change goes back in cash, out of what the payments brought.
                    if (p.type == 0 && change > 0) {
                        // Change is used up across the cash payments in order. With cash payments
                        // of 200 and 1000 and change of 300, the first takes 200 and counts as 0,
                        // the second takes the remaining 100 and counts as 900.
                        const std::int64_t c = std::min(change, v);
                        v -= c;
                        change -= c;
                    }
                    s[(ret ? 8 : 0) + (p.type % kPayTypes)] += v;
                }
                // Discounts and surcharges are summed for sales only, from the lines as well as
                // from the receipt as a whole.
                if (!ret) {
                    for (const auto& l : rc.lines) {
                        s[16] += l.discount;
                        s[17] += l.surcharge;
                    }
                    s[16] += rc.discount;
                    s[17] += rc.surcharge;
                }
                ++counts[rc.cashier - 1][ret ? 1 : 0];
                break;
            }
            case ReceiptKind::CashIn:
            case ReceiptKind::CashOut:
                for (const auto& p : rc.payments)
                    s[rc.kind == ReceiptKind::CashIn ? 18 : 19] += p.amount;
                break;
            case ReceiptKind::Cancelled:
                ++s[20];
                break;
        }
    }
    for (std::size_t c = 0; c < kCashiers; ++c) {
        for (std::size_t k = 0; k < 32; ++k) putI64(out, c * 264 + k * 8, sums[c][k]);
        putI32(out, c * 264 + 256, counts[c][0]);
        putI32(out, c * 264 + 260, counts[c][1]);
    }
    return out;
}

Bytes imageX6(Register& r) {
    const auto& rs = r.state<ReceiptState>();
    const auto& st = r.state<ReportsState>();
    Bytes out(report::kX6Size, 0);
    std::array<std::int64_t, 24> turnover{};
    std::array<std::int32_t, 24> receipts{};
    for (std::size_t i = st.x6From; i < rs.closed.size(); ++i) {
        const Receipt& rc = rs.closed[i];
        if (rc.kind != ReceiptKind::Sale) continue;
        // The time counts in steps of two seconds: 19800 gives 39600 seconds, hour 11. The limit
        // of 23 keeps an out-of-range time inside the arrays.
        const std::size_t h = std::min<std::size_t>(rc.time * 2u / 3600u, 23);
        turnover[h] += rc.total();
        ++receipts[h];
    }
    for (std::size_t h = 0; h < 24; ++h) {
        putI64(out, h * 12, turnover[h]);
        putI32(out, h * 12 + 8, receipts[h]);
    }
    return out;
}

// ---- commands ----

bool receiptOpen(Register& r) {
    // Every phase other than Closed counts as open, so a command that asks this is refused from
    // the start of a receipt to its end.
    return r.state<ReceiptState>().phase != ReceiptPhase::Closed;
}

// The service (table 5) or admin (table 33) password; any password passes while the settings
// tables do not answer.
bool passwordOk(Register& r, std::int32_t table, std::int32_t given) {
    const Answer a = r.handle(request("01", table, 0));
    if (a.refusal || a.data.size() < 4) return true;
    return getI32(a.data, 0) == given;
}

// Adds a range that counts from the next receipt to be closed. Earlier ranges stay, and
// goodsFrom() picks the latest start for a code.
void clearGoods(Register& r, std::int32_t first, std::int32_t last) {
    auto& st = r.state<ReportsState>();
    st.x3Cleared.push_back({first, last, r.state<ReceiptState>().closed.size()});
}

// `which` is a mask of the kFlag bits. Each named counter moves its start to the end of the closed
// receipts, and the same bits are dropped from reportFlags; the others keep both.
void clearCounters(Register& r, std::uint8_t which) {
    auto& st = r.state<ReportsState>();
    auto& rs = r.state<ReceiptState>();
    const std::size_t now = rs.closed.size();
    if (which & kFlagX2) st.x2From = now;
    if (which & kFlagX5) st.x5From = now;
    if (which & kFlagX6) st.x6From = now;
    if (which & kFlagX3) {
        // One range over all codes from 0 up with the newest start takes the place of the ranges
        // gathered so far, which keeps the list short.
        st.x3Cleared.clear();
        st.x3Cleared.push_back({0, INT32_MAX, now});
    }
    rs.reportFlags &= static_cast<std::uint8_t>(~which);
}

// Writes a 10-byte payload: four 16-bit fields, the Z mark and a zero byte. The shift number is
// read at the time of the call, so for a daily report this must run before closeShift().
void journalReportRecord(Register& r, std::uint8_t selector, bool z) {
    const auto& rs = r.state<ReceiptState>();
    JournalEntry e;
    e.kind = journal::kReport;
    e.receipt = rs.lastReceipt;
    appendU16(e.payload, selector);
    appendU16(e.payload, rs.shiftNumber);
    appendU16(e.payload, nowPackedDate(r));
    appendU16(e.payload, nowPackedTime(r));
    e.payload.push_back(z ? 1 : 0);
    e.payload.push_back(0);
    journalAppend(r, std::move(e));
}

// The daily report: the record of the shift into the journal and the fiscal memory, then the
// shift starts again from zero.
void dailyReport(Register& r) {
    auto& rs = r.state<ReceiptState>();
    auto& st = r.state<ReportsState>();
    const Bytes tax = taxRecord(r);
    // Copies the shift's figures now, because the hooks receive them after closeShift() has run.
    ZReport z;
    z.number = rs.shiftNumber;
    z.date = nowPackedDate(r);
    z.time = nowPackedTime(r);
    z.totals = totalsWith(rs.shift, tax);
    z.salesReceipts = rs.shift.salesReceipts;
    z.returnReceipts = rs.shift.returnReceipts;
    // Raised before the record is built, so the count written near its end includes this report.
    ++st.zReports;

    Bytes d;
    appendI32(d, rs.lastReceipt);
    appendU16(d, z.number);
    for (const auto v : rs.shift.salesByTax) appendI64(d, v);
    for (const auto v : rs.shift.returnsByTax) appendI64(d, v);
    for (const auto v : rs.shift.salesByPay) appendI64(d, v);
    for (const auto v : rs.shift.returnsByPay) appendI64(d, v);
    appendI32(d, rs.shift.salesReceipts);
    appendI32(d, rs.shift.returnReceipts);
    appendI32(d, rs.shift.cancelledReceipts);
    appendI32(d, static_cast<std::int32_t>(rs.closed.size()));
    // Only VAT and levy are taken from the totals: 5 to 14 for sales, 20 to 29 for returns. The
    // turnover blocks at 0 and 15 are the salesByTax and returnsByTax already written above.
    for (std::size_t i = 5; i < 15; ++i) appendI64(d, z.totals[i]);
    for (std::size_t i = 20; i < 30; ++i) appendI64(d, z.totals[i]);
    appendU16(d, z.number);
    appendU16(d, z.date);
    d.insert(d.end(), tax.begin() + 12, tax.begin() + 12 + 4 * 20);
    appendI32(d, rs.lastReceiptPrevShift);
    appendI32(d, rs.lastReceipt);
    appendU16(d, rs.shiftStartDate);
    appendU16(d, rs.shiftStartTime);
    appendU16(d, z.date);
    appendU16(d, z.time);
    appendU16(d, rs.cashier);
    appendU16(d, 0);
    appendI32(d, st.zReports);
    // The check sum is computed before its own two bytes are appended and covers all that precedes
    // it. A new field must go above this line.
    appendU16(d, crc16Kermit(d.data(), d.size()));
    JournalEntry e;
    e.kind = journal::kDaily;
    e.receipt = rs.lastReceipt;
    e.payload = std::move(d);
    journalAppend(r, std::move(e));
    journalReportRecord(r, 1, true);

    // From here on the figures of the old shift are read from z only. The counters' starts must go
    // back to 0 with the new shift, or its first receipts would be skipped.
    rs.closeShift();
    st.x2From = st.x5From = st.x6From = 0;
    st.x3Cleared.clear();
    rs.reportFlags = 0;
    for (const auto& hook : r.state<ReportHooks>().z) hook(r, z);
}

// "OC" + selector + password, then a range for some of them.
Answer printReport(Register& r, const Bytes& p) {
    // Must come first: selector 15 with a range is longer than the 7 bytes the size check below
    // allows for 15.
    if (isFmReport(p)) return fmReport(r, p);  // selector 15 with a range: the FM family's
    if (p.size() < 7) return Answer::nak(code::kTooLittleData);
    const std::uint8_t sel = p[2];
    if (sel > 19) return Answer::nak(code::kBadParam);
    const bool codes = sel >= 10 && sel <= 13;
    const bool ints = sel == 14 || sel == 18 || sel == 19;
    const bool words = sel == 16 || sel == 17;
    // All forms share 7 bytes: code 2, selector 1, password 4. A range adds two 32-bit numbers,
    // giving 15, or two 16-bit ones, giving 11.
    const std::size_t want = codes || ints ? 15 : words ? 11 : 7;
    if (p.size() < want) return Answer::nak(code::kTooLittleData);
    if (p.size() > want) return Answer::nak(code::kTooMuchData);
    // Read only after the size checks, since getI32 does not check bounds. Equal ends are accepted
    // and mean a single value.
    if ((codes || ints) && getI32(p, 11) < getI32(p, 7)) return Answer::nak(code::kBadParam);
    if (receiptOpen(r)) return Answer::nak(code::kCommandForbidden);
    const std::int32_t pw = getI32(p, 3);
    // The fiscal-memory reports take an access code of their own.
    if (sel < 15 && !passwordOk(r, sel == 8 || sel == 14 ? 33 : 5, pw))
        return Answer::nak(code::kBadPassword);
    // Below 14 the odd selectors clear what the even ones only report: 2 leaves the X2 counter
    // alone, 3 starts it again. The flag also goes into the journal record and chooses the
    // printing time.
    const bool z = sel < 14 && sel % 2 == 1;
    switch (sel) {
        case 1:
            dailyReport(r);
            break;
        case 3:
            clearCounters(r, kFlagX2);
            break;
        case 5:
            clearCounters(r, kFlagX5);
            break;
        case 7:
            clearCounters(r, kFlagX6);
            break;
        case 9:
            clearCounters(r, kFlagX2 | kFlagX3 | kFlagX5 | kFlagX6);
            break;
        case 11:
        case 13:
            clearGoods(r, getI32(p, 7), getI32(p, 11));
            r.state<ReceiptState>().reportFlags &= static_cast<std::uint8_t>(~kFlagX3);
            break;
        default:
            break;
    }
    // Selector 1 already has its record, written by dailyReport() while the old shift was still
    // open.
    if (sel != 1) journalReportRecord(r, sel, z);
    const auto& st = r.state<ReportsState>();
    return Answer::ok().withWork(z ? st.printZ : st.printX);
}

// "70" + report number; report 3 adds flags, first and last code.
Answer reportData(Register& r, const Bytes& p) {
    // Unlike clearReport, this answers while a receipt is open. From 4 on the report number is one
    // below the image name: 4 gives X5 and 5 gives X6.
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    const std::uint8_t n = p[2];
    if (n == 3) {
        // Report 3 is 12 bytes long: code 2, number 1, flags 1, and two 32-bit goods codes.
        if (p.size() < 12) return Answer::nak(code::kTooLittleData);
        if (p.size() > 12) return Answer::nak(code::kTooMuchData);
        return Answer::ok(imageX3(r, p[3], getI32(p, 4), getI32(p, 8)));
    }
    if (p.size() > 3) return Answer::nak(code::kTooMuchData);
    switch (n) {
        case 0:
            return Answer::ok(imageX1(r));
        case 1:
            return Answer::ok(imageDrawer(r));
        case 2:
            return Answer::ok(imageX2(r));
        case 4:
            return Answer::ok(imageX5(r));
        case 5:
            return Answer::ok(imageX6(r));
        default:
            return Answer::nak(code::kBadParam);
    }
}

// "71" + counter selector; selector 1 adds the code range.
Answer clearReport(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    const std::uint8_t sel = p[2];
    if (sel > 4) return Answer::nak(code::kBadParam);
    // Selector 1 carries two 32-bit codes after the 3 common bytes, which the reads at 3 and 7
    // below rely on.
    const std::size_t want = sel == 1 ? 11 : 3;
    if (p.size() < want) return Answer::nak(code::kTooLittleData);
    if (p.size() > want) return Answer::nak(code::kTooMuchData);
    if (receiptOpen(r)) return Answer::nak(code::kCommandForbidden);
    switch (sel) {
        case 0:
            clearCounters(r, kFlagX2);
            break;
        case 1:
            if (getI32(p, 7) < getI32(p, 3)) return Answer::nak(code::kBadParam);
            clearGoods(r, getI32(p, 3), getI32(p, 7));
            r.state<ReceiptState>().reportFlags &= static_cast<std::uint8_t>(~kFlagX3);
            break;
        case 2:
            clearCounters(r, kFlagX5);
            break;
        case 3:
            clearCounters(r, kFlagX6);
            break;
        default:
            clearCounters(r, kFlagX2 | kFlagX3 | kFlagX5 | kFlagX6);
            break;
    }
    return Answer::ok();
}

Answer printSettings(Register& r, const Bytes& p) {
    if (p.size() > 2) return Answer::nak(code::kTooMuchData);
    if (receiptOpen(r)) return Answer::nak(code::kCommandForbidden);
    return Answer::ok().withWork(r.state<ReportsState>().printX);
}

void save(Register& r, StateSection& s) {
    const auto& st = r.state<ReportsState>();
    s.addInt("x2_from", static_cast<long long>(st.x2From));
    s.addInt("x5_from", static_cast<long long>(st.x5From));
    s.addInt("x6_from", static_cast<long long>(st.x6From));
    // Writes one x3_cleared entry per range, as "first last from"; load() reads the three numbers
    // back in that order.
    for (const auto& c : st.x3Cleared)
        s.add("x3_cleared", std::to_string(c.first) + " " + std::to_string(c.last) + " " +
                                std::to_string(c.from));
    s.addInt("z_reports", st.zReports);
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"x2_from", "x5_from", "x6_from", "x3_cleared", "z_reports"});
    // Fills a fresh state and assigns it at the end, so an exception on the way leaves the current
    // one untouched. The printing times are carried over by hand, otherwise loading would put them
    // back to their defaults.
    ReportsState st;
    st.printX = r.state<ReportsState>().printX;
    st.printZ = r.state<ReportsState>().printZ;
    constexpr long long kMax = 1LL << 40;
    st.x2From = static_cast<std::size_t>(s.getInt("x2_from", 0, 0, kMax));
    st.x5From = static_cast<std::size_t>(s.getInt("x5_from", 0, 0, kMax));
    st.x6From = static_cast<std::size_t>(s.getInt("x6_from", 0, 0, kMax));
    for (const auto& v : s.all("x3_cleared")) {
        long long a = 0, b = 0, c = 0;
        // A negative start is refused because the cast to size_t would turn it into a huge index.
        if (std::sscanf(v.c_str(), "%lld %lld %lld", &a, &b, &c) != 3 || c < 0)
            throw std::runtime_error("[reports] x3_cleared: first last from");
        st.x3Cleared.push_back({static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
                                static_cast<std::size_t>(c)});
    }
    st.zReports = static_cast<std::int32_t>(s.getInt("z_reports", 0, 0, INT32_MAX));
    r.state<ReportsState>() = st;
}

}  // namespace

void onZReport(Register& r, ZReportHook hook) {
    // Takes the register's lock, since a daily report on another thread may be going through the
    // same list. Hooks add up and are called in the order they were registered.
    r.locked([&](Register& reg) { reg.state<ReportHooks>().z.push_back(std::move(hook)); });
}

void registerReports(Register& r) {
    r.on("OC", printReport);
    r.on("70", reportData);
    r.on("71", clearReport);
    r.on("OG", printSettings);
    r.persist("reports", save, load);
}

}  // namespace sim
