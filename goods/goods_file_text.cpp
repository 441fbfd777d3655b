#include "goods_file_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cp1251.h"
#include "utf8.h"

namespace goods::files {

std::string DecodeTextFile(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // A file that says UTF-8 but is not: what is malformed becomes U+FFFD, so the rows
        // and the grid only ever hold UTF-8.
        const std::string_view text = bytes.substr(3);
        if (ecr::ValidUtf8(text)) return std::string(text);
        std::string out;
        out.reserve(text.size() + text.size() / 2);
        for (std::size_t i = 0; i < text.size();) ecr::AppendUtf8(out, ecr::NextUtf8(text, i));
        return out;
    }
    const bool le = bytes.substr(0, 2) == "\xFF\xFE";
    if (le || bytes.substr(0, 2) == "\xFE\xFF") {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // An odd last byte cannot be a character: it is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
        }
        return Utf16ToUtf8(units);
    }
    return ecr::Cp1251ToUtf8(bytes);
}

// The lines are views into text, which must outlive them. Empty lines inside the text are kept, so
// a line's index still tells its number in the file.
std::vector<std::string_view> SplitTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string FloatText(double value, char decimal_sep) {
    if (!std::isfinite(value)) return "";
    // Also catches negative zero, which would otherwise come out as "-0".
    if (value == 0) return "0";
    // Fifteen significant digits: d.dddddddddddddde±x.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool neg = sci.front() == '-';
    if (neg) sci.remove_prefix(1);
    const std::size_t epos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, epos))
        if (c != '.') digits += c;
    const int exp = std::atoi(std::string(sci.substr(epos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = neg ? "-" : "";
    // Fifteen digits are the most written out plainly: 1E14 gives "100000000000000", 1E15 stays
    // "1E15". At the small end 0.0001 is plain and 0.00001 is "1E-5".
    if (exp < -4 || exp >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimal_sep;
            out += digits.substr(1);
        }
        out += 'E';
        if (exp < 0) out += '-';
        out += std::to_string(std::abs(exp));
    } else if (exp < 0) {
        out += '0';
        out += decimal_sep;
        // For 0.05 the exponent is -2 and the digits are "5", so one zero goes in after the
        // separator.
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    } else {
        // 1234.5 has digits "12345" and exponent 3, so four go before the separator; 1500 has only
        // "15" and is padded with two zeros.
        const auto int_len = static_cast<std::size_t>(exp) + 1;
        if (digits.size() <= int_len) {
            out += digits;
            out.append(int_len - digits.size(), '0');
        } else {
            out += digits.substr(0, int_len);
            out += decimal_sep;
            out += digits.substr(int_len);
        }
    }
    return out;
}

double RoundTo15(double value) {
    if (!std::isfinite(value) || value == 0) return value;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    // Starts as value because from_chars leaves it alone when the rounded text is out of range, as
    // happens with the largest double.
    double out = value;
    std::from_chars(buf, r.ptr, out);
    return out;
}

char32_t FoldCase(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z') return ch + 32;
    if (ch >= 0x0410 && ch <= 0x042F) return ch + 32;  // А..Я
    if (ch >= 0x0400 && ch <= 0x040F) return ch + 80;  // Ѐ..Џ (Ё, Є, І, Ї, Ў ...)
    if (ch == 0x0490) return 0x0491;                   // Ґ
    // U+00D7 is the multiplication sign, which sits among the letters and has no lower case.
    if (ch >= 0x00C0 && ch <= 0x00DE && ch != 0x00D7) return ch + 32;  // Latin-1 letters
    return ch;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (FoldCase(NextUtf8(a, i)) != FoldCase(NextUtf8(b, j))) return false;
    return i == a.size() && j == b.size();
}

}  // namespace goods::files
