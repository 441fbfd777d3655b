/*
 * Converts between UTF-8 lines and the bytes of a page file. Encoding writes one fixed form;
 * decoding picks the character set from the first bytes, turns the text into UTF-8 and leaves the
 * cutting to splitLines.
 */
#include "page_file.h"

#include "cp1251.h"
#include "utf8.h"

namespace profiles {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has started and not ended
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            // CR LF counts as one line end; without this step "A\r\nB" would gain an empty line
            // between A and B and shift the rest.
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

std::string EncodePageFile(const std::vector<std::string>& lines) {
    std::u16string text;
    for (const std::string& line : lines) {
        for (char16_t c : ecr::Utf8ToUtf16Replacing(line))
            text += (c == u'\r' || c == u'\n') ? u' ' : c;
        text += u"\r\n";
    }
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    // Low byte first, whatever the machine's own byte order: U+042F goes out as 2F 04.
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
        // Starts past the two signature bytes. An odd byte at the end has no partner and is
        // dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            text += static_cast<char16_t>(lo | (hi << 8));
        }
        return ecr::Utf16ToUtf8(text);
    };
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return splitLines(utf16(true));
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return splitLines(utf16(false));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // A broken sequence reads as U+FFFD, as in the other goods and page files.
        return splitLines(ecr::Utf16ToUtf8(ecr::Utf8ToUtf16Replacing(bytes.substr(3))));
    }
    // Reached only without a signature, so plain UTF-8 text lacking one is also read as code page
    // 1251.
    return splitLines(ecr::Cp1251ToUtf8(bytes));
}

}  // namespace profiles
