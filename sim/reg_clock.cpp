/*
 * Keeps the register's clock as an offset in seconds from the PC's clock and serves the commands
 * that read and set it. A read adds the offset to the current time and splits the sum into local
 * calendar fields. A write goes the other way: it replaces some of those fields and stores the new
 * difference. Since the offset is the whole state, the clock runs on between commands.
 */
#include "reg_clock.h"

#include <ctime>
#include <optional>

#include "families.h"
#include "reg_receipt.h"
#include "sim_register.h"

namespace sim {

namespace {

std::time_t registerTime(Register& r) {
    return std::time(nullptr) + static_cast<std::time_t>(r.state<ClockState>().offsetSeconds);
}

std::tm localOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Moves the clock so that it shows tm now.
void setTo(Register& r, std::tm tm) {
    // With -1, mktime works out whether daylight saving applies on the new date; the flag left
    // from the old date could move the hour.
    tm.tm_isdst = -1;
    const std::time_t target = std::mktime(&tm);
    r.state<ClockState>().offsetSeconds = static_cast<std::int64_t>(target - std::time(nullptr));
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// "91": seconds, minutes, hours, day, month, year (16-bit).
Answer readClock(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    const ClockTime t = clockNow(r);
    Bytes out{static_cast<std::uint8_t>(t.second), static_cast<std::uint8_t>(t.minute),
              static_cast<std::uint8_t>(t.hour), static_cast<std::uint8_t>(t.day),
              static_cast<std::uint8_t>(t.month)};
    appendU16(out, static_cast<std::uint16_t>(t.year));
    return Answer::ok(std::move(out));
}

// "92" + day + month + year: a calendar date the packed form can hold (2000..2175).
Answer setDate(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 6)) return *e;
    const int day = p[2];
    const int month = p[3];
    // Low byte first: E7 07 is 231 + 7 * 256 = 2023.
    const int year = p[4] | (p[5] << 8);
    // The month is tested before daysIn() runs, which indexes its table with month - 1.
    if (year < 2000 || year > 2175 || month < 1 || month > 12 || day < 1 ||
        day > daysIn(month, year))
        return Answer::nak(code::kBadParam);
    std::tm tm = localOf(registerTime(r));
    // The time fields stay as the clock shows them now.
    tm.tm_mday = day;
    tm.tm_mon = month - 1;
    tm.tm_year = year - 1900;
    setTo(r, tm);
    return Answer::ok();
}

// "90" + seconds + minutes + hours. Hour 24 is refused: the day has hours 0..23.
Answer setTime(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 5)) return *e;
    if (p[2] > 59 || p[3] > 59 || p[4] > 23) return Answer::nak(code::kBadParam);
    std::tm tm = localOf(registerTime(r));
    tm.tm_sec = p[2];
    tm.tm_min = p[3];
    tm.tm_hour = p[4];
    setTo(r, tm);
    return Answer::ok();
}

void save(Register& r, StateSection& s) {
    s.addInt("offset", r.state<ClockState>().offsetSeconds);
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"offset"});
    // About 200 years either way keeps every date within the register's packed form's reach.
    constexpr long long kLimit = 200LL * 366 * 24 * 3600;
    r.state<ClockState>().offsetSeconds = s.getInt("offset", 0, -kLimit, kLimit);
}

}  // namespace

ClockTime clockNow(Register& r) {
    const std::tm tm = localOf(registerTime(r));
    return ClockTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

std::uint16_t clockPackedDate(Register& r) {
    const ClockTime t = clockNow(r);
    // Years before 2000 count as 2000, which keeps the result from going negative. For 20.03.2023
    // it is 19 + 31 * 2 + 372 * 23 = 8637.
    const int year = t.year < 2000 ? 2000 : t.year;
    return static_cast<std::uint16_t>((t.day - 1) + 31 * (t.month - 1) + 372 * (year - 2000));
}

std::uint16_t clockPackedTime(Register& r) {
    const ClockTime t = clockNow(r);
    // Halving makes the day fit 16 bits, at the cost of odd seconds: 23:59:59 is 86399, stored as
    // 43199.
    return static_cast<std::uint16_t>((t.hour * 3600 + t.minute * 60 + t.second) / 2);
}

void registerClock(Register& r) {
    r.on("91", readClock);
    r.on("92", setDate);
    r.on("90", setTime);
    r.persist("clock", save, load);
}

}  // namespace sim
