// Linked with the Russian table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cp1251.h"
#include "messages.h"
#include "result_codes.h"

using ecr::ErrCodeToStr;

// The result must be the same from both forms, the one that returns the string and the one that
// fills an argument.
TEST(ErrCodeToStr, CodeHyphenAndTextInCodePage1251) {
    struct Case {
        int32_t code;
        std::string text;
    };
    const Case cases[] = {
        {305, "305-\xCF\xEE\xF0\xF2 \xED\xE5 \xEE\xF2\xEA\xF0\xFB\xF2"},  // Порт не открыт
        {0, "0-\xC2\xFB\xEF\xEE\xEB\xED\xE5\xED\xEE"},                    // Выполнено
        {81, "81-Call T.Ro.V."},
        {91, "91-12_V_MORE_LIMIT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrCodeToStr(c.code), c.text);
        // Filled beforehand so that a call which appended to the argument, or left it alone, would
        // be noticed.
        std::string out = "stale";
        ErrCodeToStr(c.code, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(ErrCodeToStr, UnknownCodesKeepTheirNumber) {
    const std::string unknown = ecr::Utf8ToCp1251("Неизвестный код ошибки");
    // Includes gaps between known codes and the ends of the range. -308 must not pick up the text
    // of 308, and its own sign stands before the hyphen: "-308-".
    for (int32_t code : {9, 309, 315, -1, -308, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(ErrCodeToStr(code), std::to_string(code) + "-" + unknown);
    }
}

TEST(ErrCodeToStr, KeepsTrailingBlank) {
    EXPECT_EQ(ErrCodeToStr(308),
              "308-" + ecr::Utf8ToCp1251("ЭККР занят и не может выполнить команду "));
    // The blank belongs to the table text, so nothing may trim it.
    EXPECT_EQ(ErrCodeToStr(308).back(), ' ');
}

// Every text survives the conversion: nothing of the table is outside code page 1251.
TEST(ErrCodeToStr, EveryTextIsInTheCodePage) {
    for (int32_t code = -5; code <= 400; ++code) {
        const std::string s = ErrCodeToStr(code);
        const std::string prefix = std::to_string(code) + "-";
        // Must hold before the next line, since substr throws when the string is shorter than the
        // prefix.
        ASSERT_EQ(s.compare(0, prefix.size(), prefix), 0);
        // A character that code page 1251 lacks could not come back unchanged, so comparing with
        // the UTF-8 table finds it.
        EXPECT_EQ(ecr::Cp1251ToUtf8(s.substr(prefix.size())), texts::ErrText(code)) << code;
    }
}
