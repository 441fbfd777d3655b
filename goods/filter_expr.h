// The goods table's filter language, parsed into a typed expression tree and evaluated per
// record; the text is never handed to any other language.
//
//   filter  := or
//   or      := and { "or" and }          and := not { "and" not }
//   not     := "not" not | cmp           cmp := sum [ ("=" | "<>" | ">=" | "<=" | ">" | "<") sum ]
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/") unary }
//   unary   := [ "+" | "-" ] primary
//   primary := number | 'text' | "text" | true | false | field | "(" or ")"
//
// Words and field names in any case; a number is digits with an optional fraction after "."
// or "," ("QTY=1,5"); '' inside a quoted text is one quote. Types are checked when parsing:
// numbers with numbers (Code and Barcode exactly as 64-bit integers), texts with texts (case
// matters), Booleans with Booleans by "=" and "<>"; a Boolean field alone is a condition.
// An empty field, or a division by zero, makes a comparison unknown, and a record is kept only
// when the whole condition is true.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "goods_record.h"

namespace goods {

class FilterExpr {
  public:
    // The expression, or nullopt with the build's message in *error ("Неправильные параметры: "
    // and the reason; the empty-filter message for a blank text).
    static std::optional<FilterExpr> Parse(std::string_view text, std::string* error = nullptr);

    bool Matches(const GoodsRecord& record) const;
    const std::string& Text() const { return text_; }

  private:
    enum class Type : uint8_t { Bool, Int, Double, Text };
    enum class Op : uint8_t {
        Lit,
        FieldRef,
        Neg,
        Not,
        And,
        Or,
        Add,
        Sub,
        Mul,
        Div,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge,
    };
    struct Node {
        Op op;
        Type type;
        Field field = Field::ordnum;
        int32_t a = -1, b = -1;  // operands
        Value lit;
    };
    struct Val;
    class Parser;
    Val eval(int32_t node, const GoodsRecord& r) const;

    std::vector<Node> nodes_;
    int32_t root_ = -1;
    std::string text_;
};

// The filter panel's field list: the text that choosing item 0..12 appends ("X ", "Code ", ...
// "ChQty "); "" for any other item.
std::string_view FilterFieldToken(int item);

}  // namespace goods
