// The filter language: which records each text keeps, and the texts that are refused.
#include <gtest/gtest.h>

#include "filter_expr.h"
#include "goods_fixture.h"
#include "messages.h"

namespace {

using goods::FilterExpr;
using goods::RowId;
using goods_test::FiveGoods;

// Returns the indexes into FiveGoods() of the records kept, in ascending order. A text that does
// not parse gives an empty list too, but it has already failed the expectation, so a case that
// expects no records cannot pass by mistake.
std::vector<RowId> Kept(const std::string& text) {
    std::string error;
    const auto expr = FilterExpr::Parse(text, &error);
    EXPECT_TRUE(expr) << text << ": " << error;
    std::vector<RowId> ids;
    if (!expr) return ids;
    const auto rows = FiveGoods();
    for (RowId i = 0; i < rows.size(); ++i)
        if (expr->Matches(rows[i])) ids.push_back(i);
    return ids;
}

// The vectors are compared element by element, so the indexes in kept must be in ascending order.
struct KeepCase {
    const char* text;
    std::vector<RowId> kept;
};

TEST(GoodsFilter, KeepsTheRecordsTheTextSelects) {
    // "and" binds tighter than "or": "Code = 1 or Code = 500 and X" means Code = 1 or (Code = 500
    // and X). The record with code 500 is number 4 and its X is false, so only record 0 stays;
    // with brackets and "not X" the result is record 4. Division keeps the fraction, so Code / 2 =
    // 0.5 finds code 1. A result of division by zero is unknown, like an empty field, so neither
    // "> 1" nor "<= 1" keeps anything.
    const KeepCase cases[] = {
        {"x=true", {0, 3}},
        {"X = TRUE", {0, 3}},
        {"X <> false", {0, 3}},
        {"Code > 1000 and Qty< 10", {1, 3}},
        {"CODE > 1000 AND qty < 10", {1, 3}},
        {"  Code>1000  ", {1, 2, 3}},
        {"QTY=1,5", {3}},
        {"Qty = 1.5", {3}},
        {"Price >= 12,5", {0, 1}},
        {"Price = .5", {4}},
        // Barcodes compare as 64-bit integers: 2^53 and 2^53 + 1 are told apart.
        {"Barcode = 9007199254740993", {1}},
        {"Barcode = 9007199254740992", {2}},
        {"Barcode > 9007199254740992", {1}},
        {"Barcode < 0", {4}},
        {"Barcode > 4820000000000.5", {0, 1, 2}},
        {"Barcode < 4820000000001.5", {0, 4}},
        // A bare Boolean field is a condition.
        {"Div", {1}},
        {"not Div", {0, 2, 3, 4}},
        {"Div or X", {0, 1, 3}},
        {"Div and X", {}},
        {"Recntdsbl or Sldsbl or Snglsl", {1, 2, 3}},
        // Texts: quotes of either kind, case matters, '' is a quote.
        {"Name = 'Молоко'", {0}},
        {"Name = 'молоко'", {}},
        {"Name = \"Apple\"", {3}},
        {"Name <> 'Apple'", {0, 1, 2, 4}},
        {"Name > 'A' and Name < 'B'", {3}},
        {"Name = 'It''s'", {}},
        {"name = 'молоко 2,5%'", {1}},
        // Empty fields make a comparison unknown, in either sense.
        {"Tax = 1 or Tax <> 1", {0, 1, 3, 4}},
        {"not (Tax = 1)", {1, 3, 4}},
        {"Qty - ChQty > 4", {0}},
        {"Dep * 2 = Dep + Dep", {0, 1, 2, 3}},
        {"Price / 0 > 1 or Price / 0 <= 1", {}},
        // Arithmetic and precedence.
        {"(Code + 1) * 2 > 2000", {1, 2, 3}},
        {"-Code < -1000", {1, 2, 3}},
        {"Code / 2 = 250", {4}},
        {"Code / 2 = 0.5", {0}},
        {"Code = 1 or Code = 500 and X", {0}},
        {"(Code = 1 or Code = 500) and not X", {4}},
        {"x=false and not (Code < 1000)", {1, 2}},
        {"not not X", {0, 3}},
        {"true", {0, 1, 2, 3, 4}},
        {"FALSE", {}},
        {"Barcode * 1000000000000 > 0", {0, 1, 2}},  // overflows into floating point
    };
    for (const KeepCase& c : cases) EXPECT_EQ(Kept(c.text), c.kept) << c.text;
}

struct RefuseCase {
    const char* text;
    const char* reason;  // the end of the Russian message
};

TEST(GoodsFilter, RefusesTextsThatDoNotParse) {
    // Positions count from 1. A type conflict is reported at the operator: in "Name > 5" that is
    // 6. An unclosed bracket is reported where it opens, so "Code > (1 + (2)" gives 8, the outer
    // one, as the inner one is closed. A text that breaks off is reported just past its end: "Code
    // > 1000 and" has 15 characters and gives 16. In "Code = 1,5,6" the first comma is a decimal
    // separator and the second, at 11, is the error.
    const RefuseCase cases[] = {
        {"(Code > 1", "непарная скобка в позиции 1"},
        {"Code > (1 + (2)", "непарная скобка в позиции 8"},
        {"Code > 1)", "непарная скобка в позиции 9"},
        {"Foo = 1", "неизвестное поле Foo"},
        {"ordnum = 1", "неизвестное поле ordnum"},
        {"Код > 1", "неизвестное поле Код"},
        {"Name > 5", "несовместимые типы в позиции 6"},
        {"Code = '5'", "несовместимые типы в позиции 6"},
        {"Div = 3", "несовместимые типы в позиции 5"},
        {"X < true", "несовместимые типы в позиции 3"},
        {"QTY=5 or 1", "несовместимые типы в позиции 7"},
        {"not Code", "несовместимые типы в позиции 1"},
        {"Name + 1 = 2", "несовместимые типы в позиции 6"},
        {"Code", "выражение не является условием"},
        {"5", "выражение не является условием"},
        {"Code > 1000 and", "ошибка в позиции 16"},
        {"Code >> 5", "ошибка в позиции 7"},
        {"Code = 1,5,6", "ошибка в позиции 11"},
        {"Code > 1000; Qty < 1", "ошибка в позиции 12"},
        {"Name like 'a%'", "ошибка в позиции 6"},
        {"Code = 1 Code = 2", "ошибка в позиции 10"},
        {"Name = 'abc", "незакрытая строка в позиции 8"},
        {"()", "ошибка в позиции 2"},
    };
    for (const RefuseCase& c : cases) {
        std::string error;
        EXPECT_FALSE(FilterExpr::Parse(c.text, &error)) << c.text;
        // The whole message is compared, so the common prefix and the position are both fixed by
        // the test.
        EXPECT_EQ(error, std::string("Неправильные параметры: ") + c.reason) << c.text;
    }
}

TEST(GoodsFilter, HugeTextsAreRefusedNotOverflowed) {
    std::string error;
    // Without a limit on depth, a parser that calls itself for each bracket would run out of stack
    // on such a text.
    const std::string deep = std::string(100000, '(') + "X" + std::string(100000, ')');
    EXPECT_FALSE(FilterExpr::Parse(deep, &error));
    // Two hundred opening brackets are accepted and the next one is refused, long before the X in
    // the middle is reached.
    EXPECT_EQ(error, "Неправильные параметры: ошибка в позиции 201");
    std::string nots;
    // A row of prefix operators nests as deeply as brackets do, although the text contains none.
    for (int i = 0; i < 50000; ++i) nots += "not ";
    EXPECT_FALSE(FilterExpr::Parse(nots + "X", &error));
    std::string chain = "X";
    // A long flat chain has no nesting in the text, but it is refused as well.
    for (int i = 0; i < 20000; ++i) chain += " and X";
    EXPECT_FALSE(FilterExpr::Parse(chain, &error));
    // Within the limits: 150 parentheses deep, 1000 conditions long.
    EXPECT_TRUE(FilterExpr::Parse(std::string(150, '(') + "X" + std::string(150, ')')));
    std::string ok = "Code = 1";
    // The numbers run from 0 to 999 and so include 500, the code of the record matched below.
    for (int i = 0; i < 1000; ++i) ok += " or Code = " + std::to_string(i);
    const auto expr = FilterExpr::Parse(ok, &error);
    ASSERT_TRUE(expr) << error;
    EXPECT_TRUE(expr->Matches(goods_test::FiveGoods()[4]));  // code 500
}

TEST(GoodsFilter, EmptyTextHasItsOwnMessageInBothBuilds) {
    std::string error;
    EXPECT_FALSE(FilterExpr::Parse("", &error));
    EXPECT_EQ(error, "Фильтр не может быть пустой строкой");
    // A text of blanks and tabs counts as empty and does not give a parse error.
    EXPECT_FALSE(FilterExpr::Parse(" \t ", &error));
    EXPECT_EQ(error, "Фильтр не может быть пустой строкой");

    // From here to the switch back only EXPECT is used, because a failed ASSERT would leave the
    // test early and later tests would get Ukrainian messages.
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_FALSE(FilterExpr::Parse("", &error));
    EXPECT_EQ(error, "Фільтр не може бути порожнім рядком");
    EXPECT_FALSE(FilterExpr::Parse("Foo", &error));
    EXPECT_EQ(error, "Неправильні параметри: невідоме поле Foo");
    texts::SetActiveLang(texts::Lang::Ru);
}

TEST(GoodsFilter, KeepsItsText) {
    const auto expr = FilterExpr::Parse("Code > 1000 and Qty< 10");
    ASSERT_TRUE(expr);
    // The text is kept as typed, uneven blanks included, and not rebuilt from the parsed
    // expression.
    EXPECT_EQ(expr->Text(), "Code > 1000 and Qty< 10");
}

TEST(GoodsFilter, FieldListAppendsTheFieldNames) {
    // Indexes 0 to 12 are valid and anything outside gives an empty text. The trailing blank lets
    // the next part of an expression follow directly.
    EXPECT_EQ(goods::FilterFieldToken(0), "X ");
    EXPECT_EQ(goods::FilterFieldToken(1), "Code ");
    EXPECT_EQ(goods::FilterFieldToken(12), "ChQty ");
    EXPECT_EQ(goods::FilterFieldToken(13), "");
    EXPECT_EQ(goods::FilterFieldToken(-1), "");
    // Every token names a field the filter knows.
    for (int i = 0; i < 13; ++i) {
        // Some of these texts are refused for their types, as "X = 1" compares a Boolean with a
        // number. The result of Parse is therefore ignored and only a complaint about an unknown
        // field counts as a failure.
        std::string text = std::string(goods::FilterFieldToken(i)) + "= " + "1";
        std::string error;
        FilterExpr::Parse(text, &error);
        EXPECT_EQ(error.find("неизвестное"), std::string::npos) << text;
    }
}

}  // namespace
