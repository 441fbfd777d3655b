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

namespace goods::files {

// In the order of the goods grid's columns.
enum class FileField : uint8_t {
    ordnum,  // the row number of the view; no value of the record
    X,
    Code,
    Name,
    Price,
    Dep,
    Tax,
    Qty,
    Div,
    Barcode,
    Recntdsbl,
    Sldsbl,
    Snglsl,
    ChQty,
};
inline constexpr std::size_t kFileFieldCount = 14;
extern const std::array<FileField, kFileFieldCount> kFileGridOrder;

inline constexpr std::size_t kFileNameMax = 48;  // UTF-16 units, as the table counts them
inline constexpr int64_t kFileCodeMin = 1;
inline constexpr int64_t kFileCodeMax = 999999;
inline constexpr int kFileDepMin = 1;
inline constexpr int kFileDepMax = 64;
inline constexpr int kFileTaxMin = 1;
// The register's taxes beyond the typed 1..5 come back in files too (as the table keeps them).
inline constexpr int kFileTaxMax = 8;

// The table's spelling: "ordnum", "X", "Code", ..., "Recntdsbl", "ChQty".
std::string_view FileFieldName(FileField f);
// "code", "CODE", "ReCntDsbl" ... find their field; leading and trailing blanks are ignored.
std::optional<FileField> FindFileField(std::string_view name);
bool IsBooleanField(FileField f);

struct GoodsFileRow {
    bool X = false;
    std::optional<int64_t> Code;
    std::string Name;  // UTF-8, at most kFileNameMax UTF-16 units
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
std::string FieldText(const GoodsFileRow& row, FileField f, char decimal_sep = '.');

// Conversions into a field; false with the build's message (naming the field) in *error, the
// row unchanged. ordnum takes nothing and is always accepted.
// Text as a file holds it: "" empties the field (a Boolean: false); numbers take "." or ","
// and blanks around them; Booleans "True"/"False" in any case.
bool SetFieldText(GoodsFileRow& row, FileField f, std::string_view utf8, std::string* error);
// A number cell: integer fields need a whole value; a Boolean field takes nonzero as true; Name
// takes the number's text form.
bool SetFieldNumber(GoodsFileRow& row, FileField f, double value, std::string* error);
// A Boolean cell: Boolean fields and Name ("True"/"False") only.
bool SetFieldBool(GoodsFileRow& row, FileField f, bool value, std::string* error);

// A column that the goods grid shows, with its title (the build's column caption).
struct GoodsFileColumn {
    FileField field;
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
