// Arbitrary bytes as the monochrome bitmap of the receipt logo. An accepted bitmap gives two
// upper-case hex digits a pixel byte, which invert back to exactly the bytes of its rows; the
// ".dat" text is the same text in lines of 96; the header line reads what the header holds;
// nothing is read past the end, and a header that lies about its size allocates nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "logo_convert.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (const auto h = profiles::ReadBmpHeader(file)) check(!profiles::BmpHeaderLine(*h).empty());
    std::string text;
    const profiles::BmpCheck result = profiles::LogoText(file, &text);
    if (result != profiles::BmpCheck::Ok) {
        check(text.empty());
        return 0;
    }
    check(text.size() % 2 == 0 && text.size() / 2 <= size - profiles::kBmpHeaderSize);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
        check(hi >= 0 && lo >= 0);
        const auto b = static_cast<unsigned char>(~(hi * 16 + lo));
        check(b == static_cast<unsigned char>(file[profiles::kBmpHeaderSize + i / 2]));
    }
    const std::string dat = profiles::LogoDatText(text);
    std::string joined;
    size_t at = 0;
    while (at < dat.size()) {
        const size_t end = dat.find("\r\n", at);
        check(end != std::string::npos);
        check(end - at <= profiles::kLogoLineChars && end > at);
        check(end + 2 == dat.size() || end - at == profiles::kLogoLineChars);
        joined.append(dat, at, end - at);
        at = end + 2;
    }
    check(joined == text);
    return 0;
}
