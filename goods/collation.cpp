#include "collation.h"

#include <algorithm>
#include <array>

namespace goods {
namespace {

// Lower-case letters of the two alphabets, in alphabetical order.
constexpr char16_t kAlphabet[] = u"абвгґдеёєжзиіїйклмнопрстуфхцчшщъыьэюя";
constexpr size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
static_assert(kAlphabetSize == 37);

constexpr char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 32);
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 80);
    if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
        (c >= 0x04D0 && c <= 0x04FF))
        return static_cast<char16_t>(c | 1);
    if (c >= 0x04C1 && c <= 0x04CE && (c & 1)) return static_cast<char16_t>(c + 1);
    return c;
}

// The Cyrillic block U+0400..U+04FF gets weights inside the same block: its folded letters are
// ranked with the alphabet's letters in alphabetical order just after "а"'s code and the others
// by code point, so weights outside the block keep their code points.
struct CyrillicWeights {
    std::array<uint16_t, 0x100> weight{};
    constexpr CyrillicWeights() {
        // A wide order key per unit: the alphabet's letters squeezed in after U+0430.
        std::array<uint32_t, 0x100> wide{};
        for (uint32_t i = 0; i < 0x100; ++i)
            wide[i] = (FoldCase(static_cast<char16_t>(0x0400 + i)) << 6);
        for (uint32_t i = 0; i < 0x100; ++i)
            for (size_t k = 0; k < kAlphabetSize; ++k)
                if (FoldCase(static_cast<char16_t>(0x0400 + i)) == kAlphabet[k])
                    wide[i] = (uint32_t{0x0430} << 6) + static_cast<uint32_t>(k);
        // Dense ranks of the wide keys, from U+0400 on.
        std::array<uint32_t, 0x100> sorted = wide;
        std::sort(sorted.begin(), sorted.end());
        for (uint32_t i = 0; i < 0x100; ++i) {
            uint16_t rank = 0;
            for (uint32_t j = 1; j < 0x100 && sorted[j] <= wide[i]; ++j)
                if (sorted[j] != sorted[j - 1]) ++rank;
            weight[i] = static_cast<uint16_t>(0x0400 + rank);
        }
    }
};
constexpr CyrillicWeights kCyrillic;

}  // namespace

namespace {

uint16_t ComputeWeight(char16_t c) {
    if (c >= 0x0400 && c <= 0x04FF) return kCyrillic.weight[c - 0x0400];
    return FoldCase(c);
}

// Every unit's weight, looked up: sorting asks for millions of them.
const std::array<uint16_t, 0x10000>& WeightTable() {
    static const auto table = [] {
        std::array<uint16_t, 0x10000> t{};
        for (uint32_t c = 0; c < 0x10000; ++c) t[c] = ComputeWeight(static_cast<char16_t>(c));
        return t;
    }();
    return table;
}

}  // namespace

uint16_t CollationWeight(char16_t c) {
    return WeightTable()[c];
}

const uint16_t* CollationWeights() {
    return WeightTable().data();
}

int CollateCompare(std::u16string_view a, std::u16string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const uint16_t wa = CollationWeight(a[i]), wb = CollationWeight(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

uint64_t CollationPrefixKey(std::u16string_view text) {
    uint64_t key = 0;
    for (size_t i = 0; i < 4; ++i)
        key = (key << 16) | (i < text.size() ? CollationWeight(text[i]) : 0);
    return key;
}

}  // namespace goods
