/*
 * Turns doubles into display and storage texts. FloatToText and FormatHashHash write the decimal
 * separator their caller passes, and FormatHashHash hands infinities and NaN on to FloatToText.
 * DoubleToExactText stands apart and takes no separator.
 */
#include "goods_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace goods {

std::string FloatToText(double value, char decimal_sep) {
    if (value == 0) return "0";  // also -0
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string out;
    for (const char* p = buf; *p; ++p) {
        if (*p == '.') {
            out.push_back(decimal_sep);
        } else if (*p == 'e') {
            // snprintf writes a plus sign and at least two exponent digits. Both are cut down
            // here, so 1e+20 becomes 1E20 and 1.5e-05 becomes 1.5E-5.
            out.push_back('E');
            ++p;
            if (*p == '-') out.push_back('-');
            if (*p == '-' || *p == '+') ++p;
            while (*p == '0' && p[1]) ++p;
            out += p;
            break;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

std::string FormatHashHash(double value, char decimal_sep) {
    if (!std::isfinite(value)) return FloatToText(value, decimal_sep);
    const double scaled = std::round(std::fabs(value) * 100);
    std::string digits;
    if (scaled < 9e15) {
        digits = std::to_string(static_cast<long long>(scaled));
    } else {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", scaled);
        digits = buf;
    }
    // Tested before the sign is added, so -0.004 gives an empty text and not a lone minus.
    if (digits == "0") return "";
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    // Padding to three digits leaves one for the whole part: 0.05 scales to 5, is padded to 005
    // and ends as .05.
    std::string whole = digits.substr(0, digits.size() - 2);
    std::string frac = digits.substr(digits.size() - 2);
    if (whole == "0") whole.clear();
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = value < 0 ? "-" : "";
    out += whole;
    if (!frac.empty()) {
        out.push_back(decimal_sep);
        out += frac;
    }
    return out;
}

std::string DoubleToExactText(double value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // to_chars writes no terminating zero, so ptr marks the end of the text.
    return std::string(buf, ptr);
}

}  // namespace goods
