// Conversions between command parameters (text), the register's little-endian binary
// fields and reply fields (text). Stateless. Money is an integer count of hundredths,
// quantities of thousandths, rates of hundredths; dates and times are the register's
// packed 16-bit forms. Texts are 8-bit code page 1251 unless a function converts
// between code pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ecr {

// --- binary fields (raw bytes in a std::string, low byte first) ---

std::string WordToBin(uint16_t value);
std::string WordToBin2(uint16_t value);
std::string IntToBin(int32_t value);
// The low 5 bytes of value (a negative value goes out as 40-bit two's complement). Only
// values from kInt40Min to kInt40Max come back with their own sign.
inline constexpr int64_t kInt40Min = -(int64_t{1} << 39);
inline constexpr int64_t kInt40Max = (int64_t{1} << 39) - 1;
std::string Int40ToBin(int64_t value);
std::string Int64ToBin(int64_t value);

// The readers take the first 2, 4 or 8 bytes of bytes; missing bytes read as zero, so
// a short buffer is never read past its end.
uint16_t LeToWord(std::string_view bytes);
uint16_t LeToWord(const uint8_t* bytes, size_t size);
int32_t LeToInt32(std::string_view bytes);
int32_t LeToInt32(const uint8_t* bytes, size_t size);
int64_t BinToInt64(std::string_view bytes);
int64_t BinToInt64(const uint8_t* bytes, size_t size);

// --- parameter parsers: true and the value, or false (the caller reports 302) ---
// Integers are signed decimal texts (an optional sign, then digits; no blanks).

bool ParseInt(std::string_view text, int32_t& value);
// Up to 255; a negative integer is kept as its low 8 bits.
bool ParseByte(std::string_view text, uint8_t& value);
// Up to 65535; a negative integer is kept as its low 16 bits.
bool ParseWord(std::string_view text, uint16_t& value);
// Up to 32767; an integer below -32768 is kept as its low 16 bits.
bool ParseSmall(std::string_view text, int16_t& value);
// Any 64-bit integer; an empty text counts as 0.
bool ParseInt64(std::string_view text, int64_t& value);
// A goods code below 1000000; an empty text counts as 0.
bool ParseCode(std::string_view text, int32_t& value);
// Departments 1..64, stored as 0..63.
bool ParseDept(std::string_view text, uint8_t& value);

// Decimal texts ("12.5", "12,50", "-3", ".5"): the first "." or "," is the decimal
// separator. The value in hundredths (thousandths for quantities) must be whole, not
// above the upper bound, and must fit the result.
bool ParsePrice(std::string_view text, int32_t& value);  // up to 99999999
bool ParseRate(std::string_view text, int16_t& value);   // up to 9999
bool ParseSum(std::string_view text, int64_t& value);    // up to 1099511627775 (40 bits)
bool ParseQty(std::string_view text, int32_t& value);    // up to 2147483647; "" is 0

// --- numbers to text ---

std::string SumToStr(int64_t hundredths);   // "12.50", "-0.05"
std::string QtyToStr(int64_t thousandths);  // "1.500"
// Decimal digits left-padded with "0" to width; a wider value keeps all its digits.
std::string IntToStrZ(uint32_t value, int width);
std::string PadZeroLeft(std::string_view text, int width);

// Every from in s becomes to, left to right, in one pass (a replaced part is not searched
// again); an empty from changes nothing.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to);

// --- packed date and time ---

// dd<sep>mm<sep>yyyy of (day-1) + 31*(month-1) + 372*(year-2000).
std::string PackDateToStr(uint16_t packed, char date_sep = '.');
// hh<sep>mm<sep>ss of packed*2 seconds; the hours are not limited to 23.
std::string PackTimeToStr(uint16_t packed, char time_sep = ':');

// Day, month and four-digit year joined by the separator. False (and 0) when the text
// has not three integer parts, the date is not a calendar date from 01.01.2000, or it
// does not fit 16 bits.
bool StrToPackDate(std::string_view text, uint16_t& packed, char date_sep = '.');
// Hours, minutes and seconds joined by the separator, as (h*3600 + m*60 + s) div 2.
// False (and 0) when the text has not three integer parts or a part is out of its range
// (hours 0..23, minutes and seconds 0..59).
bool StrToPackTime(std::string_view text, uint16_t& packed, char time_sep = ':');
// The same as decimal text; "0" when the checked form fails. "0" is also midnight, so
// a caller that must tell the two apart uses the checked form.
std::string StrToPackTime(std::string_view text, char time_sep = ':');

// --- fixed byte fields; the text's bytes are copied unchanged ---
// The forms that refuse an empty text return false; the caller then sets 306.

// Exactly n bytes: the text cut to n, zero-filled.
bool FixField(size_t n, std::string_view text, std::string& field);
// The text cut to n bytes, not filled, and the number of bytes used.
bool FixFieldW(size_t n, std::string_view text, std::string& field, size_t& used);
// As FixFieldW, but an empty text gives one zero byte (used 1) and true.
bool FixFieldDef(size_t n, std::string_view text, std::string& field, size_t& used);
// Exactly 48 (16) bytes, cut and zero-filled; an empty text becomes a single blank.
std::string StrToName48(std::string_view text);
std::string StrToField16(std::string_view text);

// --- texts ---

// Leading and trailing blanks and control characters (codes up to 32) removed, every
// inner run of them replaced by one blank.
std::string NormSpaces(std::string_view text);

using TSepArr = std::vector<std::u16string>;
// Rec[0] holds the number of fields as decimal text, the fields follow from Rec[1];
// Max is the number of fields.
struct TSepRec {
    TSepArr Rec;
    int32_t Max = 0;
};
// Splits at sep outside double quotes; the quotes stay in the fields. An empty text
// gives one empty field.
TSepRec SplitSep(std::u16string_view text, char16_t sep);

}  // namespace ecr
