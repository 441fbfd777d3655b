#include "collation.h"

#include <array>

namespace goods {
namespace {

// Lower-case letters of the two alphabets, in alphabetical order.
constexpr char16_t kAlphabet[] = u"абвгґдеёєжзиіїйклмнопрстуфхцчшщъыьэюя";
constexpr size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
static_assert(kAlphabetSize == 37);

// Weights use 22 bits: a code unit shifted by 6, the alphabet's letters packed into the slots
// just above "а" (37 slots below the next code unit's weight).
constexpr uint32_t kShift = 6;

char16_t FoldCase(char16_t c) {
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

struct CyrillicTable {
    std::array<uint32_t, 0x100> weight{};  // for U+0400..U+04FF after folding
    constexpr CyrillicTable() {
        for (uint32_t i = 0; i < 0x100; ++i) weight[i] = (0x0400 + i) << kShift;
        for (size_t k = 0; k < kAlphabetSize; ++k)
            weight[kAlphabet[k] - 0x0400] = (uint32_t{0x0430} << kShift) + static_cast<uint32_t>(k);
    }
};
constexpr CyrillicTable kCyrillic;

}  // namespace

uint32_t CollationWeight(char16_t c) {
    c = FoldCase(c);
    if (c >= 0x0400 && c <= 0x04FF) return kCyrillic.weight[c - 0x0400];
    return uint32_t{c} << kShift;
}

int CollateCompare(std::u16string_view a, std::u16string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const uint32_t wa = CollationWeight(a[i]), wb = CollationWeight(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

uint64_t CollationPrefixKey(std::u16string_view text) {
    // Weight + 1 so that a shorter text ("ab") sorts before a longer one ("ab" + anything).
    uint64_t key = 0;
    int bits = 64;
    for (size_t i = 0; i < text.size() && bits > 0; ++i) {
        const uint64_t w = CollationWeight(text[i]) + 1;  // fits 22 bits
        if (bits >= 22) {
            bits -= 22;
            key |= w << bits;
        } else {
            key |= w >> (22 - bits);
            bits = 0;
        }
    }
    return key;
}

}  // namespace goods
