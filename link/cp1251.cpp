#include "cp1251.h"

#include <array>

#include "utf8.h"

namespace ecr {
namespace {

// Bytes 0x80..0xFF; the bytes below 0x80 are ASCII.
constexpr char16_t kHigh[128] = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    // 0x90 (0x98 is unassigned in the code page: kept as U+0098 so it survives a round trip)
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    // 0xC0..0xFF: А..я in alphabetical order
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  //
};

char ToByte(char32_t ch) {
    uint8_t b = 0;
    return UnicodeToCp1251(ch, b) ? static_cast<char>(b) : kCp1251Default;
}

}  // namespace

char16_t Cp1251ToUnicode(uint8_t byte) {
    return byte < 0x80 ? byte : kHigh[byte - 0x80];
}

bool UnicodeToCp1251(char32_t ch, uint8_t& byte) {
    if (ch < 0x80) {
        byte = static_cast<uint8_t>(ch);
        return true;
    }
    if (ch >= 0x0410 && ch <= 0x044F) {  // the bulk of the alphabet, in order
        byte = static_cast<uint8_t>(0xC0 + (ch - 0x0410));
        return true;
    }
    for (size_t k = 0; k < 0x40; ++k) {
        if (kHigh[k] == ch) {
            byte = static_cast<uint8_t>(0x80 + k);
            return true;
        }
    }
    return false;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, Cp1251ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += ToByte(NextUtf8(text, i));
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += Cp1251ToUnicode(static_cast<uint8_t>(c));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;  // a pair is one character, and none of them is in the code page
            out += kCp1251Default;
        } else {
            out += ToByte(u);  // a lone surrogate is no character either: "?"
        }
    }
    return out;
}

}  // namespace ecr
