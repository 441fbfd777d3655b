// Code page 1251 (the register's texts and the program's 8-bit files) to and from
// Unicode. Every one of the 256 bytes maps to one character and back; the byte 0x98,
// which the code page leaves unassigned, maps to the control character U+0098.
// A character the code page lacks, or a broken UTF-8 or UTF-16 sequence, becomes "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ecr {

// The character the conversions put where the code page has none.
inline constexpr char kCp1251Default = '?';

char16_t Cp1251ToUnicode(uint8_t byte);
// False when the code page has no byte for the character.
bool UnicodeToCp1251(char32_t ch, uint8_t& byte);

std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);
std::u16string Cp1251ToUtf16(std::string_view text);
std::string Utf16ToCp1251(std::u16string_view text);

}  // namespace ecr
