/*
 * Checks the conversions between code page 1251 and Unicode from both sides. Loops over the 256
 * bytes show that nothing is lost on the way out and back, and a scan of the 16-bit range shows
 * that no further character maps. A table of known pairs and the system's iconv then check the
 * values themselves. The last tests feed text the code page cannot hold and expect question marks.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

#include "codecs.h"
#include "cp1251.h"

using namespace ecr;

namespace {

std::string Bytes1(uint8_t b) {
    return std::string(1, static_cast<char>(b));
}

}  // namespace

TEST(Cp1251, EveryByteRoundTripsThroughUtf8AndUtf16) {
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one = Bytes1(static_cast<uint8_t>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one);
        EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(one)), one);
        seen.insert(Cp1251ToUnicode(static_cast<uint8_t>(b)));
    }
    EXPECT_EQ(seen.size(), 256u);  // no two bytes share a character

    // This string begins with a NUL byte, so the converters have to go by length and not stop at a
    // terminator.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
}

TEST(Cp1251, ExactlyTheCodePageCharactersHaveAByte) {
    int mapped = 0;
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t ch = 0; ch < 0x10000; ++ch) {
        uint8_t b = 0;
        if (UnicodeToCp1251(ch, b)) {
            ++mapped;
            EXPECT_EQ(Cp1251ToUnicode(b), ch);
        }
    }
    // Each hit led back to its own character, so two hits cannot share a byte, and 256 hits use up
    // every byte.
    EXPECT_EQ(mapped, 256);
}

TEST(Cp1251, KnownCharacters) {
    struct Case {
        uint8_t byte;
        char16_t ch;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, u'A'}, {0x7F, 0x007F}, {0x80, u'Ђ'}, {0x82, u'‚'},   {0x88, u'€'},
        {0x96, u'–'},   {0x97, u'—'}, {0x98, 0x0098}, {0x99, u'™'}, {0xA0, 0x00A0}, {0xA1, u'Ў'},
        {0xA2, u'ў'},   {0xA5, u'Ґ'}, {0xB4, u'ґ'},   {0xAA, u'Є'}, {0xBA, u'є'},   {0xB2, u'І'},
        {0xB3, u'і'},   {0xAF, u'Ї'}, {0xBF, u'ї'},   {0xA8, u'Ё'}, {0xB8, u'ё'},   {0xB9, u'№'},
        {0xAD, 0x00AD}, {0xC0, u'А'}, {0xDF, u'Я'},   {0xE0, u'а'}, {0xFF, u'я'},   {0xBD, u'Ѕ'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.ch);
        uint8_t b = 0;
        EXPECT_TRUE(UnicodeToCp1251(c.ch, b));
        EXPECT_EQ(b, c.byte);
    }
}

// Checks the table against the system's converter, where it has one (0x98 is
// unassigned there, and we map it on purpose).
TEST(Cp1251, AgreesWithIconv) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP1251";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* pin = in;
        char* pout = out;
        size_t nin = 1, nout = sizeof out;
        // iconv moves both pointers and lowers both counts, so they are set anew for each byte.
        // The output length is pout - out: 3 for the euro sign, and 1 for byte 0, where a search
        // for a terminator would find 0.
        ASSERT_NE(iconv(cd, &pin, &nin, &pout, &nout), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(Cp1251ToUtf8(Bytes1(static_cast<uint8_t>(b))),
                  std::string(out, static_cast<size_t>(pout - out)))
            << b;
    }
    iconv_close(cd);
}

TEST(Cp1251, UkrainianAndRussianTexts) {
    EXPECT_EQ(Utf8ToCp1251("Ґґ Єє Іі Її"), "\xA5\xB4 \xAA\xBA \xB2\xB3 \xAF\xBF");
    EXPECT_EQ(Utf8ToCp1251("Порт не открыт"), "\xCF\xEE\xF0\xF2 \xED\xE5 \xEE\xF2\xEA\xF0\xFB\xF2");
    EXPECT_EQ(Cp1251ToUtf8("\xCF\xEE\xEC\xE8\xEB\xEA\xE0"), "Помилка");
    EXPECT_EQ(Utf16ToCp1251(u"пам'ять"), "\xEF\xE0\xEC'\xFF\xF2\xFC");
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp;
    };
    // A malformed sequence costs one mark per byte here, while a well-formed character costs one
    // mark whatever its length. In the "?A" case the literal is split because the hex escape would
    // otherwise take in the A as another digit.
    const Case cases[] = {
        {"ä", "?"},
        {"aßb", "a?b"},
        {"中文", "??"},
        {"x\xF0\x9F\x98\x80y", "x?y"},  // beyond the BMP: one character, one "?"
        {"\x80", "?"},                  // stray continuation byte
        {"\xD0", "?"},                  // cut-off sequence at the end
        {"\xD0"
         "A",
         "?A"},                        // cut-off sequence before ASCII
        {"\xC0\xAF", "??"},            // overlong "/"
        {"\xED\xA0\x80", "???"},       // an encoded surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xFF\xFE", "??"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp);
    }
}

TEST(Cp1251, Utf16SurrogatesBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToCp1251(u"a\U0001F600b"), "a?b");
    // A universal character name may not denote a surrogate, so lone halves are built from
    // numbers. The "a" after the high half must survive.
    EXPECT_EQ(Utf16ToCp1251(std::u16string(1, char16_t(0xD800)) + u"a"), "?a");
    EXPECT_EQ(Utf16ToCp1251(std::u16string(1, char16_t(0xDC00))), "?");
    EXPECT_EQ(Utf16ToCp1251(u""), "");
}
