// The register's 70-byte goods record and the local table's record, both ways: what a read puts
// into the table, the text forms of the read's files, and what the preparation makes of a table
// record before it goes to the register.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "good_rec.h"
#include "goods_record.h"
#include "window_messages.h"

namespace goods {

// A window message as code page 1251 text: every line and dialog text of the transfers is in the
// link's code page, like the link's own lines.
std::string AnsiText(texts::WMsg id);

// --- register record to table ---

// The 48 name bytes without their trailing blanks and control characters; zero bytes inside
// are dropped too (the register pads with them). Code page 1251.
std::string TrimmedName(const ecr::GoodRec& rec);

// The read's rules: X false, ChQty 0, price and quantity through their two- and three-decimal
// texts, department plus one, tax bits 0..7 as Tax 1..8 (6..8 keep the bits 5..7 that have no
// group of their own, so they go back unchanged), the flag bits as the Booleans. A code or a
// department the table cannot hold stays empty and *note (when given) gets a log line naming it.
GoodsRecord TableRecordOf(const ecr::GoodRec& rec, std::string* note = nullptr);

// One line of "plu.txt" without its line end: the table's texts of X, Code, Name, Price, Dep,
// Tax, Qty, Div, Barcode, Recntdsbl, Sldsbl, Snglsl and ChQty, each followed by a TAB.
std::string PluTxtLine(const GoodsRecord& r, char decimal_sep);

// One line of "GoodsECR.csv" without its line end: code; Addinf; department; price with two
// decimals; barcode; name as the register has it; quantity with three decimals; (each followed by
// ";").
std::string GoodsEcrCsvLine(const ecr::GoodRec& rec, char decimal_sep);

// The goods-file viewer's columns 1 to 7: code, Addinf, department, price, barcode, name (code
// page 1251), quantity.
std::array<std::string, 7> GoodsBinRow(const ecr::GoodRec& rec);

// --- table record to register record ---

struct RecordCheck {
    ecr::GoodRec rec;
    std::string errors;  // the error words in field order, each followed by a blank
    int64_t code = 0;    // the table's code (0 when empty)
    bool ok() const { return errors.empty() && code != 0; }
};

// The preparation's rules field by field; translit runs the name through TranslitName first.
RecordCheck RegisterRecordOf(const GoodsRecord& r, bool translit = false);

// Cyrillic letters replaced by their Latin spellings; other characters stay.
std::u16string TranslitName(std::u16string_view name);

}  // namespace goods
