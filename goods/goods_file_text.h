// Text helpers of the goods files: UTF-8 and UTF-16, the 8-bit text files with their optional
// signature, numbers in a form that does not depend on the locale, names compared without
// regard to case, and message templates.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "number_text.h"
#include "text_format.h"
#include "utf8.h"

namespace goods::files {

// --- UTF-8 and UTF-16 ---
using ecr::ValidUtf8;
// Decodes one character at text[i] and moves i past it; a malformed sequence gives U+FFFD and
// moves one byte.
inline char32_t NextChar(std::string_view text, std::size_t& i) {
    return ecr::NextUtf8(text, i);
}
using ecr::AppendUtf8;
std::u16string Utf8ToUtf16(std::string_view text);
// A lone surrogate becomes U+FFFD.
using ecr::Utf16ToUtf8;
// The length in UTF-16 units, the unit the table counts a name's characters in.
std::size_t Utf16Length(std::string_view utf8);

// --- 8-bit text files ---
// A text file as the program loads one: UTF-8 after the signature EF BB BF, UTF-16 after
// FF FE (little-endian) or FE FF (big-endian), otherwise 8-bit text in code page 1251.
// The result is UTF-8, signature removed.
std::string DecodeTextFile(std::string_view bytes);
// Lines ended by CR LF, CR or LF; a break at the very end gives no empty last line.
std::vector<std::string_view> SplitTextLines(std::string_view text);
// Blanks and tabs at both ends removed.
using goods::TrimBlanks;

// --- numbers ---
// An optional sign and decimal digits, within 64 bits.
using goods::ParseIntText;
// A finite decimal number: an optional sign, digits with "." or "," as the decimal separator
// (either side may be empty, not both), an optional exponent ("1.5E3").
using goods::ParseFloatText;
// A floating value's text form: at most 15 significant digits, no trailing zeros, the exponent
// form ("1E20", "1.5E-5") for very large and very small values. Never depends on the locale.
std::string FloatText(double value, char decimal_sep = '.');
// The value rounded to 15 significant digits: a spreadsheet's number read back as the value it
// was written from (spreadsheet writers keep 16 or 17 digits).
double RoundTo15(double value);

// --- case ---
// Simple case folding of Latin and Cyrillic letters (Ukrainian ones included).
char32_t FoldCase(char32_t ch);
bool EqualNoCase(std::string_view a, std::string_view b);

// "%1".."%9" replaced by the arguments (a missing one by nothing).
using texts::Format;

}  // namespace goods::files
