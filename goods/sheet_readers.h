// Readers of one sheet of a spreadsheet file into typed cells: ".xls" (BIFF, read by a helper
// process through freexl) and ".xlsx" (through libzip and the XML stream reader: shared
// strings, inline strings, numbers, Booleans). The sheet is found by its name without regard
// to case. Cells refer to their text in the table's one store, so a text shared by many cells
// is kept once; the reads stop at the bounds of sheet_limits.h with a message that says so.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_stop.h"
#include "goods_file_row.h"
#include "sheet_limits.h"

namespace goods::files {

inline constexpr std::size_t kSheetMaxCells = TALVEXIO_SHEET_MAX_CELLS;
inline constexpr std::size_t kSheetMaxStrings = TALVEXIO_SHEET_MAX_STRINGS;
inline constexpr std::size_t kSheetMaxBytes = TALVEXIO_SHEET_MAX_BYTES;
inline constexpr std::size_t kSheetMaxReportLines = TALVEXIO_SHEET_MAX_REPORT_LINES;

struct SheetCell {
    enum class Kind : uint8_t { Empty, Number, Text, Bool };
    Kind kind = Kind::Empty;
    bool boolean = false;
    uint32_t col = 0;   // from 0
    uint32_t text = 0;  // Text: its index in the table's texts
    double number = 0;
};

struct SheetRow {
    int number = 0;      // the sheet's row number, from 1
    uint32_t begin = 0;  // its cells: cells[begin, end), columns ascending
    uint32_t end = 0;
};

struct SheetTable {
    // Rows with a cell (kept or not), ascending; the first of them is the header row.
    std::vector<SheetRow> rows;
    std::vector<SheetCell> cells;

    std::span<const SheetCell> cellsOf(const SheetRow& row) const {
        return {cells.data() + row.begin, row.end - row.begin};
    }
    std::string_view text(const SheetCell& cell) const { return text(cell.text); }
    std::string_view text(uint32_t index) const {
        const uint32_t from = index ? ends_[index - 1] : 0;
        return std::string_view(chars_).substr(from, ends_[index] - from);
    }
    std::size_t textCount() const { return ends_.size(); }
    // The index of a new text; false past the bounds.
    bool addText(std::string_view s, uint32_t& index);
    void clear() { *this = SheetTable(); }

  private:
    std::string chars_;
    std::vector<uint32_t> ends_;
};

// Chooses the columns to keep, called once for each header cell (its text, a number in its
// text form) in column order; no filter keeps every column.
using ColumnFilter = std::function<bool(std::string_view header)>;

struct SheetRead {
    GoodsImport::Failure failure = GoodsImport::Failure::None;
    std::string error;  // the build's message, naming the file
    SheetTable table;
    bool ok() const { return failure == GoodsImport::Failure::None; }
};

// The text a header cell names its column by.
std::string HeaderText(const SheetTable& table, const SheetCell& cell);

// Collects a sheet's cells row by row: the first row with a cell is the header and picks the
// kept columns; later rows keep only those. The bounds on cells and texts are checked here.
class SheetBuilder {
  public:
    SheetBuilder(SheetTable& table, ColumnFilter keep) : table_(table), keep_(std::move(keep)) {}
    void startRow(int number);
    // Whether the cell of this column will be kept (the header row asks for every cell).
    bool keeps(uint32_t col) const;
    // False past the bound on cells.
    bool add(SheetCell cell);
    void endRow();
    SheetTable& table() { return table_; }

  private:
    SheetTable& table_;
    ColumnFilter keep_;
    std::vector<bool> kept_;  // by column, decided by the header row
    bool header_done_ = false, in_header_ = false, row_has_cell_ = false;
    int row_ = 0;
    std::size_t seen_ = 0;
};

// The path of the .xls helper; empty (the default) finds it beside the running program, else
// in the build tree. A wall-clock time of zero is the one of sheet_limits.h (tests shorten it).
void SetXlsHelper(std::filesystem::path helper, std::chrono::milliseconds wall = {});
std::filesystem::path XlsHelper();

// A stop asked ends a reader with FileStopped; the .xls helper is then killed and reaped.
SheetRead ReadXlsxSheet(const std::filesystem::path& path, std::string_view sheet,
                        const ColumnFilter& keep = {}, const FileStop& stop = {});
// The same from the bytes of a workbook in memory, name only naming it in messages.
SheetRead ReadXlsxSheetBytes(std::string_view bytes, const std::filesystem::path& name,
                             std::string_view sheet, const ColumnFilter& keep = {},
                             const FileStop& stop = {});
SheetRead ReadXlsSheet(const std::filesystem::path& path, std::string_view sheet,
                       const ColumnFilter& keep = {}, const FileStop& stop = {});
// Chooses the reader by the file's first bytes (a ZIP archive or a compound document), so a
// file named for the other kind is read all the same; anything else is refused.
SheetRead ReadSpreadsheetSheet(const std::filesystem::path& path, std::string_view sheet,
                               const ColumnFilter& keep = {}, const FileStop& stop = {});

}  // namespace goods::files
