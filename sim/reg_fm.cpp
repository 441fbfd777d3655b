/*
 * Holds the fiscal memory's tables as ready-made byte records and serves the commands that read
 * them, count them and add tax and personalization records. An appended record takes its number
 * from the last one in its table and its date from the register's clock, so a read can send the
 * stored bytes unchanged. Daily records are fed by Z reports, through the callback set in
 * registerFm(). The state file keeps a count beside each list, and loading builds a complete new
 * state that replaces the old one after the checks have passed.
 */
#include "reg_fm.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "families.h"
#include "reg_clock.h"
#include "reg_receipt.h"
#include "reg_reports.h"
#include "reg_tables.h"
#include "sim_register.h"

namespace sim {

namespace {

constexpr std::uint8_t kFmReportSelector = 15;
constexpr std::int32_t kServicePasswordTable = 5;

// Writes exactly n bytes: a longer text is cut and a shorter one filled with zeros, so that the
// fields after it keep their offsets.
void appendField(Bytes& out, std::string_view s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : std::uint8_t{0});
}

// Record number, then the date as day, month, 16-bit year.
Bytes head(std::int32_t number, int day, int month, int year) {
    // The head takes 4 + 1 + 1 + 2 = 8 bytes, so a table's own fields begin at offset 8.
    Bytes out;
    appendI32(out, number);
    out.push_back(static_cast<std::uint8_t>(day));
    out.push_back(static_cast<std::uint8_t>(month));
    appendU16(out, static_cast<std::uint16_t>(year));
    return out;
}

Bytes headNow(Register& r, std::int32_t number) {
    const ClockTime t = clockNow(r);
    return head(number, t.day, t.month, t.year);
}

// Counts on from the number in the last record, not from the list's length, so a loaded list that
// ends with number 40 continues with 41. An empty list starts at 1.
std::int32_t nextNumber(const std::vector<Bytes>& records) {
    return records.empty() ? 1 : getI32(records.back(), 0) + 1;
}

// Rates are in hundredths of a percent: 2000 is 20 %, 700 is 7 %.
struct TaxGroup {
    std::int16_t vat;
    std::int16_t levy;
    std::string_view name;
};

// Adds 4 bytes of flags, five groups of 2 + 2 + 16 bytes and 4 zero bytes to the 8-byte head: 8 +
// 4 + 100 + 4 = 116, the size loadList() demands. setTaxes() builds the same layout by hand, so a
// change here must be made there too.
Bytes taxRecord(Bytes out, std::array<std::uint8_t, 3> flags, const TaxGroup (&groups)[5]) {
    out.insert(out.end(), flags.begin(), flags.end());
    out.push_back(0);
    for (const auto& g : groups) {
        appendU16(out, static_cast<std::uint16_t>(g.vat));
        appendU16(out, static_cast<std::uint16_t>(g.levy));
        appendField(out, g.name, 16);
    }
    appendI32(out, 0);
    return out;
}

// The 8-byte head, 30 totals of 8 bytes, two counts of 4, two single bytes, the time and 4 zero
// bytes make 264 bytes, which must equal fm::kDailySize.
Bytes dailyRecord(Bytes out, const FmDaily& day, std::uint16_t time) {
    for (std::int64_t v : day.totals) appendI64(out, v);
    appendI32(out, day.salesReceipts);
    appendI32(out, day.returnReceipts);
    out.push_back(1);  // bytes 256 and 257: the register's own (shown for model 2)
    out.push_back(0);
    appendU16(out, time);
    appendI32(out, 0);
    return out;
}

// The totals run in blocks of five groups: turnover from 0, VAT from 5, levy from 10, and the
// returns in the same order from 15. Tax included in a price is rate / (100 + rate), so 20 % gives
// 1/6 and 7 % gives 7/107. A turnover of 125000 yields 31250 for the second group, with 20833 and
// 2044 as the VAT of the two.
FmDaily sampleDay(std::int64_t turnover, std::int32_t receipts) {
    FmDaily d;
    d.totals[0] = turnover;      // group А, 20 %
    d.totals[1] = turnover / 4;  // group Б, 7 %
    d.totals[5] = turnover / 6;  // VAT of А (20 % included)
    d.totals[6] = turnover / 4 * 7 / 107;
    d.totals[15] = turnover / 50;  // a return in group А
    d.totals[20] = turnover / 50 / 6;
    d.salesReceipts = receipts;
    d.returnReceipts = 1;
    return d;
}

// ---- commands ----

// A record of a table: -1 the latest, otherwise by index; the index one past the last gives
// them all.
std::optional<Bytes> pick(const std::vector<Bytes>& recs, std::int32_t index) {
    if (recs.empty()) return std::nullopt;
    if (index == -1) return recs.back();
    // An index equal to the size passes this test on purpose, as it asks for the whole table. With
    // two records, 0 and 1 give one each, 2 gives both and 3 gives nothing.
    if (index < 0 || static_cast<std::size_t>(index) > recs.size()) return std::nullopt;
    if (static_cast<std::size_t>(index) < recs.size()) return recs[static_cast<std::size_t>(index)];
    Bytes all;
    for (const auto& rec : recs) all.insert(all.end(), rec.begin(), rec.end());
    return all;
}

// Daily records: -1 the latest, 0 the first, n >= 1 the record with number n (as the PC's
// file form asks for them), and a number beyond the last gives them all.
std::optional<Bytes> pickDaily(const std::vector<Bytes>& recs, std::int32_t index) {
    if (recs.empty() || index < -1) return std::nullopt;
    if (index == -1) return recs.back();
    if (index == 0) return recs.front();
    // The number serves as a position counted from 1: with two records, 1 and 2 give one each and
    // 3 gives both.
    if (static_cast<std::size_t>(index) <= recs.size())
        return recs[static_cast<std::size_t>(index) - 1];
    Bytes all;
    for (const auto& rec : recs) all.insert(all.end(), rec.begin(), rec.end());
    return all;
}

// "04" + table + index. A record that is not there is acknowledged without data, except in
// the tax-rate table, which always holds one.
Answer readFm(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    const auto& st = r.state<FmState>();
    const std::int32_t table = getI32(p, 2);
    const std::int32_t index = getI32(p, 6);
    std::optional<Bytes> rec;
    switch (table) {
        case 1:
            rec = pick(st.registrations, index);
            break;
        case 2:
            rec = pick(st.taxes, index);
            if (!rec) return Answer::nak(code::kFmNoData);
            break;
        case 3:
            rec = pickDaily(st.daily, index);
            break;
        case 4:
            rec = pick(st.service, index);
            break;
        case 5:
            rec = pick(st.personalization, index);
            break;
        default:
            return Answer::nak(code::kBadParam);
    }
    return Answer::ok(rec.value_or(Bytes{}));
}

Answer counters(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    Bytes out;
    for (std::int32_t v : fmCounters(r)) appendI32(out, v);
    return Answer::ok(std::move(out));
}

// "10" + flags + four groups of VAT rate, levy rate and 16-byte levy name: a new tax-rate
// record. Group 5 keeps its rates. Only between shifts, as the fiscal memory demands.
Answer setTaxes(Register& r, const Bytes& p) {
    constexpr std::size_t kGroupsSent = 4;
    if (auto e = sizeCheck(p, 3 + 20 * kGroupsSent)) return *e;
    // An open shift refuses the request before its rates are looked at.
    if (r.state<ReceiptState>().shiftOpen) return Answer::nak(code::kNeedZReport);
    auto& st = r.state<FmState>();
    if (st.taxes.size() >= fm::kTaxCapacity) return Answer::nak(code::kFmFull);
    for (std::size_t g = 0; g < kGroupsSent; ++g) {
        // The VAT rate stands at the start of each 20-byte group and the levy rate 2 bytes later,
        // so the second group has them at 23 and 25. All rates are checked before the record is
        // built, so a refused request changes nothing. Values from 0x8000 up turn negative in the
        // cast and are refused as well.
        for (std::size_t at : {3 + 20 * g, 5 + 20 * g}) {
            const auto rate = static_cast<std::int16_t>(p[at] | (p[at + 1] << 8));
            if (rate < 0 || rate > 9999) return Answer::nak(code::kBadParam);
        }
    }
    Bytes rec = headNow(r, nextNumber(st.taxes));
    rec.push_back(p[2]);
    rec.push_back(0);
    rec.push_back(0);
    rec.push_back(0);
    rec.insert(rec.end(), p.begin() + 3, p.end());
    // Group 5 as the latest record had it.
    const Bytes& last = st.taxes.back();
    // The groups begin at offset 12, so the copy starts at 12 + 80 = 92 and takes 24 bytes: group
    // 5 and the 4 closing zeros. It must come before push_back(), which may move the vector's
    // elements and leave last dangling. back() needs a record to be there; the constructor and
    // load() see to that.
    rec.insert(rec.end(), last.begin() + 12 + 20 * kGroupsSent, last.end());
    st.taxes.push_back(std::move(rec));
    return Answer::ok();
}

// A table record that is not exactly 4 bytes long matches no password; the size test also keeps
// getI32() within the record.
bool passwordOk(Register& r, std::int32_t given) {
    const Bytes pw = tableRecord(r, kServicePasswordTable, 0);
    return pw.size() == 4 && getI32(pw, 0) == given;
}

// ---- state file ----

void saveList(StateSection& s, const std::string& key, const std::vector<Bytes>& recs) {
    // The count tells an empty table (0) from one the file does not mention, for which loadList()
    // keeps the defaults.
    s.addInt(key + "_records", static_cast<long long>(recs.size()));
    for (const auto& rec : recs) s.add(key, toString(rec));
}

// Replaces recs with the lines stored under key. A size of 0 accepts records of any length, and
// capacity is the highest count allowed.
void loadList(const StateSection& s, const std::string& key, std::size_t size, std::size_t capacity,
              std::vector<Bytes>& recs) {
    const auto all = s.all(key);
    if (!s.get(key + "_records")) {
        if (!all.empty()) throw std::runtime_error("[fm] " + key + " without " + key + "_records");
        return;  // the defaults stay
    }
    const auto count = static_cast<std::size_t>(
        s.getInt(key + "_records", 0, 0, static_cast<long long>(capacity)));
    // A line lost from or added to the file by hand shows up here.
    if (count != all.size())
        throw std::runtime_error("[fm] " + key + "_records does not match the " + key + " lines");
    // recs still holds the constructor's default records, which would otherwise stay in front of
    // the loaded ones.
    recs.clear();
    for (const auto& v : all) {
        if (size != 0 && v.size() != size)
            throw std::runtime_error("[fm] " + key + ": " + std::to_string(size) + " bytes");
        recs.push_back(toBytes(v));
    }
}

void save(Register& r, StateSection& s) {
    const auto& st = r.state<FmState>();
    saveList(s, "registration", st.registrations);
    saveList(s, "tax", st.taxes);
    saveList(s, "daily", st.daily);
    saveList(s, "service", st.service);
    saveList(s, "personalization", st.personalization);
    s.addInt("z_capacity", st.zCapacity);
    s.addInt("emergency_resets", st.emergencyResets);
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"registration", "registration_records", "tax", "tax_records", "daily",
                    "daily_records", "service", "service_records", "personalization",
                    "personalization_records", "z_capacity", "emergency_resets"});
    // Starts from the defaults and is filled aside, so an exception below leaves the register's
    // present state as it was.
    FmState st;
    // Read before the daily records, whose number it limits.
    st.zCapacity = static_cast<std::int32_t>(s.getInt("z_capacity", st.zCapacity, 1, 1000000));
    loadList(s, "registration", fm::kRegistrationSize, fm::kRegistrationCapacity, st.registrations);
    loadList(s, "tax", fm::kTaxSize, fm::kTaxCapacity, st.taxes);
    // setTaxes() copies group 5 from the latest tax record and so relies on there being one.
    if (st.taxes.empty()) throw std::runtime_error("[fm] at least one tax record");
    loadList(s, "daily", fm::kDailySize, static_cast<std::size_t>(st.zCapacity), st.daily);
    loadList(s, "service", 0, 1000, st.service);
    loadList(s, "personalization", fm::kPersonalizationSize, 1000, st.personalization);
    st.emergencyResets = static_cast<std::int32_t>(s.getInt("emergency_resets", 0, 0, INT32_MAX));
    r.state<FmState>() = std::move(st);
}

}  // namespace

