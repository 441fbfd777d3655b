// The logo converter: a 1-bit bitmap's pixel rows inverted into hex text, ".ecr" beside the
// bitmap and ".dat" in lines of 96 characters; other bitmaps refused.
#include <gtest/gtest.h>

#include "logo_convert.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// Checks the logo conversion on strings through LogoText and LogoDatText, and on files through
// ConvertLogo. The input is made in memory: bitmap() fills a header by calling put(), which stores
// a number low byte first, so 62 in four bytes becomes 3E 00 00 00. Tests then change the size,
// the bits per pixel or single header bytes and compare the hex text, the messages and the files
// written.
void put(std::string& b, size_t off, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bitmap file: 62-byte header, then the given pixel bytes.
std::string bitmap(int32_t width, int32_t height, const std::string& pixels, uint16_t bpp = 1) {
    // 14 bytes of file header, 40 of info header and two palette entries of 4 make 62. Fields not
    // set below stay zero, the compression at offset 30 among them.
    std::string b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put(b, 2, static_cast<uint32_t>(62 + pixels.size()), 4);
    put(b, 10, 62, 4);
    put(b, 14, 40, 4);
    // The cast keeps the bit pattern, so a height of -1 is stored as FF FF FF FF.
    put(b, 18, static_cast<uint32_t>(width), 4);
    put(b, 22, static_cast<uint32_t>(height), 4);
    put(b, 26, 1, 2);
    put(b, 28, bpp, 2);
    put(b, 54, 0x00000000, 4);  // black
    put(b, 58, 0x00FFFFFF, 4);  // white
    return b + pixels;
}

}  // namespace

TEST(Logo, Bitmap384By2GivesTwoLinesOf96) {
    Scratch s;
    std::string pixels;
    // 384 pixels take 48 bytes a row, so two rows are 96 bytes. Inverted, 0F becomes F0, A5
    // becomes 5A and FF becomes 00.
    for (int i = 0; i < 96; ++i) pixels += static_cast<char>(i == 0 ? 0x0F : i == 1 ? 0xA5 : 0xFF);
    const fs::path bmp = s.root() / "Logo1.bmp";
    writeFile(bmp, bitmap(384, 2, pixels));
    RecordingFeedback fb;
    LogoFiles out;
    ASSERT_TRUE(ConvertLogo(bmp, s.work(), fb, &out)) << (fb.dialogs.empty() ? "" : fb.dialogs[0]);
    EXPECT_EQ(out.ecr, s.root() / "Logo1.ecr");
    EXPECT_EQ(out.dat, s.work() / "Logo1.dat");
    const std::string ecr = readFile(out.ecr);
    ASSERT_EQ(ecr.size(), 192u);
    EXPECT_EQ(ecr.substr(0, 6), "F05A00");
    EXPECT_EQ(ecr.find_first_not_of('0', 4), std::string::npos);
    // 96 bytes give 192 hex digits. The .ecr text has them in one run, the .dat text adds CR LF
    // after each 96.
    EXPECT_EQ(readFile(out.dat), ecr.substr(0, 96) + "\r\n" + ecr.substr(96) + "\r\n");
    EXPECT_TRUE(fb.dialogs.empty());
}

TEST(Logo, TextRules) {
    std::string text;
    // Shorter last line; all white gives zeros; a 62-byte file gives nothing.
    ASSERT_EQ(LogoText(bitmap(8, 3, std::string(12, '\xFF')), &text), BmpCheck::Ok);
    // A row is padded to 4 bytes, and the padding is converted too: 3 rows of 8 pixels are 12
    // bytes, hence 24 digits.
    EXPECT_EQ(text, "000000000000000000000000");
    EXPECT_EQ(LogoDatText(std::string(100, 'A')), std::string(96, 'A') + "\r\nAAAA\r\n");
    EXPECT_EQ(LogoDatText(""), "");
    ASSERT_EQ(LogoText(bitmap(384, 0, ""), &text), BmpCheck::Ok);
    EXPECT_EQ(text, "");
    // Bytes after the pixel rows are no pixels.
    ASSERT_EQ(LogoText(bitmap(32, 1, std::string("\x00\x00\x00\x00junk", 8)), &text), BmpCheck::Ok);
    EXPECT_EQ(text, "FFFFFFFF");
    // Top-down rows count as many bytes.
    ASSERT_EQ(LogoText(bitmap(32, -1, std::string(4, '\x10')), &text), BmpCheck::Ok);
    EXPECT_EQ(text, "EFEFEFEF");
}

