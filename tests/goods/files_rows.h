// Goods rows that press every field of the goods files to its limits.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "goods_file_row.h"

namespace testing_support {

inline std::vector<goods::files::GoodsFileRow> HardRows() {
    using goods::files::GoodsFileRow;
    std::vector<GoodsFileRow> rows;
    GoodsFileRow r;
    r.X = true;
    r.Code = 1;
    r.Name = "a;b";
    r.Price = 0.01;
    r.Dep = 1;
    r.Tax = 1;
    r.Qty = -2147483.648;
    r.Div = true;
    r.Barcode = std::numeric_limits<int64_t>::max();
    r.Recntdsbl = true;
    r.Snglsl = true;
    r.ChQty = 0.001;
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 999999;
    r.Name = "##x##;##";
    r.Price = 999999.99;
    r.Dep = 64;
    r.Tax = 5;
    r.Qty = 2147483.647;
    r.Barcode = std::numeric_limits<int64_t>::min();
    r.Sldsbl = true;
    r.ChQty = 1.5e20;
    rows.push_back(r);

    r = GoodsFileRow{};  // every field that may be empty is empty
    r.Name = "trailing\\";
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 42;
    r.Name = "<b>&amp; \"quoted\" 'single'</b> < >";
    r.Price = 12.5;
    r.Dep = 2;
    r.Tax = 3;
    r.Qty = 0.5;
    r.Barcode = 4820000000001;
    r.ChQty = -0.125;
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 77;
    r.Name = "Молоко «Ферма» 2,5% Ґґ Єє Її Іі Ўў №";
    r.Price = 31.9;
    r.Dep = 10;
    r.Tax = 2;
    r.Qty = 100;
    r.Barcode = 0;
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 78;
    for (int i = 0; i < 48; ++i) r.Name += i % 2 ? "й" : "Ж";  // 48 characters, 96 bytes
    r.Price = 1;
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 79;
    r.Name = "\\;\\\\x#\\#\\";  // backslash before ";", a double one, "#\#", one at the end
    r.Price = 0;
    r.Qty = 0;
    rows.push_back(r);

    r = GoodsFileRow{};
    r.Code = 80;
    r.Name = "a\\b c\\ d";  // plain backslashes, written as they are
    r.Div = true;
    rows.push_back(r);
    return rows;
}

}  // namespace testing_support