FmState::FmState() {
    // Registered on 20.03.2023 with the tax rates of that day, two shifts closed since.
    Bytes reg = head(1, 20, 3, 2023);
    // With the fields below the record has 8 + 1 + 12 + 10 + 5 = 36 bytes. loadList() refuses
    // another length, so a changed field needs a changed fm::kRegistrationSize.
    reg.push_back(0);
    appendField(reg, "000012345678", 12);
    appendField(reg, "3000123456", 10);
    appendField(reg, "", 5);
    registrations.push_back(std::move(reg));
    const TaxGroup groups[5] = {{2000, 0, ""},
                                {700, 0, ""},
                                {0, 0, ""},
                                {2000, 500, "\xC0\xCA\xD6\xC8\xC7"},  // "АКЦИЗ"
                                {0, 0, ""}};
    taxes.push_back(taxRecord(head(1, 20, 3, 2023), {1, 0, 0}, groups));
    // Times are in units of two seconds: 36000 / 2 is 10:00:00 and 37800 / 2 is 10:30:00.
    daily.push_back(dailyRecord(head(1, 20, 3, 2023), sampleDay(125000, 14), 36000 / 2));
    daily.push_back(dailyRecord(head(2, 21, 3, 2023), sampleDay(98050, 11), 37800 / 2));
    // Written out byte by byte in the usual head layout: number 1, day 20, month 3, and E7 07 for
    // 2023.
    service.push_back(
        Bytes{0x01, 0x00, 0x00, 0x00, 20, 3, 0xE7, 0x07, 'S', 'R', 'V', 0, 0, 0, 0, 0});
    Bytes pers = head(1, 20, 3, 2023);
    appendField(pers, "4000123456", 10);
    appendU16(pers, 19 + 31 * 2 + 372 * 23);  // 20.03.2023
    appendU16(pers, 10 * 1800);               // 10:00:00
    appendField(pers, "", 6);
    personalization.push_back(std::move(pers));
}

