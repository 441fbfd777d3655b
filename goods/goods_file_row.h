// One goods record as the goods files carry it (CSV, spreadsheets, HTML), apart from the local
// table: the table's thirteen stored fields as typed values, each non-Boolean one possibly empty.
// The conversions check the table's own ranges, so a row that converted here fits the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "goods_fields.h"

namespace goods::files {

// The fields, their names and limits are the table's own (goods_fields.h): a file's column is
// a goods::Field.

struct GoodsFileRow {
    bool X = false;
    std::optional<int64_t> Code;
    std::string Name;  // UTF-8, at most kNameMax UTF-16 units
    std::optional<double> Price;
    std::optional<int> Dep;
    std::optional<int> Tax;
    std::optional<double> Qty;
    bool Div = false;
    std::optional<int64_t> Barcode;
    bool Recntdsbl = false;
    bool Sldsbl = false;
    bool Snglsl = false;
    std::optional<double> ChQty;

    bool operator==(const GoodsFileRow&) const = default;
};

// The field's own text form (the table's "as text"): integers in decimal, floating fields with
// up to 15 significant digits and decimal_sep, Booleans "True"/"False", an empty field "".
// ordnum gives "" (the caller knows the row's position).
std::string FieldText(const GoodsFileRow& row, Field f, char decimal_sep = '.');

// Conversions into a field; false with the build's message (naming the field) in *error, the
// row unchanged. ordnum takes nothing and is always accepted.
// Text as a file holds it: "" empties the field (a Boolean: false); numbers take "." or ","
// and blanks around them; Booleans "True"/"False" in any case.
bool SetFieldText(GoodsFileRow& row, Field f, std::string_view utf8, std::string* error);
// A number cell: integer fields need a whole value; a Boolean field takes nonzero as true; Name
// takes the number's text form.
bool SetFieldNumber(GoodsFileRow& row, Field f, double value, std::string* error);
// A Boolean cell: Boolean fields and Name ("True"/"False") only.
bool SetFieldBool(GoodsFileRow& row, Field f, bool value, std::string* error);

// A column that the goods grid shows, with its title (the build's column caption).
struct GoodsFileColumn {
    Field field;
    std::string title;
};

// What an import hands back: every row, or none at all.
struct GoodsImport {
    enum class Failure {
        None,
        Unreadable,  // the file could not be read
        WrongKind,   // not a file of the kind asked for, or damaged
        NoSheet,     // a spreadsheet without the sheet "Goods"
        BadValue,    // a value that its field cannot take
    };
    Failure failure = Failure::None;
    std::vector<GoodsFileRow> rows;  // empty unless ok()
    std::string error;               // the build's message, one line, naming the file
    int row = 0;                     // file line or sheet row (from 1) of the first refusal
    std::string field;               // field of the first refusal
    // Spreadsheets: one report line per refused value, as the import logs them.
    std::vector<std::string> report;

    bool ok() const { return failure == Failure::None; }
};

}  // namespace goods::files
