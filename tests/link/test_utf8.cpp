// The program's one UTF-8 codec: well-formed text both ways, and what each reader does with
// bytes that are not UTF-8 (refused, or each bad byte shown as U+FFFD; never taken as valid).
#include <gtest/gtest.h>

#include "utf8.h"

using namespace ecr;

TEST(Utf8, WellFormedTextGoesBothWays) {
    const std::string text = "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD";  // a Ж € 😀 U+FFFD
    const std::u16string want = u"a\u0416\u20AC\U0001F600\uFFFD";
    std::u16string got;
    ASSERT_TRUE(Utf8ToUtf16(text, got));
    EXPECT_EQ(got, want);
    EXPECT_EQ(Utf8ToUtf16Replacing(text), want);
    EXPECT_EQ(Utf16Length(text), want.size());
    EXPECT_EQ(Utf16ToUtf8(want), text);
    EXPECT_TRUE(ValidUtf8(text));
}

TEST(Utf8, MalformedBytesAreRefusedOrEachShownAsReplacement) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string replaced;
    };
    const std::vector<Case> cases = {
        {"stray continuation",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated in the middle",
         "a\xE2\x82"
         "b",
         u"a\uFFFD\uFFFDb"},
        {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF\xFE", u"\uFFFD\uFFFD"},
        {"code page 1251 text", "\xD2\xE5\xF1\xF2", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"stale";
        EXPECT_FALSE(ValidUtf8(c.bytes)) << c.what;
        EXPECT_FALSE(Utf8ToUtf16(c.bytes, out)) << c.what;
        EXPECT_EQ(Utf8ToUtf16Replacing(c.bytes), c.replaced) << c.what;
        EXPECT_EQ(Utf16Length(c.bytes), c.replaced.size()) << c.what;
    }
}

TEST(Utf8, LoneSurrogateInUtf16BecomesReplacement) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16ToUtf8(u"a" + std::u16string(1, char16_t(0xDC00))), "a\xEF\xBF\xBD");
}
