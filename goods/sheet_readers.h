// Readers of one sheet of a spreadsheet file into typed cells: ".xls" (BIFF, through freexl) and
// ".xlsx" (through libzip and the XML stream reader: shared strings, inline strings, numbers,
// Booleans). The sheet is found by its name without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "goods_file_row.h"

namespace goods::files {

struct SheetCell {
    enum class Kind { Empty, Number, Text, Bool };
    Kind kind = Kind::Empty;
    double number = 0;
    bool boolean = false;
    std::string text;  // UTF-8
};

struct SheetRow {
    int number = 0;                                // the sheet's row number, from 1
    std::vector<std::pair<int, SheetCell>> cells;  // column from 0, ascending, no empty cells
};

struct SheetTable {
    std::vector<SheetRow> rows;  // ascending, rows without cells left out
};

struct SheetRead {
    GoodsImport::Failure failure = GoodsImport::Failure::None;
    std::string error;  // the build's message, naming the file
    SheetTable table;
    bool ok() const { return failure == GoodsImport::Failure::None; }
};

SheetRead ReadXlsxSheet(const std::filesystem::path& path, std::string_view sheet);
SheetRead ReadXlsSheet(const std::filesystem::path& path, std::string_view sheet);
// Chooses the reader by the file's first bytes (a ZIP archive or a compound document), so a
// file named for the other kind is read all the same; anything else is refused.
SheetRead ReadSpreadsheetSheet(const std::filesystem::path& path, std::string_view sheet);

}  // namespace goods::files
