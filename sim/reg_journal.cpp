/*
 * Turns receipts, cash operations and reports into typed binary records and answers queries by
 * scanning the list of them. Closed receipts arrive through the hook set in registerJournal, other
 * records through journalAppend, and both end up in JournalState::entries in order of arrival.
 * Readers fetch fields at fixed payload offsets, so a record's length must match its kind;
 * journalAppend and load check this, while journalReceipt relies on building the right lengths
 * itself. Sales are stored with barcode and name, and journalImage drops what a request did not
 * ask for.
 */
#include "reg_journal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "families.h"
#include "reg_receipt.h"
#include "reg_reports.h"
#include "sim_register.h"

namespace sim {

namespace {

using namespace journal;

constexpr std::size_t kTapeCapacity = 64u << 20;  // bytes the journal memory holds

// Saturates instead of wrapping, so a sum too large for a 32-bit field shows as the limit and
// keeps its sign.
std::int32_t clip32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::size_t nameWidth(std::uint8_t kind) {
    return kind == kSaleShort ? 12 : kind == kSaleMedium ? 24 : 48;
}

bool isSale(std::uint8_t kind) {
    return kind == kSaleShort || kind == kSaleMedium || kind == kSaleLong;
}

// The stored payload length of each kind (sales with barcode and name); 0 for kinds the
// journal does not know.
std::size_t storedSize(std::uint8_t kind) {
    // With 16 base bytes and an 8-byte barcode the three sale kinds take 36, 48 and 72 bytes.
    if (isSale(kind)) return kSaleBase + 8 + nameWidth(kind);
    switch (kind) {
        case 0xEC:
        case 0xED:
        case kReport:
            return 10;
        case kService:
            return 34;
        case 0xEF:
            return 16;
        case kComment:
            return 32;
        case 0xF3:
        case 0xF4:
            return 0;
        case kPayment:
        case kCancelled:
        case kCashier:
            return 8;
        case kClosed:
        case kAdjustment:
            return 18;
        case kReturnOpened:
        case kOpened:
            return 2;
        case kCashInOut:
            return 14;
        case kDaily:
            return kDailySize;
        default:
            // No payload can have this length, so wellFormed refuses an unlisted kind. A 0 would
            // not do, since 0xF3 and 0xF4 are listed with an empty payload.
            return SIZE_MAX;
    }
}

bool wellFormed(const JournalEntry& e) {
    return storedSize(e.kind) == e.payload.size();
}

// Number, cashier, date, time: the head of several record kinds.
Bytes stamped(std::int32_t number, std::uint8_t cashier, std::uint16_t date, std::uint16_t time) {
    Bytes p;
    appendU16(p, static_cast<std::uint16_t>(number));
    appendU16(p, cashier);
    appendU16(p, date);
    appendU16(p, time);
    return p;
}

// Does not check the length, unlike journalAppend. A change to a payload built below needs the
// same change in storedSize, or load will refuse the saved record.
void add(JournalState& st, std::uint8_t kind, const Receipt& rc, bool inReceipt, Bytes payload) {
    st.entries.push_back({kind, 0, rc.number, inReceipt, std::move(payload)});
}

void saleRecords(JournalState& st, const Receipt& rc) {
    std::uint16_t lineNo = 0;
    for (const auto& l : rc.lines) {
        ++lineNo;
        // The shortest kind that holds the name wins: 12 bytes give kSaleShort, 13 give
        // kSaleMedium padded to 24. A name over 48 bytes is cut to 48.
        const std::uint8_t kind = l.name.size() <= 12   ? kSaleShort
                                  : l.name.size() <= 24 ? kSaleMedium
                                                        : kSaleLong;
        Bytes p;
        appendU16(p, lineNo);
        appendI32(p, l.qty);
        p.push_back(l.taxGroup);
        // The goods code takes three bytes, low byte first, so its top byte is dropped. The fields
        // up to the return flag add up to kSaleBase: 2 + 4 + 1 + 3 + 1 + 4 + 1 = 16.
        const auto code = static_cast<std::uint32_t>(l.code);
        p.push_back(static_cast<std::uint8_t>(code));
        p.push_back(static_cast<std::uint8_t>(code >> 8));
        p.push_back(static_cast<std::uint8_t>(code >> 16));
        p.push_back(l.dept);
        // The amount before the line's own discount or surcharge; those follow as separate records
        // with the same line number.
        appendI32(p, clip32(l.amount));
        p.push_back(rc.kind == ReceiptKind::Return ? 1 : 0);
        appendI64(p, l.barcode);
        std::string name = l.name.substr(0, nameWidth(kind));
        name.resize(nameWidth(kind), ' ');
        appendText(p, name);
        add(st, kind, rc, true, std::move(p));
        // Pass 0 is the discount and pass 1 the surcharge, and a zero one writes nothing. Repeated
        // adjustments of a line were already summed by the receipt, so they share one record. A
        // discount of 100 on 1000 stores 100, 1000 and 900.
        for (int k = 0; k < 2; ++k) {
            const std::int64_t v = k == 0 ? l.discount : l.surcharge;
            if (v == 0) continue;
            Bytes a;
            appendU16(a, lineNo);
            a.push_back(static_cast<std::uint8_t>(k));
            appendI40(a, v);
            appendI32(a, clip32(l.amount));
            appendI40(a, k == 0 ? l.amount - v : l.amount + v);
            a.push_back(0);
            add(st, kAdjustment, rc, true, std::move(a));
        }
    }
}

}  // namespace

void journalAppend(Register& r, JournalEntry entry) {
    // Checked before the lock is taken and before anything changes. It also guarantees the 500
    // bytes that the reads at offsets 486 and 488 need.
    if (!wellFormed(entry)) throw std::invalid_argument("journal record of a wrong length");
    r.locked([&](Register& reg) {
        auto& st = reg.state<JournalState>();
        if (entry.kind == kDaily) {
            st.lastZDate = getU16(entry.payload, 486);
            st.lastZTime = getU16(entry.payload, 488);
        }
        // Counted as records arrive and saved with the state, so tapeStatus need not scan for
        // them.
        if (entry.kind == kReport) ++st.reports;
        st.entries.push_back(std::move(entry));
    });
}

void journalReceipt(Register& r, const Receipt& rc) {
    r.locked([&](Register& reg) {
        auto& st = reg.state<JournalState>();
        // Cashier 0 neither writes a record nor resets lastCashier, so the sequence 5, 0, 5
        // registers cashier 5 once. The cashier number sits in the place of the receipt number,
        // and the record counts as outside the receipt.
        if (rc.cashier != 0 && rc.cashier != st.lastCashier) {
            st.lastCashier = rc.cashier;
            add(st, kCashier, rc, false, stamped(rc.cashier, 0, rc.date, rc.time));
        }
        // A cash operation is one record of 8 + 1 + 5 = 14 bytes and ends here; its text is not
        // journaled. It lies outside receipts, so a "receipts only" request or a receipt range
        // passes over it.
        if (rc.kind == ReceiptKind::CashIn || rc.kind == ReceiptKind::CashOut) {
            Bytes p = stamped(rc.number, rc.cashier, rc.date, rc.time);
            p.push_back(rc.kind == ReceiptKind::CashIn ? 0 : 1);
            std::int64_t sum = 0;
            for (const auto& pay : rc.payments) sum += pay.amount;
            appendI40(p, sum);
            add(st, kCashInOut, rc, false, std::move(p));
            return;
        }
        // A receipt is written as the opening record, the sales each followed by their
        // adjustments, the comments, the receipt-level adjustments, the payments and the closing
        // record.
        Bytes open;
        appendU16(open, static_cast<std::uint16_t>(rc.number));
        add(st, rc.kind == ReceiptKind::Return ? kReturnOpened : kOpened, rc, true,
            std::move(open));
        saleRecords(st, rc);
        for (const auto& text : rc.comments) {
            Bytes p;
            appendU16(p, static_cast<std::uint16_t>(rc.number));
            // Two bytes of number, one of length and up to 28 of text make 31, and the resize
            // fills up to 32 with zeros. The length byte tells the text from the filling.
            const std::string t = text.substr(0, 28);
            p.push_back(static_cast<std::uint8_t>(t.size()));
            appendText(p, t);
            p.resize(32, 0);
            add(st, kComment, rc, true, std::move(p));
        }
        // A cancelled receipt stops here: payments already taken and receipt-level adjustments
        // leave no record, and kCancelled stands in place of kClosed.
        if (rc.kind == ReceiptKind::Cancelled) {
            add(st, kCancelled, rc, true, stamped(rc.number, rc.cashier, rc.date, rc.time));
            return;
        }
        for (int k = 0; k < 2; ++k) {
            const std::int64_t v = k == 0 ? rc.discount : rc.surcharge;
            if (v == 0) continue;
            Bytes a;
            // Line number 0 marks an adjustment of the whole receipt, since sale lines count from
            // 1.
            appendU16(a, 0);
            a.push_back(static_cast<std::uint8_t>(k));
            appendI40(a, v);
            // The total already includes the adjustment, so it is undone to get the sum before: a
            // total of 900 with a discount of 100 gives 1000.
            const std::int64_t before = rc.total() + (k == 0 ? v : -v);
            appendI32(a, clip32(before));
            appendI40(a, rc.total());
            a.push_back(0);
            add(st, kAdjustment, rc, true, std::move(a));
        }
        for (const auto& pay : rc.payments) {
            Bytes p;
            appendU16(p, static_cast<std::uint16_t>(rc.number));
            p.push_back(pay.type);
            appendI40(p, pay.amount);
            add(st, kPayment, rc, true, std::move(p));
        }
        // Date at 4, time at 6, full number at 8 and total at 12. tape and tapeStatus read these
        // offsets, so the layout must change in all three places together.
        Bytes c = stamped(rc.number, rc.cashier, rc.date, rc.time);
        appendI32(c, rc.number);
        appendI40(c, rc.total());
        c.push_back(0);
        add(st, kClosed, rc, true, std::move(c));
    });
}

Bytes journalImage(Register& r, std::uint8_t flags, std::int32_t from, std::int32_t to) {
    return r.locked([&](Register& reg) {
        const auto& st = reg.state<JournalState>();
        const std::uint8_t mode = flags & kModeMask;
        // A range of 0 and 0 overrides the mode, so modes 1 and 2 then select everything as well.
        const bool whole = mode == 0 || (from == 0 && to == 0);
        Bytes out{flags};
        bool any = false;
        for (std::size_t i = 0; i < st.entries.size(); ++i) {
            const JournalEntry& e = st.entries[i];
            if ((flags & kReceiptsOnly) && !e.inReceipt) continue;
            if (!whole) {
                if (mode == 1 && (!e.inReceipt || e.receipt < from || e.receipt > to)) continue;
                // Record numbers count from 1 over the whole list, including those that "receipts
                // only" skips, so a record keeps its number whatever the flags say.
                const auto n = static_cast<std::int64_t>(i) + 1;
                if (mode == 2 && (n < from || n > to)) continue;
            }
            any = true;
            // The variant goes before the kind here, while the saved form in save has the kind
            // first.
            out.push_back(e.variant);
            out.push_back(e.kind);
            if (!isSale(e.kind)) {
                out.insert(out.end(), e.payload.begin(), e.payload.end());
                continue;
            }
            // Barcode and name are chosen separately. With kNames alone the name follows the 16
            // base bytes directly, so a reader needs the flags byte to find its place.
            const auto base = e.payload.begin();
            out.insert(out.end(), base, base + kSaleBase);
            if (flags & kBarcodes) out.insert(out.end(), base + kSaleBase, base + kSaleBase + 8);
            if (flags & kNames) out.insert(out.end(), base + kSaleBase + 8, e.payload.end());
        }
        // Without a match the flags byte goes too, so an empty result means that nothing was
        // selected.
        if (!any) out.clear();
        return out;
    });
}

std::size_t journalSize(Register& r) {
    return r.locked([](Register& reg) {
        // Starts at 1 for the flags byte and adds two type bytes per record; an empty journal
        // therefore counts as 1, although its image is empty.
        std::size_t n = 1;
        for (const auto& e : reg.state<JournalState>().entries) n += 2 + e.payload.size();
        return n;
    });
}

namespace {

// A packed date is (year - 2000) * 372 + (month - 1) * 31 + (day - 1). For 8624 the year part is
// 23 and 68 remains, which gives month 3 and day 7: 07.03.2023.
std::string dateText(std::uint16_t d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04u", d % 372 % 31 + 1u, d % 372 / 31 + 1u,
                  d / 372 + 2000u);
    return buf;
}

// A packed time counts two-second steps: 22545 is 45090 seconds, or 12:31:30.
std::string timeText(std::uint16_t t) {
    const unsigned s = t * 2u;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

std::string money(std::int64_t v) {
    char buf[32];
    // Negated as unsigned, because negating the lowest 64-bit value would overflow. The sign is
    // printed apart, so -5 still comes out as -0.05.
    const std::uint64_t a =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", v < 0 ? "-" : "",
                  static_cast<unsigned long long>(a / 100),
                  static_cast<unsigned long long>(a % 100));
    return buf;
}

// "58" + flags, and the range when one is asked for.
Answer journalRequest(Register& r, const Bytes& p) {
    if (p.size() != 3 && p.size() != 11)
        return Answer::nak(p.size() < 3 ? code::kTooLittleData : code::kTooMuchData);
    const std::uint8_t flags = p[2];
    if ((flags & kModeMask) == 3) return Answer::nak(code::kBadParam);
    // The short form leaves both limits at 0, which journalImage takes as the whole journal.
    const std::int32_t from = p.size() == 11 ? getI32(p, 3) : 0;
    const std::int32_t to = p.size() == 11 ? getI32(p, 7) : 0;
    return Answer::ok(journalImage(r, flags, from, to));
}

// "62" + kind (0: everything) + first and last receipt number (0 and 0: all): the control tape
// as XML text.
Answer tape(Register& r, const Bytes& p) {
    if (p.size() != 12)
        return Answer::nak(p.size() < 12 ? code::kTooLittleData : code::kTooMuchData);
    // 1 selects closed receipts and 2 daily records; any other value except 0 gives the XML frame
    // with nothing inside.
    const auto kind = static_cast<std::int16_t>(getU16(p, 2));
    const std::int32_t from = getI32(p, 4);
    const std::int32_t to = getI32(p, 8);
    const bool all = from == 0 && to == 0;
    const auto& st = r.state<JournalState>();
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<KSEF>\r\n";
    for (const auto& e : st.entries) {
        // The range is tested against the entry's receipt number for daily records too, while the
        // number printed for them comes from their payload.
        if (!all && (e.receipt < from || e.receipt > to)) continue;
        if (e.kind == kClosed && (kind == 0 || kind == 1)) {
            xml += "  <RECEIPT N=\"" + std::to_string(getI32(e.payload, 8)) + "\" DATE=\"" +
                   dateText(getU16(e.payload, 4)) + "\" TIME=\"" + timeText(getU16(e.payload, 6)) +
                   "\" SUM=\"" + money(getU40(e.payload, 12)) + "\"/>\r\n";
        } else if (e.kind == kDaily && (kind == 0 || kind == 2)) {
            xml += "  <ZREPORT N=\"" + std::to_string(getU16(e.payload, 4)) + "\" DATE=\"" +
                   dateText(getU16(e.payload, 486)) + "\" TIME=\"" +
                   timeText(getU16(e.payload, 488)) + "\"/>\r\n";
        }
    }
    xml += "</KSEF>\r\n";
    return Answer::ok(toBytes(xml));
}

// "63": the control tape's status record, 80 bytes.
Answer tapeStatus(Register& r, const Bytes& p) {
    if (p.size() != 2) return Answer::nak(code::kTooMuchData);
    const auto& st = r.state<JournalState>();
    const JournalEntry* first = nullptr;
    const JournalEntry* last = nullptr;
    std::int32_t receipts = 0, cancelled = 0, dailies = 0;
    std::int64_t sum = 0;
    for (const auto& e : st.entries) {
        // The list is in order of arrival, so the first and last closing records come from one
        // pass. Cancelled receipts have no closing record and stay out of the sum.
        if (e.kind == kClosed) {
            if (!first) first = &e;
            last = &e;
            ++receipts;
            sum += getU40(e.payload, 12);
        }
        if (e.kind == kCancelled) ++cancelled;
        if (e.kind == kDaily) ++dailies;
    }
    // Without a closed receipt the number is 0 and the date and time are 0xFFFF. Each stamp takes
    // 8 bytes.
    const auto stamp = [](Bytes& out, const JournalEntry* e) {
        appendI32(out, e ? getI32(e->payload, 8) : 0);
        appendU16(out, e ? getU16(e->payload, 4) : 0xFFFF);
        appendU16(out, e ? getU16(e->payload, 6) : 0xFFFF);
    };
    const std::size_t size = journalSize(r);
    Bytes out;
    stamp(out, first);
    stamp(out, last);
    appendI32(out, receipts);
    appendI32(out, cancelled);
    appendI32(out, st.reports);
    appendI32(out, static_cast<std::int32_t>(st.entries.size()));
    appendI32(out, clip32(static_cast<std::int64_t>(size)));
    appendI32(out,
              clip32(static_cast<std::int64_t>(kTapeCapacity) - static_cast<std::int64_t>(size)));
    appendI32(out, r.state<ReceiptState>().shiftNumber);
    appendU16(out, st.lastZDate);
    appendU16(out, st.lastZTime);
    appendI32(out, dailies);
    appendU16(out, nowPackedDate(r));
    appendU16(out, nowPackedTime(r));
    appendI32(out, 0);
    appendU16(out, 0xFFFF);
    appendU16(out, 0xFFFF);
    appendI32(out, 0);
    appendU16(out, 0xFFFF);
    appendU16(out, 0xFFFF);
    appendI64(out, sum);
    return Answer::ok(std::move(out));
}

void save(Register& r, StateSection& s) {
    const auto& st = r.state<JournalState>();
    s.addInt("last_cashier", st.lastCashier);
    s.addInt("last_z_date", st.lastZDate);
    s.addInt("last_z_time", st.lastZTime);
    s.addInt("reports", st.reports);
    // One record a line: kind, variant, in-receipt flag, receipt number (4 bytes), payload.
    for (const auto& e : st.entries) {
        // These three bytes and the receipt number make the 7-byte head that load requires before
        // the payload.
        Bytes b{e.kind, e.variant, static_cast<std::uint8_t>(e.inReceipt ? 1 : 0)};
        appendI32(b, e.receipt);
        b.insert(b.end(), e.payload.begin(), e.payload.end());
        s.add("rec", toString(b));
    }
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"last_cashier", "last_z_date", "last_z_time", "reports", "rec"});
    JournalState st;
    st.lastCashier = static_cast<std::uint8_t>(s.getInt("last_cashier", 0, 0, 255));
    st.lastZDate = static_cast<std::uint16_t>(s.getInt("last_z_date", 0xFFFF, 0, 0xFFFF));
    st.lastZTime = static_cast<std::uint16_t>(s.getInt("last_z_time", 0xFFFF, 0, 0xFFFF));
    st.reports = static_cast<std::int32_t>(s.getInt("reports", 0, 0, INT32_MAX));
    for (const auto& v : s.all("rec")) {
        const Bytes b = toBytes(v);
        if (b.size() < 7) throw std::runtime_error("[journal] rec: too short");
        // JournalEntry has the receipt number before the flag, the saved line the other way round,
        // hence index 3 before index 2.
        JournalEntry e{b[0], b[1], getI32(b, 3), b[2] != 0, Bytes(b.begin() + 7, b.end())};
        if (!wellFormed(e)) throw std::runtime_error("[journal] rec: bad record");
        st.entries.push_back(std::move(e));
    }
    r.state<JournalState>() = std::move(st);
}

}  // namespace

// Must run once per register: each call adds another hook, and a second one would journal every
// receipt twice.
void registerJournal(Register& r) {
    onReceiptClosed(r, [](Register& reg, const Receipt& rc) { journalReceipt(reg, rc); });
    r.on("58", journalRequest);
    r.on("62", tape);
    r.on("63", tapeStatus);
    r.persist("journal", save, load);
}

}  // namespace sim
