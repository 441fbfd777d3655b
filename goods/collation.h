// The goods table's one text collation, used by its sort in both directions: case-insensitive
// for Latin and Cyrillic, Cyrillic letters in the order of the Russian and Ukrainian alphabets
// (ґ after г, ё and є after е, і and ї after и), everything else by code point.
#pragma once

#include <cstdint>
#include <string_view>

namespace goods {

// The weight of one UTF-16 unit; letters of either case weigh the same. Texts compare like
// their sequences of weights.
uint16_t CollationWeight(char16_t c);
// The weights of all 65536 units, for loops over many texts.
const uint16_t* CollationWeights();

// Negative, 0 or positive; 0 for texts that differ only in case.
int CollateCompare(std::u16string_view a, std::u16string_view b);

// The weights of the first four units in one number: keys compare like the texts, except that
// equal keys say nothing (compare the rest then).
uint64_t CollationPrefixKey(std::u16string_view text);

}  // namespace goods
