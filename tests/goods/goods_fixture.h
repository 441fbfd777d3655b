// A few goods with every kind of value (empty fields, Cyrillic, barcodes around 2^53) for the
// goods core's tests.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "goods_record.h"
#include "goods_table.h"

namespace goods_test {

using goods::Field;
using goods::GoodsRecord;

// Describes a goods record as short text literals and turns it into a real GoodsRecord. Make hands
// each text that is present to the record's own SetText, and FiveGoods builds its rows through
// Make. The specs are filled by position, so the member order here must match the braces in
// FiveGoods.
struct GoodSpec {
    bool x;
    std::optional<std::string> code, name, price, dep, tax, qty;
    bool div;
    std::optional<std::string> barcode;
    bool recnt, sld, sngl;
    std::optional<std::string> chqty;
};

// An absent text leaves the field as a new record has it. A text that SetText refuses throws its
// message, so a mistake in a spec stops the test instead of leaving a value out.
inline GoodsRecord Make(const GoodSpec& s) {
    GoodsRecord r;
    auto set = [&](Field f, const std::optional<std::string>& v) {
        std::string err;
        if (v && !r.SetText(f, *v, &err)) throw std::runtime_error(err);
    };
    r.SetBool(Field::X, s.x);
    set(Field::Code, s.code);
    set(Field::Name, s.name);
    set(Field::Price, s.price);
    set(Field::Dep, s.dep);
    set(Field::Tax, s.tax);
    set(Field::Qty, s.qty);
    r.SetBool(Field::Div, s.div);
    set(Field::Barcode, s.barcode);
    r.SetBool(Field::Recntdsbl, s.recnt);
    r.SetBool(Field::Sldsbl, s.sld);
    r.SetBool(Field::Snglsl, s.sngl);
    set(Field::ChQty, s.chqty);
    return r;
}

// Rows 0..4.
inline std::vector<GoodsRecord> FiveGoods() {
    // Marks an absent value, which is not the same as "0" in the first row's ChQty. The barcodes
    // of rows 1 and 2 differ by one and would become equal if they passed through a double.
    const auto n = std::nullopt;
    return {
        Make({true, "1", "Молоко", "12.5", "1", "1", "5", false, "4820000000001", false, false,
              false, "0"}),
        Make({false, "1001", "молоко 2,5%", "13.45", "2", "2", "9.5", true, "9007199254740993",
              true, false, false, n}),
        Make({false, "2000", "Хліб", "8", "3", n, "15", false, "9007199254740992", false, true,
              false, n}),
        Make({true, "999999", "Apple", n, "64", "5", "1.5", false, n, false, false, true, n}),
        Make({false, "500", "apple", "0.5", n, "3", n, false, "-1", false, false, false, "2"}),
    };
}

// The view as stored row ids.
inline std::vector<goods::RowId> ViewIds(const goods::GoodsTable& t) {
    return t.View();
}

}  // namespace goods_test
