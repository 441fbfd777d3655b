// Fast appenders for the renderers: the same texts as the link's codecs (SumToStr,
// QtyToStr, PackDateToStr, PackTimeToStr, IntToStrZ), written straight into a buffer.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace reports::fmt {

inline void dec(std::string& out, uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

inline void dec(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

inline void dec(std::string& out, int32_t v) {
    dec(out, static_cast<int64_t>(v));
}
inline void dec(std::string& out, uint32_t v) {
    dec(out, static_cast<uint64_t>(v));
}

// At least two digits.
inline void two(std::string& out, uint32_t v) {
    if (v < 10) out.push_back('0');
    dec(out, v);
}

// Money (2 decimals) and quantities (3): a sign, the whole part, ".", the fraction.
inline void fixed(std::string& out, int64_t value, int decimals) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const uint64_t scale = decimals == 3 ? 1000 : 100;
    if (value < 0) out.push_back('-');
    dec(out, magnitude / scale);
    out.push_back('.');
    uint64_t frac = magnitude % scale;
    char digits[3];
    for (int i = decimals - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    out.append(digits, static_cast<size_t>(decimals));
}

inline void sum(std::string& out, int64_t hundredths) {
    fixed(out, hundredths, 2);
}
inline void qty(std::string& out, int64_t thousandths) {
    fixed(out, thousandths, 3);
}

// Capital hexadecimal digits without leading zeros.
inline void hex(std::string& out, uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (v >= 16) out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
}

inline void packDate(std::string& out, uint16_t packed, char sep) {
    two(out, packed % 31u + 1);
    out.push_back(sep);
    two(out, packed / 31u % 12 + 1);
    out.push_back(sep);
    dec(out, 2000u + packed / 372u);
}

inline void packTime(std::string& out, uint16_t packed, char sep) {
    const uint32_t seconds = packed * 2u;
    two(out, seconds / 3600);
    out.push_back(sep);
    two(out, seconds / 60 % 60);
    out.push_back(sep);
    two(out, seconds % 60);
}

// Little-endian fields; the caller has checked the size.
inline uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t i32(const uint8_t* p) {
    return static_cast<int32_t>(u32(p));
}
inline int64_t i64(const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(u32(p)) | static_cast<uint64_t>(u32(p + 4))
                                                                    << 32);
}
// Five bytes, unsigned.
inline int64_t u40(const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(u32(p)) | static_cast<uint64_t>(p[4]) << 32);
}

// Register text (code page 1251) as window text: blanks and control bytes trimmed at both
// ends, zero bytes inside dropped.
void cp1251Text(std::string& out, const uint8_t* p, size_t n);

}  // namespace reports::fmt