std::uint8_t fmAppendDaily(Register& r, const FmDaily& day) {
    auto& st = r.state<FmState>();
    if (st.daily.size() >= static_cast<std::size_t>(st.zCapacity)) return code::kFmFull;
    st.daily.push_back(dailyRecord(headNow(r, nextNumber(st.daily)), day, clockPackedTime(r)));
    return 0;
}

std::uint8_t fmAppendPersonalization(Register& r, std::string_view text) {
    auto& st = r.state<FmState>();
    // The same limit as in load(); a higher one here would let save() write a state that load()
    // refuses.
    if (st.personalization.size() >= 1000) return code::kFmFull;
    Bytes rec = headNow(r, nextNumber(st.personalization));
    // After the 8-byte head come 10 + 2 + 2 + 6 bytes, 28 in all, as in the constructor's record.
    appendField(rec, text, 10);
    appendU16(rec, clockPackedDate(r));
    appendU16(rec, clockPackedTime(r));
    appendField(rec, "", 6);
    st.personalization.push_back(std::move(rec));
    return 0;
}

// counters() sends these values in array order, so their order is part of the command's answer.
// The first is fixed at 1, as FmState has no list for it.
std::array<std::int32_t, fm::kCounterCount> fmCounters(Register& r) {
    const auto& st = r.state<FmState>();
    auto n = [](const std::vector<Bytes>& v) { return static_cast<std::int32_t>(v.size()); };
    return {1,
            n(st.registrations),
            static_cast<std::int32_t>(fm::kRegistrationCapacity),
            static_cast<std::int32_t>(fm::kTaxCapacity),
            n(st.taxes),
            n(st.personalization),
            n(st.daily),
            st.zCapacity,
            st.emergencyResets,
            n(st.service)};
}

