/*
 * Converts lines of text to the bytes of a page file and back, with UTF-8 in memory. Writing goes
 * through UTF-16, neutralises line breaks inside a line, and puts out the low byte first after the
 * signature. Reading picks the encoding from the first bytes, brings the text to UTF-8 and only
 * then splits it, so line ends are handled alike for every encoding. Malformed UTF-8 or UTF-16
 * never stops a conversion; it yields replacement characters.
 */
#include "page_file.h"

#include "cp1251.h"

namespace profiles {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point; both conversions replace lone surrogates before they get here.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text at i (advanced past it).
char32_t nextUtf8(std::string_view s, size_t& i) {
    // i moves past the first byte in every case, so the callers' loops always progress.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 80 hex, and becomes U+FFFD.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded by itself next: E2 41 gives U+FFFD
        // and then "A", and a line end after a cut sequence survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Surrogate values are refused too, as they are not characters and would form false pairs in
    // UTF-16.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

// Empty lines count, because positions carry the meaning: "a", CR LF, CR LF, "b" gives "a", "" and
// "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has started and not ended
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            line.clear();
            open = false;
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t c = nextUtf8(text, i);
        if (c >= 0x10000) {
            // Splits the 20 bits left after subtracting 10000 hex: U+1F600 leaves F600, whose
            // upper ten bits are 3D and lower ten 200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one is joined, and both units are
        // consumed. Any other surrogate is replaced alone, and the unit after it is read normally.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string EncodePageFile(const std::vector<std::string>& lines) {
    std::u16string text;
    for (const std::string& line : lines) {
        // Done unit by unit, so a CR LF inside a value becomes two blanks.
        for (char16_t c : Utf8ToUtf16(line)) text += (c == u'\r' || c == u'\n') ? u' ' : c;
        text += u"\r\n";
    }
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::vector<std::string> DecodePageFile(std::string_view bytes) {
    auto utf16 = [&](bool little) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        // Starts after the signature; an odd last byte is half a unit and is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            text += static_cast<char16_t>(lo | (hi << 8));
        }
        return Utf16ToUtf8(text);
    };
    // The signatures must be tested before the fallback, since code page 1251 has no mark of its
    // own and would take these bytes as letters.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return splitLines(utf16(true));
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return splitLines(utf16(false));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // Through UTF-16 and back, so a broken sequence reads as U+FFFD like the others.
        return splitLines(Utf16ToUtf8(Utf8ToUtf16(bytes.substr(3))));
    }
    return splitLines(ecr::Cp1251ToUtf8(bytes));
}

}  // namespace profiles
