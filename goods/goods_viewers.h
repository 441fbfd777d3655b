// The four goods-file viewers as parsers: each turns a file into the rows of the report grid and
// hands them, one at a time, to a callback, so the page pours them into its grid and tests
// collect them. A row is its grid row number and its cells from column 0; cells beyond those
// given keep what the grid held. Fixed-length records are cut by byte position (one character
// per byte, code page 1251); a short last record is shown as far as it goes, never read past.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace goods::files {

// Cells are UTF-8 and valid only during the call.
using ViewerRowFn = std::function<void(int row, std::span<const std::string> cells)>;

enum class GoodsViewer {
    GoodsCsv,         // "Goods*.csv": ";"-separated goods lines, the write button's source
    FixedInput,       // "Goods_in*.dat": 58-byte records
    FixedOutput,      // "Goods_out*.txt": 59-byte records, the 59th byte not shown
    SeparatedOutput,  // "Goods_out*.csv": ";"-separated, fields 1 to 7 shown
};

struct ViewerSpec {
    int columns;              // the grid's column count
    int rows;                 // the grid's row count before the first record
    bool clears_grid;         // the grid is cleared first (its clear action)
    bool hides_column0;       // column 0 gets width 0 after the fill
    std::string_view filter;  // the open dialog's filter
    std::size_t record_size;  // fixed-length records: bytes a record, else 0
    std::size_t block_size;   // fixed-length records: bytes a read
};
const ViewerSpec& SpecOf(GoodsViewer viewer);

// Feeds the viewer's rows for the file's bytes to fn: the title row where the viewer has one,
// a row per record or line (number k in column 0 of row k), then the closing rows (a row with
// only its number and an empty row, or one empty row). Returns the number of records shown.
std::size_t RunViewer(GoodsViewer viewer, std::string_view bytes, const ViewerRowFn& fn);
// The same for a file; false with the build's message in *error when it cannot be read (fn is
// then never called).
bool RunViewerFile(GoodsViewer viewer, const std::filesystem::path& path, const ViewerRowFn& fn,
                   std::size_t* records, std::string* error);

}  // namespace goods::files
