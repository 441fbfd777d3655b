/*
 * Turns code page 1251 bytes into UTF-8 through a 256-entry table built on first use, so each
 * character costs one lookup and one append.
 */
#include "text_fmt.h"

#include <array>

#include "cp1251.h"

namespace reports::fmt {
namespace {

struct Utf8 {
    uint8_t len;
    char bytes[3];
};

std::array<Utf8, 256> makeTable() {
    std::array<Utf8, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char16_t c = ecr::Cp1251ToUnicode(static_cast<uint8_t>(b));
        Utf8& e = t[static_cast<size_t>(b)];
        // Length 0 makes the append add nothing, which is how zero bytes inside a text disappear.
        if (b == 0) {
            e.len = 0;
        } else if (c < 0x80) {
            e.len = 1;
            e.bytes[0] = static_cast<char>(c);
        } else if (c < 0x800) {
            // Byte 0xC0 is U+0410 and becomes 0xD0 0x90.
            e.len = 2;
            e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            e.len = 3;
            e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return t;
}

const std::array<Utf8, 256>& utf8Table() {
    static const std::array<Utf8, 256> table = makeTable();
    return table;
}

}  // namespace

void cp1251Text(std::string& out, const uint8_t* p, size_t n) {
    // For a text of blanks only, begin reaches n and nothing is appended.
    size_t begin = 0;
    while (begin < n && p[begin] <= 0x20) ++begin;
    while (n > begin && p[n - 1] <= 0x20) --n;
    const auto& table = utf8Table();
    for (size_t i = begin; i < n; ++i) {
        const Utf8& e = table[p[i]];
        out.append(e.bytes, e.len);
    }
}

}  // namespace reports::fmt
