/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8. The functions that read UTF-8 step
 * through it with NextUtf8, which moves the index past one character or one bad byte, so their
 * loops always end. Malformed input becomes U+FFFD, and the strict callers compare the source
 * bytes to tell that from a genuine U+FFFD.
 */
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace ecr {

// The caller must pass i < text.size(), since the lead byte is read unchecked. A failure consumes
// one byte only, so decoding resumes at the very next byte: a final E2 82 yields U+FFFD twice.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t n = 0;
    char32_t ch = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 1, ch = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 2, ch = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 3, ch = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (text.size() - i <= n) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        ch = (ch << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past the Unicode range
    // and encoded surrogates.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return ch;
}

// Does not check ch: a surrogate would be written as three bytes that NextUtf8 rejects.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired half becomes
            // U+FFFD below.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (ch >= 0xD800 && ch <= 0xDFFF) {
            ch = 0xFFFD;
        }
        AppendUtf8(out, ch);
    }
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    AppendUtf8(out, text);
    return out;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII, eight bytes at a time: large files are mostly ASCII.
        while (text.size() - i >= 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            // A set top bit in one of the eight bytes means non-ASCII; the test holds for either
            // byte order.
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        // The ASCII run may have reached the end, where NextUtf8 must not be called.
        if (i >= text.size()) break;
        const std::size_t at = i;
        // U+FFFD itself is EF BF BD; any other U+FFFD stands for a malformed sequence.
        if (NextUtf8(text, i) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

namespace {

void AppendUtf16(std::u16string& out, char32_t ch) {
    if (ch < 0x10000) {
        out += static_cast<char16_t>(ch);
    } else {
        out += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    }
}

}  // namespace

// On failure out keeps the characters decoded before the malformed sequence.
bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t ch = NextUtf8(text, i);
        if (ch == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
        AppendUtf16(out, ch);
    }
    return true;
}

std::u16string Utf8ToUtf16Replacing(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i));
    return out;
}

// Matches the length of Utf8ToUtf16Replacing's result, with each malformed byte counted as one
// unit.
std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) n += NextUtf8(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace ecr
