// UTF-8 one character at a time, for the code page conversions and the program's text files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ecr {

// Decodes one UTF-8 sequence at text[i], advancing i. A malformed sequence (stray
// continuation byte, truncation, overlong form, surrogate, beyond U+10FFFF) yields
// U+FFFD and consumes one byte.
char32_t NextUtf8(std::string_view text, std::size_t& i);
// ch must be a character (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t ch);
// A surrogate pair is joined; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// False for bytes that are not UTF-8 (overlong forms and surrogates included).
bool ValidUtf8(std::string_view text);

// UTF-8 to UTF-16, refusing: false for bytes that are not UTF-8, out then unspecified. For
// values that must be what they say (a goods name, a filter's text).
bool Utf8ToUtf16(std::string_view text, std::u16string& out);
// UTF-8 to UTF-16, repairing: every byte that is no part of a well-formed sequence becomes
// U+FFFD, as NextUtf8 reads it, so a broken file still shows where it is broken.
std::u16string Utf8ToUtf16Replacing(std::string_view text);
// The length in UTF-16 units (each malformed byte one unit, as U+FFFD).
std::size_t Utf16Length(std::string_view text);

}  // namespace ecr
