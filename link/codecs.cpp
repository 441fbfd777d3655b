#include "codecs.h"

#include <charconv>
#include <limits>

#include "cp1251.h"

namespace ecr {
namespace {

// Emits the low count bytes of value, lowest first: 0x1234 with count 2 gives 34 12. The count
// must not exceed 8, because a shift by 64 bits or more is undefined.
std::string LeBytes(uint64_t value, int count) {
    std::string out(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// Inverse of LeBytes: bytes 34 12 give 0x1234. The loop stops at whichever of count and size is
// smaller, so absent high bytes stay zero; count must be at most 8 to keep the shift valid.
uint64_t LeValue(const uint8_t* bytes, size_t size, size_t count) {
    uint64_t v = 0;
    for (size_t i = 0; i < count && i < size; ++i) v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return v;
}

const uint8_t* AsBytes(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A signed decimal integer: an optional sign, then digits only.
template <typename T>
bool ParseDecimal(std::string_view text, T& value) {
    // std::from_chars takes a minus but not a plus, so the plus is removed here. A second sign has
    // to be refused at once, or "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "12a" is caught only by comparing
    // end with the end of the text. A number too large for T arrives as an error code.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

// A decimal text as a whole count of 10^-decimals units, exactly (no floating point).
// Accepts an optional sign, digits, and at most one separator ("." or ","); the digits
// beyond the scale must be zeros. The result must lie in [lo, hi].
bool ParseScaled(std::string_view text, int decimals, int64_t lo, int64_t hi, int64_t& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    bool any_digit = false;
    bool separator = false;
    // With decimals 2, "12.5" gathers magnitude 125 and fraction 1, and the scaling loop below
    // makes it 1250. "1.230" gives 123, while "1.234" is refused at its third fraction digit.
    int fraction = 0;  // fraction digits taken into the value
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (separator) return false;
            separator = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        any_digit = true;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (separator && fraction == decimals) {
            if (digit != 0) return false;  // not a whole number of units
            continue;
        }
        if (separator) ++fraction;
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, digit, &magnitude)) {
            return false;
        }
    }
    // Refuses a text with no digits, such as "", "-" or "."; both ".5" and "5." pass.
    if (!any_digit) return false;
    for (; fraction < decimals; ++fraction) {
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude)) return false;
    }
    // Range check on the magnitude first, so that the signed value cannot overflow.
    if (negative) {
        // Computes the size of lo without negating lo itself, which would overflow for the
        // smallest int64. For lo = -32768 it is 32767 + 1 = 32768.
        if (magnitude > static_cast<uint64_t>(-(lo + 1)) + 1) return false;
        // Subtracting 1 before the cast and again after the negation lets a magnitude of 2^63
        // reach the smallest int64 without overflow. Zero is split off because magnitude - 1 would
        // wrap.
        value = magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    } else {
        if (magnitude > static_cast<uint64_t>(hi)) return false;
        value = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Writes value / 10^decimals using integers only. The remainder is passed on as 32 bits, so
// decimals must not exceed 9.
std::string FormatFixed(int64_t value, int decimals) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The sign comes from value and not from the quotient, since -5 with two decimals has quotient
    // 0 and must still give "-0.05".
    std::string out = value < 0 ? "-" : "";
    out += std::to_string(magnitude / scale);
    out += '.';
    // Padding keeps the zeros after the point: a remainder of 5 with two decimals becomes "05".
    out += IntToStrZ(static_cast<uint32_t>(magnitude % scale), decimals);
    return out;
}

std::string TwoDigits(uint32_t v) {
    return IntToStrZ(v, 2);
}

// Splits text at sep into exactly three integers.
bool ThreeInts(std::string_view text, char sep, int32_t (&parts)[3]) {
    for (int i = 0; i < 3; ++i) {
        const size_t pos = text.find(sep);
        const bool last = i == 2;
        if (last != (pos == std::string_view::npos)) return false;
        if (!ParseDecimal(text.substr(0, pos), parts[i])) return false;
        if (!last) text.remove_prefix(pos + 1);
    }
    return true;
}

bool IsLeapYear(int32_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must already be checked to lie in 1..12, as it indexes the table directly.
int32_t DaysInMonth(int32_t y, int32_t m) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// substr limits the cut to the text's length, and resize then adds the missing zero bytes. The
// result is true in every case so that FixField can return it directly.
bool ZeroFilled(size_t n, std::string_view text, std::string& field) {
    field.assign(text.substr(0, n));
    field.resize(n, '\0');
    return true;
}

bool IsBlankOrControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative; without the cast, Cyrillic letters
    // would count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

// --- binary fields ---

std::string WordToBin(uint16_t value) {
    return LeBytes(value, 2);
}
std::string WordToBin2(uint16_t value) {
    return WordToBin(value);
}
std::string IntToBin(int32_t value) {
    return LeBytes(static_cast<uint32_t>(value), 4);
}
std::string Int40ToBin(int64_t value) {
    return LeBytes(static_cast<uint64_t>(value), 5);
}
std::string Int64ToBin(int64_t value) {
    return LeBytes(static_cast<uint64_t>(value), 8);
}

uint16_t LeToWord(const uint8_t* bytes, size_t size) {
    return static_cast<uint16_t>(LeValue(bytes, size, 2));
}
uint16_t LeToWord(std::string_view bytes) {
    return LeToWord(AsBytes(bytes), bytes.size());
}

int32_t LeToInt32(const uint8_t* bytes, size_t size) {
    return static_cast<int32_t>(static_cast<uint32_t>(LeValue(bytes, size, 4)));
}
int32_t LeToInt32(std::string_view bytes) {
    return LeToInt32(AsBytes(bytes), bytes.size());
}

// Fewer than 8 bytes are not sign-extended: five FF bytes read as 1099511627775, not -1.
int64_t BinToInt64(const uint8_t* bytes, size_t size) {
    return static_cast<int64_t>(LeValue(bytes, size, 8));
}
int64_t BinToInt64(std::string_view bytes) {
    return BinToInt64(AsBytes(bytes), bytes.size());
}

// --- parameter parsers ---

bool ParseInt(std::string_view text, int32_t& value) {
    return ParseDecimal(text, value);
}

// Parses into a local first, because ParseInt stores its result before the range is known; the
// other narrowing parsers do the same. Only the upper end is tested, so "-1" is stored as 255.
bool ParseByte(std::string_view text, uint8_t& value) {
    int32_t v = 0;
    if (!ParseInt(text, v) || v > 255) return false;
    value = static_cast<uint8_t>(v);
    return true;
}

bool ParseWord(std::string_view text, uint16_t& value) {
    int32_t v = 0;
    if (!ParseInt(text, v) || v > 65535) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool ParseSmall(std::string_view text, int16_t& value) {
    int32_t v = 0;
    if (!ParseInt(text, v) || v > 32767) return false;
    value = static_cast<int16_t>(v);
    return true;
}

bool ParseInt64(std::string_view text, int64_t& value) {
    if (text.empty()) {
        value = 0;
        return true;
    }
    return ParseDecimal(text, value);
}

bool ParseCode(std::string_view text, int32_t& value) {
    if (text.empty()) {
        value = 0;
        return true;
    }
    int32_t v = 0;
    if (!ParseInt(text, v) || v >= 1000000) return false;
    value = v;
    return true;
}

bool ParseDept(std::string_view text, uint8_t& value) {
    int32_t v = 0;
    if (!ParseInt(text, v) || v < 1 || v > 64) return false;
    value = static_cast<uint8_t>(v - 1);
    return true;
}

bool ParsePrice(std::string_view text, int32_t& value) {
    int64_t v = 0;
    // The bounds are in hundredths: "999999.99" is the highest price accepted, while negative
    // prices may go down to the int32 limit. The range check inside ParseScaled makes the
    // narrowing below lossless.
    if (!ParseScaled(text, 2, std::numeric_limits<int32_t>::min(), 99999999, v)) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseRate(std::string_view text, int16_t& value) {
    int64_t v = 0;
    if (!ParseScaled(text, 2, std::numeric_limits<int16_t>::min(), 9999, v)) return false;
    value = static_cast<int16_t>(v);
    return true;
}

bool ParseSum(std::string_view text, int64_t& value) {
    // The upper bound is 2^40 - 1, the largest unsigned value that five bytes hold.
    return ParseScaled(text, 2, std::numeric_limits<int64_t>::min(), 1099511627775, value);
}

bool ParseQty(std::string_view text, int32_t& value) {
    if (text.empty()) {
        value = 0;
        return true;
    }
    int64_t v = 0;
    if (!ParseScaled(text, 3, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(), v)) {
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// --- numbers to text ---

std::string SumToStr(int64_t hundredths) {
    return FormatFixed(hundredths, 2);
}
std::string QtyToStr(int64_t thousandths) {
    return FormatFixed(thousandths, 3);
}

std::string IntToStrZ(uint32_t value, int width) {
    std::string digits = std::to_string(value);
    // width is tested for being positive before the cast, since a negative one would turn into a
    // huge size_t.
    if (width > 0 && digits.size() < static_cast<size_t>(width)) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    }
    return digits;
}

// Zeros go in front of whatever the text holds, a sign included: "-5" to width 4 gives "00-5".
std::string PadZeroLeft(std::string_view text, int width) {
    std::string out(text);
    if (width > 0 && out.size() < static_cast<size_t>(width)) {
        out.insert(0, static_cast<size_t>(width) - out.size(), '0');
    }
    return out;
}

// --- packed date and time ---

std::string PackDateToStr(uint16_t packed, char date_sep) {
    // Each month takes 31 slots and each year 12 * 31 = 372. For 9004 the day is 14 + 1 = 15, the
    // month 290 % 12 + 1 = 3 and the year 2000 + 24, giving 15.03.2024. No calendar check is made,
    // so 61 prints as 31.02.2000.
    const uint32_t day = packed % 31 + 1;
    const uint32_t month = packed / 31 % 12 + 1;
    const uint32_t year = 2000 + packed / 372u;  // 2000..2176
    return TwoDigits(day) + date_sep + TwoDigits(month) + date_sep + IntToStrZ(year, 4);
}

std::string PackTimeToStr(uint16_t packed, char time_sep) {
    // The largest input, 65535, is 131070 seconds and prints as 36:24:30.
    const uint32_t seconds = packed * 2u;
    return TwoDigits(seconds / 3600) + time_sep + TwoDigits(seconds / 60 % 60) + time_sep +
           TwoDigits(seconds % 60);
}

bool StrToPackDate(std::string_view text, uint16_t& packed, char date_sep) {
    packed = 0;
    int32_t p[3] = {};
    if (!ThreeInts(text, date_sep, p)) return false;
    const int32_t day = p[0], month = p[1], year = p[2];
    // The month is tested before DaysInMonth is called, which keeps its table index in range. The
    // year limit keeps the sum below well inside int32.
    if (year < 2000 || year > 2200 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return false;
    }
    const int32_t v = (day - 1) + 31 * (month - 1) + 372 * (year - 2000);
    // Years up to 2200 pass the test above but not all of them fit 16 bits: the last date that
    // does is 02.03.2176, packed as 65535.
    if (v > 65535) return false;
    packed = static_cast<uint16_t>(v);
    return true;
}

bool StrToPackTime(std::string_view text, uint16_t& packed, char time_sep) {
    packed = 0;
    int32_t p[3] = {};
    if (!ThreeInts(text, time_sep, p)) return false;
    const int32_t h = p[0], m = p[1], s = p[2];
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    // Halving drops an odd second: 23:59:59 is stored as 43199 and prints as 23:59:58.
    packed = static_cast<uint16_t>((h * 3600 + m * 60 + s) / 2);
    return true;
}

std::string StrToPackTime(std::string_view text, char time_sep) {
    uint16_t packed = 0;
    return StrToPackTime(text, packed, time_sep) ? std::to_string(packed) : "0";
}

// --- fixed byte fields ---

bool FixField(size_t n, std::string_view text, std::string& field) {
    if (text.empty()) return false;
    return ZeroFilled(n, text, field);
}

bool FixFieldW(size_t n, std::string_view text, std::string& field, size_t& used) {
    if (text.empty()) return false;
    field.assign(text.substr(0, n));
    used = field.size();
    return true;
}

// The empty case is handled before FixFieldW, which would refuse it. The single zero byte is
// written whatever n is.
bool FixFieldDef(size_t n, std::string_view text, std::string& field, size_t& used) {
    if (text.empty()) {
        field.assign(1, '\0');
        used = 1;
        return true;
    }
    return FixFieldW(n, text, field, used);
}

std::string StrToName48(std::string_view text) {
    std::string field;
    // An empty text yields one blank followed by 47 zero bytes, not a field of zeros alone.
    ZeroFilled(48, text.empty() ? std::string_view(" ") : text, field);
    return field;
}

std::string StrToField16(std::string_view text) {
    std::string field;
    ZeroFilled(16, text.empty() ? std::string_view(" ") : text, field);
    return field;
}

// --- texts ---

std::string NormSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool gap = false;
    for (char c : text) {
        if (IsBlankOrControl(c)) {
            gap = true;
            continue;
        }
        // A gap is written only when a visible character follows, which drops trailing blanks; the
        // test on out drops leading ones.
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

// With ";" as separator, the text a;"b;c" gives Rec = {"2", a, "b;c"} and Max 2, the quotes around
// b;c being kept. An unclosed quote hides every later separator.
TSepRec SplitSep(std::u16string_view text, char16_t sep) {
    TSepRec rec;
    rec.Rec.emplace_back();  // the count, filled in below
    std::u16string field;
    bool quoted = false;
    for (char16_t c : text) {
        if (c == u'"') quoted = !quoted;
        if (c == sep && !quoted) {
            rec.Rec.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // field is collected.
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it and is added here without a condition, so a text
    // ending in sep yields a final empty field.
    rec.Rec.push_back(std::move(field));
    // The count slot in Rec[0] is not a field, hence the minus one.
    rec.Max = static_cast<int32_t>(rec.Rec.size() - 1);
    const std::string count = std::to_string(rec.Max);
    // The count is made of ASCII digits, so widening each char gives the right UTF-16 unit.
    rec.Rec[0].assign(count.begin(), count.end());
    return rec;
}

// In one pass: replacing in place would move the rest of the line once per hit (a long line
// of "#" took seconds).
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t pos = s.find(from);
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    size_t done = 0;
    for (; pos != std::string::npos; pos = s.find(from, done)) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
    }
    out.append(s, done, std::string::npos);
    s = std::move(out);
}

}  // namespace ecr
