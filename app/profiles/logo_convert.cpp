/*
 * Turns a 1-bit bitmap into the hex text of a receipt logo and writes it in two layouts.
 * ConvertLogo drives the steps: it settles the input name, reads the whole file, has LogoText
 * check the header and convert the pixels, then writes the unbroken text and the version
 * LogoDatText cuts into lines. The parsing and text functions work on memory only and report
 * through return values; messages to the user come from ConvertLogo alone.
 */
#include "logo_convert.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "atomic_file.h"
#include "profile_archive.h"

namespace profiles {

namespace fs = std::filesystem;
using texts::WMsg;

namespace {

// Reads a little-endian number of width bytes: 3E 00 00 00 gives 62. There is no bounds check, so
// callers must make sure that off + width lies within b. The unsigned char cast keeps bytes from
// 80 hex up from being sign-extended.
uint32_t le(std::string_view b, size_t off, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint32_t{static_cast<unsigned char>(b[off + i])} << (8 * i);
    return v;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool endsWithBmp(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".bmp";
}

}  // namespace

std::optional<BmpHeader> ReadBmpHeader(std::string_view file) {
    // This size check covers every le call below; the furthest one ends at byte 54.
    if (file.size() < kBmpHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    BmpHeader h;
    h.pixel_offset = le(file, 10, 4);
    h.info_size = le(file, 14, 4);
    h.width = static_cast<int32_t>(le(file, 18, 4));
    // Signed, because a bitmap with its rows stored top to bottom has a negative height.
    h.height = static_cast<int32_t>(le(file, 22, 4));
    h.planes = static_cast<uint16_t>(le(file, 26, 2));
    h.bits_per_pixel = static_cast<uint16_t>(le(file, 28, 2));
    h.compression = le(file, 30, 4);
    h.colours_used = le(file, 46, 4);
    h.important_colours = le(file, 50, 4);
    return h;
}

std::string BmpHeaderLine(const BmpHeader& h) {
    return std::to_string(h.width) + " " + std::to_string(h.height) + " " +
           std::to_string(h.planes) + " " + std::to_string(h.bits_per_pixel) + " " +
           std::to_string(h.compression) + " " + std::to_string(h.colours_used) + " " +
           std::to_string(h.important_colours);
}

BmpCheck LogoText(std::string_view file, std::string* text) {
    text->clear();
    const std::optional<BmpHeader> h = ReadBmpHeader(file);
    // 1 bit a pixel, uncompressed, the pixels right after a 40-byte header and two colours.
    if (!h || h->info_size != 40 || h->pixel_offset != kBmpHeaderSize || h->planes != 1 ||
        h->bits_per_pixel != 1 || h->compression != 0 || h->width < 0)
        return BmpCheck::NotMonochrome;
    // Bitmap rows are padded to 4 bytes. A width of 384 gives 415 / 32 = 12, times 4 = 48 bytes,
    // or 96 digits, exactly one ".dat" line; a width of 385 gives 52 bytes, and lines no longer
    // match rows.
    const uint64_t row_bytes = (static_cast<uint64_t>(h->width) + 31) / 32 * 4;
    // Widened before negating, since the lowest int32_t has no positive counterpart in 32 bits.
    const uint64_t rows = static_cast<uint64_t>(h->height < 0 ? -int64_t{h->height} : h->height);
    const uint64_t pixels = row_bytes * rows;
    // The subtraction cannot wrap, because ReadBmpHeader has already refused files under 62 bytes.
    // Testing here also keeps a huge claimed size from reaching reserve.
    if (file.size() - kBmpHeaderSize < pixels) return BmpCheck::TooShort;
    static const char digits[] = "0123456789ABCDEF";
    text->reserve(static_cast<size_t>(pixels) * 2);
    for (uint64_t i = 0; i < pixels; ++i) {
        // The inner cast prevents sign extension, the outer one cuts the int result of ~ back to a
        // byte: F0 becomes 0F and is written "0F". Padding bytes are inverted as well, so zero
        // padding comes out as "FF".
        const auto b =
            static_cast<unsigned char>(~static_cast<unsigned char>(file[kBmpHeaderSize + i]));
        *text += digits[b >> 4];
        *text += digits[b & 15];
    }
    return BmpCheck::Ok;
}

std::string LogoDatText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i += kLogoLineChars) {
        // substr stops at the end of the text, so 200 characters give lines of 96, 96 and 8. An
        // empty text gives no line at all.
        out += text.substr(i, kLogoLineChars);
        out += "\r\n";
    }
    return out;
}

fs::path LogoBitmapName(const fs::path& chosen) {
    const std::string name = chosen.string();
    // The ending is added, not exchanged: "logo.png" becomes "logo.png.bmp".
    return endsWithBmp(name) ? chosen : fs::path(name + ".bmp");
}

fs::path LogoEcrName(const fs::path& bitmap) {
    fs::path p = bitmap;
    return p.replace_extension(".ecr");
}

fs::path LogoDatName(const fs::path& bitmap, const fs::path& folder) {
    const std::string stem = TrimBlanks(bitmap.stem().string());
    return folder / (stem + ".dat");
}

bool ConvertLogo(const fs::path& chosen, const fs::path& dat_folder, Feedback& fb,
                 LogoFiles* files) {
    const fs::path bitmap = LogoBitmapName(chosen);
    std::ifstream in(bitmap, std::ios::binary);
    if (!in) {
        ReportFailure(
            Fill(WMsg::PrfReadError, {bitmap.string(), std::strerror(errno ? errno : ENOENT)}), fb);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        ReportFailure(Fill(WMsg::PrfReadError, {bitmap.string(), std::strerror(EIO)}), fb);
        return false;
    }
    std::string text;
    switch (LogoText(bytes, &text)) {
        case BmpCheck::Ok:
            break;
        case BmpCheck::NotMonochrome:
            ReportFailure(bitmap.string() + ": " + T(WMsg::LogoMustBeMono), fb);
            return false;
        case BmpCheck::TooShort:
            ReportFailure(Fill(WMsg::LogoBadSize, {bitmap.string()}), fb);
            return false;
    }
    const LogoFiles out{LogoEcrName(bitmap), LogoDatName(bitmap, dat_folder)};
    std::string why;
    // Each file is written atomically, but the pair is not: if the ".dat" file fails, the new
    // ".ecr" file stays. files is filled only after both succeed.
    if (!ecr::WriteFileAtomic(out.ecr, text, &why)) {
        ReportFailure(Fill(WMsg::FileWriteError, {out.ecr.string(), why}), fb);
        return false;
    }
    if (!ecr::WriteFileAtomic(out.dat, LogoDatText(text), &why)) {
        ReportFailure(Fill(WMsg::FileWriteError, {out.dat.string(), why}), fb);
        return false;
    }
    if (files) *files = out;
    return true;
}

}  // namespace profiles
