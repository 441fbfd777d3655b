// The goods table's one text collation, used by its sort in both directions: case-insensitive
// for Latin and Cyrillic, Cyrillic letters in the order of the Russian and Ukrainian alphabets
// (ґ after г, є after ё, і and ї after и), everything else by code point.
#pragma once

#include <cstdint>
#include <string_view>

namespace goods {

// The primary weight of one UTF-16 unit; letters of either case weigh the same.
uint32_t CollationWeight(char16_t c);

// Negative, 0 or positive; equal for texts that differ only in case.
int CollateCompare(std::u16string_view a, std::u16string_view b);

// A 64-bit key with the weights of the first characters: keys compare like the texts, except
// that equal keys say nothing (compare the texts then).
uint64_t CollationPrefixKey(std::u16string_view text);

}  // namespace goods