TEST(Logo, OtherBitmapsAreRefusedAndNothingWritten) {
    Scratch s;
    struct Case {
        const char* what;
        std::string file;
        const char* message_start;
    };
    std::string rle = bitmap(8, 1, std::string(4, '\0'));
    put(rle, 30, 1, 4);
    std::string not_bm = bitmap(8, 1, std::string(4, '\0'));
    not_bm[0] = 'X';
    // In the last case two rows of 48 bytes need 96 but 48 are there, which gets a message of its
    // own.
    const Case cases[] = {
        {"8 bits a pixel", bitmap(8, 1, std::string(8, '\0'), 8), "Must be monochrome BMP picture"},
        {"compressed", rle, "Must be monochrome BMP picture"},
        {"no BM", not_bm, "Must be monochrome BMP picture"},
        {"header only in part", std::string("BM\0\0", 4), "Must be monochrome BMP picture"},
        {"rows missing", bitmap(384, 2, std::string(48, '\0')),
         "размер файла не соответствует заголовку BMP"},
    };
    for (const Case& c : cases) {
        // The same name is used for each case, so the file with missing rows is still there for
        // the Ukrainian message after the loop.
        const fs::path bmp = s.root() / "in.bmp";
        writeFile(bmp, c.file);
        RecordingFeedback fb;
        EXPECT_FALSE(ConvertLogo(bmp, s.work(), fb)) << c.what;
        ASSERT_EQ(fb.dialogs.size(), 1u) << c.what;
        EXPECT_EQ(fb.dialogs[0], bmp.string() + ": " + c.message_start) << c.what;
        EXPECT_FALSE(fs::exists(s.root() / "in.ecr")) << c.what;
        EXPECT_TRUE(Scratch::list(s.work()).empty()) << c.what;
    }
    LangScope ua(texts::Lang::Ua);
    RecordingFeedback fb;
    EXPECT_FALSE(ConvertLogo(s.root() / "in.bmp", s.work(), fb));
    EXPECT_EQ(fb.dialogs.at(0),
              (s.root() / "in.bmp").string() + ": розмір файлу не відповідає заголовку BMP");
}

TEST(Logo, OutputNamesNeverDoubleTheExtension) {
    // The extension is matched without regard to case and kept as spelled; a name without it gets
    // .bmp added.
    EXPECT_EQ(LogoBitmapName("/d/X.BMP"), fs::path("/d/X.BMP"));
    EXPECT_EQ(LogoBitmapName("/d/x.bmp"), fs::path("/d/x.bmp"));
    EXPECT_EQ(LogoBitmapName("/d/pic"), fs::path("/d/pic.bmp"));
    EXPECT_EQ(LogoBitmapName("/d/pic.bmpx"), fs::path("/d/pic.bmpx.bmp"));
    EXPECT_EQ(LogoEcrName("/d/X.BMP"), fs::path("/d/X.ecr"));
    EXPECT_EQ(LogoDatName("/d/X.BMP", "/w"), fs::path("/w/X.dat"));
    EXPECT_EQ(LogoDatName("/d/ my logo .bmp", "/w"), fs::path("/w/my logo.dat"));

    Scratch s;
    writeFile(s.root() / "pic.bmp", bitmap(8, 1, std::string(4, '\0')));
    RecordingFeedback fb;
    LogoFiles out;
    ASSERT_TRUE(ConvertLogo(s.root() / "pic", s.work(), fb, &out));
    EXPECT_EQ(readFile(s.root() / "pic.ecr"), "FFFFFFFF");
    EXPECT_EQ(readFile(s.work() / "pic.dat"), "FFFFFFFF\r\n");
}

TEST(Logo, HeaderLine) {
    const auto h = ReadBmpHeader(bitmap(384, 2, std::string(96, '\0')));
    ASSERT_TRUE(h);
    // The two ones are the planes and the bits per pixel; the zeros are fields bitmap() leaves
    // unset.
    EXPECT_EQ(BmpHeaderLine(*h), "384 2 1 1 0 0 0");
    EXPECT_FALSE(ReadBmpHeader("BM"));
}
