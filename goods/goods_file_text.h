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
// The codec is link/utf8.h; the table counts a name's characters in UTF-16 units.
using ecr::AppendUtf8;
using ecr::NextUtf8;
using ecr::Utf16Length;
using ecr::Utf16ToUtf8;
using ecr::Utf8ToUtf16Replacing;
using ecr::ValidUtf8;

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

// "%1".."%9" replaced by the arguments (one without its argument stays as it stands).
using texts::Format;

}  // namespace goods::files
