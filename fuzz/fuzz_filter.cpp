// Arbitrary text as a goods filter. A filter that parses must parse again, with the same
// verdict on every sample record, when wrapped in ways that cannot change its meaning:
// parentheses, a double "not" (unknown stays unknown) and "and true". Parsing and evaluation
// stay bounded: the parser limits nodes and nesting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "filter_expr.h"
#include "goods_record.h"

namespace {

// Names the property that failed before stopping.
void check(bool ok, unsigned line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "property at line %u failed\n", line);
    std::abort();
}

std::vector<goods::GoodsRecord> samples() {
    using goods::Field;
    std::vector<goods::GoodsRecord> out(4);  // the first one all empty
    const char* values[][13] = {
        // X, Code, Name, Price, Dep, Tax, Qty, Div, Barcode, Recntdsbl, Sldsbl, Snglsl, ChQty
        {"True", "1", "Milk", "12.5", "1", "1", "3", "False", "4820000000001", "False", "True",
         "False", "0"},
        {"False", "999999", "", "0", "64", "8", "-1.5", "True", "0", "True", "False", "True",
         "2,25"},
        {"True", "42", "a'b", "99999.99", "2", "3", "0.001", "True", "", "True", "True", "True",
         ""},
    };
    const Field fields[] = {Field::X,       Field::Code,      Field::Name,   Field::Price,
                            Field::Dep,     Field::Tax,       Field::Qty,    Field::Div,
                            Field::Barcode, Field::Recntdsbl, Field::Sldsbl, Field::Snglsl,
                            Field::ChQty};
    for (size_t r = 0; r < 3; ++r)
        for (size_t f = 0; f < 13; ++f) out[r + 1].SetText(fields[f], values[r][f]);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static const std::vector<goods::GoodsRecord> records = samples();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto expr = goods::FilterExpr::Parse(text, &error);
    if (!expr) {
        check(!error.empty());
        return 0;
    }
    std::vector<bool> verdict;
    for (const auto& r : records) verdict.push_back(expr->Matches(r));
    // The same text parses to the same verdicts again.
    const auto again = goods::FilterExpr::Parse(expr->Text());
    check(again.has_value());
    for (size_t i = 0; i < records.size(); ++i) check(again->Matches(records[i]) == verdict[i]);
    // Wrapped: only the node and nesting limits may refuse a text close to them.
    // Parentheses, signs and "not" each nest one level deeper.
    size_t opens = 0;
    for (char c : text) opens += c == '(' || c == '+' || c == '-' || c == 'n' || c == 'N';
    const bool small = size < 512 && opens < 100;
    for (const std::string& wrapped : {"(" + text + ")", "not (not (" + text + "))",
                                       "(" + text + ") and true", "false or (" + text + ")"}) {
        const auto w = goods::FilterExpr::Parse(wrapped);
        check(w.has_value() || !small);
        if (!w) continue;
        for (size_t i = 0; i < records.size(); ++i) check(w->Matches(records[i]) == verdict[i]);
    }
    return 0;
}
