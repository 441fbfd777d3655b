// Text helpers of the goods table: UTF-8 and UTF-16, numbers to and from the table's text forms,
// and message templates with "%1".."%9".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "number_text.h"
#include "text_format.h"
#include "utf8.h"

namespace goods {

// False for bytes that are not UTF-8 (overlong forms and surrogates included); out is then
// unspecified.
using ecr::Utf8ToUtf16;
// A lone surrogate becomes U+FFFD.
using ecr::AppendUtf8;
using ecr::Utf16ToUtf8;

// Replaces "%1".."%9" by the arguments (one without its argument stays as it stands).
using texts::Format;

// Blanks and tabs at both ends removed.
inline std::string_view Trim(std::string_view text) {
    return TrimBlanks(text);
}

// A signed decimal integer that fits 64 bits: an optional sign, then digits.
inline bool ParseInt64Text(std::string_view text, int64_t& value) {
    return ParseIntText(Trim(text), value);
}
// A finite decimal number: an optional sign, digits with "." or "," as the decimal separator,
// an optional exponent ("1.5E3"). Either side of the separator may be empty, not both.
inline bool ParseDoubleText(std::string_view text, double& value) {
    return ParseFloatText(Trim(text), value);
}

// A floating field's own text form: at most 15 significant digits, no trailing zeros, the
// exponent form ("1E20", "1.5E-5") for very large and very small values.
std::string FloatToText(double value, char decimal_sep);
// The display format "#.##": rounded to two decimals, no trailing zeros, no leading "0"
// (0.5 gives ".5", 0 gives "").
std::string FormatHashHash(double value, char decimal_sep);
// Shortest text that reads back as the same double, "." as separator (the file's form).
std::string DoubleToExactText(double value);

}  // namespace goods