// The length must fit the kind byte: 2 + 1 + 1 + 4 bytes, then two 16-bit dates (12 in all) or two
// 32-bit numbers (16). The size test comes first because the bytes up to p[3] are read.
bool isFmReport(const Bytes& p) {
    return p.size() >= 4 && p[0] == 'O' && p[1] == 'C' && p[2] == kFmReportSelector &&
           p.size() == ((p[3] & 1) ? 12u : 16u);
}

Answer fmReport(Register& r, const Bytes& p) {
    if (p.size() < 4) return Answer::nak(code::kTooLittleData);
    const bool byDates = p[3] & 1;
    if (auto e = sizeCheck(p, byDates ? 12 : 16)) return *e;
    // The receipt's phase is tested before the password, so during an open receipt a wrong
    // password is answered with kCommandForbidden.
    if (r.state<ReceiptState>().phase != ReceiptPhase::Closed)
        return Answer::nak(code::kCommandForbidden);
    if (!passwordOk(r, getI32(p, 4))) return Answer::nak(code::kBadPassword);
    // Both ends are compared as plain numbers; equal ends are accepted as a range of one.
    const std::int32_t first = byDates ? (p[8] | (p[9] << 8)) : getI32(p, 8);
    const std::int32_t last = byDates ? (p[10] | (p[11] << 8)) : getI32(p, 12);
    if (first > last) return Answer::nak(code::kBadParam);
    // The range has no effect on the answer, which carries no data and takes the time set in
    // printX.
    return Answer::ok().withWork(r.state<ReportsState>().printX);
}

// "AU": the identity record (32 bytes), date, time and 32 zero bytes become a
// personalization record.
static Answer personalize(Register& r, const Bytes& p) {
    if (auto refused = sizeCheck(p, 70)) return *refused;
    const std::string id(p.begin() + 2, p.begin() + 34);
    // Of the 32 identity bytes the last 10 are kept, which just fills the record's text field. The
    // record's date and time come from the register's clock, not from the payload.
    const std::uint8_t rc = fmAppendPersonalization(r, id.substr(22));
    return rc ? Answer::nak(rc) : Answer::ok();
}

void registerFm(Register& r) {
    r.on("04", readFm);
    r.on("AU", personalize);
    r.on("03", counters);
    r.on("10", setTaxes);
    r.persist("fm", save, load);
    // Takes over the figures of the Z report; fmAppendDaily() adds the record number, date and
    // time.
    onZReport(r, [](Register& reg, const ZReport& z) {
        FmDaily day;
        day.totals = z.totals;
        day.salesReceipts = z.salesReceipts;
        day.returnReceipts = z.returnReceipts;
        fmAppendDaily(reg, day);
    });
}

}  // namespace sim
