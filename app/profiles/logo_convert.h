// The receipt logo from a monochrome bitmap: every pixel byte inverted and written as two
// upper-case hex digits; ".ecr" holds the text on one line, ".dat" in lines of 96 characters
// (384 dots), CR LF after each.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "profile_feedback.h"

namespace profiles {

inline constexpr size_t kBmpHeaderSize = 62;  // file header, information header, two colours
inline constexpr size_t kLogoLineChars = 96;

struct BmpHeader {
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bits_per_pixel = 0;
    uint32_t compression = 0, colours_used = 0, important_colours = 0;
    uint32_t pixel_offset = 0, info_size = 0;
};

// The first 62 bytes of a bitmap file, or nothing when there are fewer or no "BM".
std::optional<BmpHeader> ReadBmpHeader(std::string_view file);
// The header line of the bitmap header display: width, height, planes, bits per pixel,
// compression, colours used and important colours, single blanks between.
std::string BmpHeaderLine(const BmpHeader& h);

enum class BmpCheck {
    Ok,
    NotMonochrome,  // not a 1-bit uncompressed bitmap with its pixels at byte 62
    TooShort,       // fewer pixel bytes than its width and height need
};
// The logo text of a bitmap file's bytes: its pixel rows as stored, nothing after them.
BmpCheck LogoText(std::string_view file, std::string* text);
// The ".dat" form of a logo text.
std::string LogoDatText(std::string_view text);

// The names of the outputs: a name not ending in ".bmp" (any case) gets ".bmp" added; the
// ".ecr" file lies beside it, the ".dat" file, named after it trimmed of blanks, in folder.
std::filesystem::path LogoBitmapName(const std::filesystem::path& chosen);
std::filesystem::path LogoEcrName(const std::filesystem::path& bitmap);
std::filesystem::path LogoDatName(const std::filesystem::path& bitmap,
                                  const std::filesystem::path& folder);

struct LogoFiles {
    std::filesystem::path ecr, dat;
};

// The converter: reads the chosen bitmap, writes the ".ecr" and then the ".dat" file
// (dat_folder: the working folder). Failures are reported (log and error dialog).
bool ConvertLogo(const std::filesystem::path& chosen, const std::filesystem::path& dat_folder,
                 Feedback& fb, LogoFiles* files = nullptr);

}  // namespace profiles
