// The report grid (StringGrid1): the one text grid in which the report readers, the
// fiscal-memory viewers, the journal and the goods viewers show their tables, with the tools
// of its panel (lines, row height, sizing, hiding, clearing, inserting and deleting) and its
// three exports. Plain C++: the page's Qt model shows it and measures texts for sizing.
//
// Cells hold window text in UTF-8. Each row keeps its cells in one block (an offset table and
// the texts), so a million rows of two short columns take some tens of megabytes, and reading
// a cell is a constant-time lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The width in pixels of a text (UTF-8) in the grid's font.
using TextMeasure = std::function<int(std::string_view text)>;

class ReportGrid {
  public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 18;
    // The padded text export cuts a column's fields to this many characters.
    static constexpr int kExportWidthMax = 255;

    // Empty: 2 columns, 2 rows, one fixed (title) row, no fixed column, grid lines on.
    ReportGrid();
    ReportGrid(ReportGrid&&) noexcept;
    ReportGrid& operator=(ReportGrid&&) noexcept;
    ReportGrid(const ReportGrid&);
    ReportGrid& operator=(const ReportGrid&);
    ~ReportGrid();

    // --- size ---
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int colCount() const { return static_cast<int>(widths_.size()); }
    // At least one row more than the fixed rows; rows dropped lose their cells.
    void setRowCount(int n);
    // At least one column (and more than the fixed columns); cells of dropped columns are
    // lost, new columns are empty and of the default width.
    void setColCount(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);  // the row count grows to keep one row below them
    void setFixedCols(int n);
    void reserveRows(int n) { rows_.reserve(static_cast<std::size_t>(n)); }

    // --- cells (column first, as the grid's own addressing) ---
    // "" for a cell never written, and for a place outside the grid.
    std::string_view cell(int col, int row) const;
    // Throws std::out_of_range outside the grid.
    void setCell(int col, int row, std::string_view text);
    // The row's cells from column 0 on; cells past the given ones become empty. Throws
    // std::out_of_range for a row outside the grid or more cells than columns.
    void setRow(int row, std::span<const std::string_view> cells);
    void setRow(int row, std::initializer_list<std::string_view> cells) {
        setRow(row, std::span<const std::string_view>(cells.begin(), cells.size()));
    }
    void setRow(int row, std::span<const std::string> cells);
    // One empty row at the end; its index.
    int addRow();

    // --- tools of the grid's panel ---
    // bt_clrRep: every cell empty, 2 rows and 2 columns; the fixed rows and columns, the
    // widths of the two columns left, the row height and the grid lines stay.
    void clear();
    // An empty row before `at` (0 .. rowCount), the rows from there on move down.
    void insertRow(int at);
    // InsertEmptyRow: as insertRow, but never among the title rows (the position is raised
    // to the number of fixed rows); the row inserted.
    int insertEmptyRow(int position);
    // Drops a row below the title rows; false (and nothing changes) for a title row, a row
    // outside the grid, or the last row below the titles.
    bool deleteRow(int row);
    // An empty column before `at` (0 .. colCount) of the default width.
    void insertColumn(int at);
    // Drops a column; false (and nothing changes) outside the grid or for the last column.
    bool deleteColumn(int col);
    // Every cell of the column empty.
    void clearColumn(int col);

    // --- looks ---
    // Width in pixels; 0 is a hidden column, which every export skips.
    int colWidth(int col) const;
    void setColWidth(int col, int pixels);
    bool isHidden(int col) const { return colWidth(col) <= 0; }
    void hideColumn(int col) { setColWidth(col, 0); }
    // AutoSizeGridColumn: the widest text of the column's cells, plus the grid-line width,
    // plus 5 pixels. A hidden column becomes visible.
    void autoSizeColumn(int col, const TextMeasure& measure);
    void autoSizeAll(const TextMeasure& measure);
    int gridLineWidth() const { return lineWidth_; }
    void setGridLineWidth(int pixels) { lineWidth_ = pixels < 0 ? 0 : pixels; }
    int defaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int pixels) { rowHeight_ = pixels; }

    // --- exports (hidden columns skipped) ---
    // CSV: for each visible column the cell without leading and trailing blanks, then ";";
    // each row a line ended by CR LF; code page 1251.
    std::string csvText() const;
    // Padded text: for each visible column the cell cut to or padded with blanks to the
    // column's export width (an empty cell gives an empty field), then a tab; each row a line
    // ended by CR LF; code page 1251. The grid itself is never cut.
    std::string paddedText() const;
    // The export width of every column: its longest cell in characters, at most 255.
    std::vector<int> exportWidths() const;
    // Clipboard: for each visible column the trimmed cell, then a tab; each row a line ended
    // by a line feed; UTF-8.
    std::string clipboardText() const;

  private:
    // One row's cells in one block: the count, the end offset of every cell, the texts.
    // Trailing empty cells are not kept; a row without text holds no block at all.
    class Row {
      public:
        Row() = default;
        Row(const Row& other);
        Row& operator=(const Row& other);
        Row(Row&&) noexcept = default;
        Row& operator=(Row&&) noexcept = default;

        std::size_t count() const;
        std::string_view get(std::size_t c) const;
        void set(std::size_t c, std::string_view text);
        void assign(std::span<const std::string_view> cells);
        void assign(std::span<const std::string> cells);
        void insert(std::size_t c);  // an empty cell before c
        void erase(std::size_t c);
        void truncate(std::size_t n);
        void clear() { block_.reset(); }

      private:
        template <class CellAt>
        void rebuild(std::size_t n, CellAt&& cellAt);
        std::size_t blockSize() const;

        std::unique_ptr<char[]> block_;
    };

    void checkCell(int col, int row) const;

    std::vector<Row> rows_;
    std::vector<int> widths_;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int lineWidth_ = 1;
    int rowHeight_ = kDefaultRowHeight;
};

// The fill routines of the readers and viewers (the result is always 0).
// StringToGrid_StatRow writes the cell; StringToGrid_incRow adds one row first.
int StringToGrid_StatRow(ReportGrid& grid, int col, int row, std::string_view text);
int StringToGrid_incRow(ReportGrid& grid, int col, int row, std::string_view text);
void AutoSizeGridColumn(ReportGrid& grid, int col, const TextMeasure& measure);

// The row-height box (ComboBox1).
struct RowHeight {
    enum class Kind {
        Apply,       // set pixels and fontPoints; show text in the box
        Wait,        // still being typed: leave the box and the grid alone
        NotANumber,  // the conversion error
    };
    Kind kind = Kind::Wait;
    int pixels = 0;
    int fontPoints = 0;  // pixels - 8
    std::string text;    // the box's text after clamping
};
// finished: the user left the box or picked a list item. Then an empty text is 15 and the
// value is clamped to 12 .. 36. While typing only a value already in 12 .. 36 applies, so a
// two-digit value can be typed.
RowHeight RowHeightFromText(std::string_view text, bool finished);

// name unchanged when it already ends in ext (case-insensitive), else name + ext.
std::string WithExtension(std::string_view name, std::string_view ext);

// The exports written to a file (atomically). False with the reason in *error.
bool SaveCsv(const ReportGrid& grid, const std::filesystem::path& file,
             std::string* error = nullptr);
bool SavePaddedText(const ReportGrid& grid, const std::filesystem::path& file,
                    std::string* error = nullptr);

}  // namespace reports
