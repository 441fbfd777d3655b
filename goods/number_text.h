// Text forms of the goods files and the goods table that do not depend on the locale. Both
// libraries use them, so they stand here inline.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace goods {

// Blanks and tabs at both ends removed.
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// An optional sign and decimal digits, within 64 bits.
inline bool ParseIntText(std::string_view text, int64_t& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// A finite decimal number: an optional sign, digits with "." or "," as the decimal separator
// (either side may be empty, not both), an optional exponent ("1.5E3").
inline bool ParseFloatText(std::string_view text, double& value) {
    // Rebuilt with "." so the conversion never depends on the locale.
    std::string s;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') s += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') s += text[i++], ++digits;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        s += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') s += text[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
        std::size_t exp_digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') s += text[i++], ++exp_digits;
        if (exp_digits == 0) return false;
    }
    if (i != text.size()) return false;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace goods
