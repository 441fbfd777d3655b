/*
 * Checks the message lookups Text and ErrText against the Russian and Ukrainian tables within one
 * process. Tests choose a table with SetActiveLang, which exists only in the switchable texts
 * library, so this program must link that one. The choice is process-wide state, and the fixture
 * puts it back to Russian after a test. Some tests compare exact strings written out here, while
 * others walk whole ranges of codes or identifiers, so that an added message is covered without a
 * new case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "messages.h"

using texts::ErrText;
using texts::Lang;
using texts::Msg;
using texts::SetActiveLang;
using texts::Text;

namespace {

// The codes that have a text of their own; every other value takes the fallback.
const std::set<int> kKnownCodes = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   11,  12,  13,  14,  15,  16,  17,  18,  19,
    20,  21,  22,  23,  24,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
    40,  41,  42,  43,  44,  49,  50,  51,  52,  54,  55,  57,  70,  71,  72,  73,  74,  75,
    79,  80,  81,  82,  91,  92,  93,  94,  95,  96,  97,  200, 201, 205, 206, 240, 241, 254,
    255, 300, 301, 302, 303, 304, 305, 306, 307, 308, 310, 311, 312, 313, 314};

constexpr std::string_view kUnknownRu = "Неизвестный код ошибки";
constexpr std::string_view kUnknownUa = "Невідомий код помилки";

// Restores the default table after each test.
class TextsTest : public ::testing::Test {
  protected:
    // gtest calls this after a failed assertion too, so a test that stops while Ukrainian is
    // active does not change what the next one reads.
    void TearDown() override { SetActiveLang(Lang::Ru); }
};

// Steps from lead byte to lead byte: the lead tells how many continuation bytes must follow, and
// each of those must have the form 10xxxxxx. An empty string passes.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;  // continuation bytes
        if (c >= 0x80) {
            // The high bits of the lead give the length: 0xD0 & 0xE0 is 0xC0, so 0xD0 starts a
            // two-byte character and n is 1. A continuation byte in the lead's place, such as
            // 0x9F, matches no mask and is refused.
            if ((c & 0xE0) == 0xC0)
                n = 1;
            else if ((c & 0xF0) == 0xE0)
                n = 2;
            else if ((c & 0xF8) == 0xF0)
                n = 3;
            else
                return false;
        }
        // Must come before the loop that reads s[i + k]. With 5 bytes, i = 4 and n = 1, one byte
        // is left but two are needed, so a character cut off at the end is refused.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n + 1;
    }
    return true;
}

}  // namespace

TEST_F(TextsTest, EveryKnownCodeHasItsOwnTextInBothTables) {
    // A set drops duplicates, so this counts distinct codes. It has to change together with the
    // static_assert on kCodes in the lookup.
    EXPECT_EQ(kKnownCodes.size(), 87u);
    for (Lang lang : {Lang::Ru, Lang::Ua}) {
        SetActiveLang(lang);
        const std::string_view unknown = lang == Lang::Ru ? kUnknownRu : kUnknownUa;
        for (int code : kKnownCodes) {
            SCOPED_TRACE(code);
            EXPECT_FALSE(ErrText(code).empty());
            // A code dropped from the lookup would still give a non-empty text, the fallback, so
            // the check for emptiness alone would not notice it.
            EXPECT_NE(ErrText(code), unknown);
        }
    }
}

TEST_F(TextsTest, CodesWithoutTextTakeTheFallback) {
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int. Both
    // ends of the range show that ErrText accepts any int without using it as an index.
    const int far_codes[] = {-2147483647 - 1, -100000, -1, 2147483647, 100000};
    for (Lang lang : {Lang::Ru, Lang::Ua}) {
        SetActiveLang(lang);
        const std::string_view unknown = lang == Lang::Ru ? kUnknownRu : kUnknownUa;
        EXPECT_EQ(Text(Msg::RcUnknown), unknown);
        // The range covers the gaps between known codes as well as both sides of them: 9 and 309
        // have no text, though 8 and 308 do.
        for (int code = -400; code <= 1000; ++code) {
            if (kKnownCodes.count(code) == 0) {
                SCOPED_TRACE(code);
                EXPECT_EQ(ErrText(code), unknown);
            }
        }
        for (int code : far_codes) EXPECT_EQ(ErrText(code), unknown);
    }
}

TEST_F(TextsTest, TextsThatAreEasyToGetWrong) {
    struct Case {
        Lang lang;
        int code;
        std::string_view text;
    };
    // Comparison is byte for byte, so blanks count: code 308 ends with a blank in Russian but not
    // in Ukrainian, and code 91 the other way round. Codes 43 and 308 are worded almost alike and
    // must not be merged.
    const Case cases[] = {
        {Lang::Ru, 0, "Выполнено"},
        {Lang::Ua, 0, "Виконано"},
        {Lang::Ru, 308, "ЭККР занят и не может выполнить команду "},
        {Lang::Ua, 308, "ЕККА зайнята і не може виконати команду"},
        {Lang::Ru, 43, "ЭККА занят и не может выполнить команду"},
        {Lang::Ua, 43, "ЕККА зайнятий і не може виконати команду"},
        {Lang::Ru, 81, "Call T.Ro.V."},
        {Lang::Ua, 81, "Call T.Ro.V."},
        {Lang::Ru, 91, "12_V_MORE_LIMIT"},
        {Lang::Ua, 91, "12_V_MORE_LIMIT "},
        {Lang::Ru, 92, "12_V_LESS_LIMIT"},
        {Lang::Ua, 92, "12_V_LESS_LIMIT "},
        {Lang::Ru, 93, "C_DISP_MORE_LIMIT"},
        {Lang::Ua, 93, "C_DISP_MORE_LIMIT"},
        {Lang::Ru, 95, "5_V_MORE_LIMIT"},
        {Lang::Ua, 95, "5 _V_MORE_LIMIT "},
        {Lang::Ru, 96, "5_V_LESS_LIMIT"},
        {Lang::Ua, 96, "5 _V_LESS_LIMIT "},
        {Lang::Ru, 28, "товар не весовой(штучный)"},
        {Lang::Ua, 28, "товар не ваговий (штучний)"},
        {Lang::Ua, 12, "знижки / націнки заборонені"},
        {Lang::Ua, 31, "пам'ять ініціалізацій заповнена"},
        {Lang::Ru, 11, "необходимо снять z1 отчет"},
        {Lang::Ua, 11, "необхідно зняти Z1 звіт"},
        {Lang::Ua, 49, "Товар заборонений для продажу"},
        {Lang::Ru, 305, "Порт не открыт"},
        {Lang::Ua, 305, "Порт не відкритий"},
        {Lang::Ru, 314, "Операция отменена"},
        {Lang::Ua, 314, "Операція скасована"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SetActiveLang(c.lang);
        EXPECT_EQ(ErrText(c.code), c.text);
    }
}

// No result code maps to these identifiers, so ErrText cannot reach them and the test has to ask
// Text directly.
TEST_F(TextsTest, TextsNeverShownAreInBothTables) {
    struct Case {
        Msg id;
        std::string_view ru, ua;
    };
    const Case cases[] = {
        {Msg::TaxInspectorPassword, "неверный пароль налогового инспектора",
         "невірний пароль податкового інспектора"},
        {Msg::CallTRoV2, "Call T.Ro.V.", "Call T.Ro.V."},
        {Msg::CallTRoV3, "Call T.Ro.V.", "Call T.Ro.V."},
    };
    for (const Case& c : cases) {
        SetActiveLang(Lang::Ru);
        EXPECT_EQ(Text(c.id), c.ru);
        SetActiveLang(Lang::Ua);
        EXPECT_EQ(Text(c.id), c.ua);
    }
}

TEST_F(TextsTest, LinkMessagesAreTheSameInBothBuilds) {
    struct Case {
        Msg id;
        std::string_view text;
    };
    // The two blanks in the first text are part of the expected value.
    const Case cases[] = {
        {Msg::WrongParameters, "Wrong  parameters"},
        {Msg::IncorrectParamCount, "Incorrect Number of parameters"},
        {Msg::UnknownError, "Unknown Error !"},
    };
    for (Lang lang : {Lang::Ru, Lang::Ua}) {
        SetActiveLang(lang);
        for (const Case& c : cases) EXPECT_EQ(Text(c.id), c.text);
    }
}

TEST_F(TextsTest, EveryMessageIsValidUtf8WithoutNul) {
    for (Lang lang : {Lang::Ru, Lang::Ua}) {
        SetActiveLang(lang);
        // Relies on the enumerators being consecutive from 0 with kCount last; an explicit value
        // given to one of them would break the walk.
        for (int i = 0; i < static_cast<int>(Msg::kCount); ++i) {
            const std::string_view t = Text(static_cast<Msg>(i));
            SCOPED_TRACE(i);
            EXPECT_TRUE(IsValidUtf8(t));
            // A separate check, because NUL is a one-byte character that IsValidUtf8 accepts.
            EXPECT_EQ(t.find('\0'), std::string_view::npos);
        }
    }
}

// Messages with no entry in one of the tables (the tables correspond message by
// message, so this list stays short).
const std::set<Msg> kMissingInUa = {};

TEST_F(TextsTest, BothTablesHaveEveryMessage) {
    for (int i = 0; i < static_cast<int>(Msg::kCount); ++i) {
        const Msg id = static_cast<Msg>(i);
        SCOPED_TRACE(i);
        SetActiveLang(Lang::Ru);
        EXPECT_FALSE(Text(id).empty());
        SetActiveLang(Lang::Ua);
        // Works in both directions: an identifier in kMissingInUa must have no text, so its entry
        // there has to go once the text is added. With the set empty, every message needs a
        // Ukrainian text.
        EXPECT_EQ(Text(id).empty(), kMissingInUa.count(id) == 1);
    }
}

TEST_F(TextsTest, SwitchingTheLanguageSwitchesTheTexts) {
    SetActiveLang(Lang::Ru);
    EXPECT_EQ(texts::ActiveLang(), Lang::Ru);
    EXPECT_EQ(Text(Msg::Rc301), "Ошибка порта");
    SetActiveLang(Lang::Ua);
    EXPECT_EQ(texts::ActiveLang(), Lang::Ua);
    EXPECT_EQ(Text(Msg::Rc301), "Помилка порту");
    // Switching back shows that the change is not one-way.
    SetActiveLang(Lang::Ru);
    EXPECT_EQ(Text(Msg::Rc301), "Ошибка порта");

    // Most result-code texts differ between the builds; the few that are the same are
    // the register's English codes.
    int same = 0;
    for (int code : kKnownCodes) {
        SetActiveLang(Lang::Ru);
        const std::string ru(ErrText(code));
        SetActiveLang(Lang::Ua);
        // Exact comparison again: codes 91, 92, 95 and 96 look the same in both languages but
        // differ in blanks, so they are not counted.
        if (ErrText(code) == ru) ++same;
    }
    EXPECT_EQ(same, 11);  // 81, 93, 94, 200, 201, 205, 206, 240, 241, 254, 255
}

TEST_F(TextsTest, IdentifierOutsideTheTableGivesEmptyText) {
    // kCount is the first value past the end. The two casts below are well defined because Msg has
    // int as its fixed underlying type.
    EXPECT_EQ(Text(Msg::kCount), "");
    EXPECT_EQ(Text(static_cast<Msg>(-1)), "");
    EXPECT_EQ(Text(static_cast<Msg>(100000)), "");
}
