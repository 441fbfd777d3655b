/*
 * Keeps a text table as packed rows beside a list of column widths, whose length is the column
 * count. A row may store fewer cells than that, and those beyond its end read as empty. Cell edits
 * build a new block for the row they touch, while the grid's methods check positions and keep at
 * least one row and column beyond the fixed ones. The exports walk the rows, skip columns of width
 * 0 and build one string, which the save functions pass to an atomic file write.
 */
#include "report_grid.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "atomic_file.h"
#include "cp1251.h"

namespace reports {

// ---- one row's block ----

namespace {

using Offset = std::uint32_t;

// Copying the bytes avoids reading a char buffer through an integer pointer, so alignment does not
// matter.
Offset readOffset(const char* p) {
    Offset v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void writeOffset(char* p, Offset v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

// The block's first word is the number of stored cells, up to the last one with text; it can be
// less than the grid's column count.
std::size_t ReportGrid::Row::count() const {
    return block_ ? readOffset(block_.get()) : 0;
}

// The last end offset is also the total text length. Cells "ab", "", "c" store the words 3, 2, 2,
// 3 and the text "abc": 4 x 4 + 3 = 19 bytes.
std::size_t ReportGrid::Row::blockSize() const {
    const std::size_t n = count();
    if (n == 0) return 0;
    return sizeof(Offset) * (1 + n) + readOffset(block_.get() + sizeof(Offset) * n);
}

// A cell begins where the one before it ends, so word c gives the start and word c + 1 the end. In
// "ab", "", "c" cell 2 runs from 2 to 3. The view points into the block and is invalid once the
// row is changed.
std::string_view ReportGrid::Row::get(std::size_t c) const {
    const std::size_t n = count();
    if (c >= n) return {};
    const char* p = block_.get();
    const Offset begin = c == 0 ? 0 : readOffset(p + sizeof(Offset) * c);
    const Offset end = readOffset(p + sizeof(Offset) * (c + 1));
    return std::string_view(p + sizeof(Offset) * (1 + n) + begin, end - begin);
}

ReportGrid::Row::Row(const Row& other) {
    *this = other;
}

// The new block is filled before the old one is dropped, so a failed allocation leaves the row
// unchanged.
ReportGrid::Row& ReportGrid::Row::operator=(const Row& other) {
    if (this == &other) return *this;
    const std::size_t size = other.blockSize();
    if (size == 0) {
        block_.reset();
    } else {
        std::unique_ptr<char[]> copy(new char[size]);
        std::memcpy(copy.get(), other.block_.get(), size);
        block_ = std::move(copy);
    }
    return *this;
}

// Lays out cells 0 .. n-1 (cellAt(i) gives each) in a fresh block. The texts may point into
// the old block, which is released only after the copy.
template <class CellAt>
void ReportGrid::Row::rebuild(std::size_t n, CellAt&& cellAt) {
    while (n > 0 && cellAt(n - 1).empty()) --n;
    // Reached with n at 0 when no cell has text, which keeps the rule that such a row has no
    // block.
    if (n == 0) {
        block_.reset();
        return;
    }
    // Measuring first allows a single allocation. Offsets are 32 bits wide, so a longer total is
    // refused here, before the old block is touched.
    std::size_t text = 0;
    for (std::size_t i = 0; i < n; ++i) text += cellAt(i).size();
    if (text > UINT32_MAX) throw std::length_error("report grid row too long");
    const std::size_t head = sizeof(Offset) * (1 + n);
    std::unique_ptr<char[]> fresh(new char[head + text]);
    char* p = fresh.get();
    writeOffset(p, static_cast<Offset>(n));
    Offset end = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view t = cellAt(i);
        // An empty view may carry a null pointer, which must not reach memcpy even with length 0.
        if (!t.empty()) std::memcpy(p + head + end, t.data(), t.size());
        end += static_cast<Offset>(t.size());
        writeOffset(p + sizeof(Offset) * (1 + i), end);
    }
    block_ = std::move(fresh);
}

// Writing empty text past the stored cells changes nothing. Otherwise the row grows as far as
// needed: with 2 cells stored, writing cell 4 rebuilds 5, and cells 2 and 3 come out empty because
// get returns nothing for them.
void ReportGrid::Row::set(std::size_t c, std::string_view text) {
    const std::size_t n = count();
    if (c >= n && text.empty()) return;
    rebuild(std::max(n, c + 1), [&](std::size_t i) { return i == c ? text : get(i); });
}

void ReportGrid::Row::assign(std::span<const std::string_view> cells) {
    rebuild(cells.size(), [&](std::size_t i) { return cells[i]; });
}

void ReportGrid::Row::assign(std::span<const std::string> cells) {
    rebuild(cells.size(), [&](std::size_t i) { return std::string_view(cells[i]); });
}

// Past the stored cells there is nothing to shift, since the new cell would read as empty anyway.
void ReportGrid::Row::insert(std::size_t c) {
    const std::size_t n = count();
    if (c >= n) return;
    rebuild(n + 1, [&](std::size_t i) {
        return i < c ? get(i) : i == c ? std::string_view() : get(i - 1);
    });
}

// Cells after c move one place left. Empty cells then left at the end are dropped as well:
// removing cell 2 from "a", "", "b" leaves a count of 1.
void ReportGrid::Row::erase(std::size_t c) {
    const std::size_t n = count();
    if (c >= n) return;
    rebuild(n - 1, [&](std::size_t i) { return get(i < c ? i : i + 1); });
}

void ReportGrid::Row::truncate(std::size_t n) {
    if (n >= count()) return;
    rebuild(n, [&](std::size_t i) { return get(i); });
}

// ---- the grid ----

ReportGrid::ReportGrid() : rows_(2), widths_(2, kDefaultColWidth) {}
// A grid that another was move-constructed from has no rows or columns left, below the usual
// minimum, so assign it a new grid before using it again.
ReportGrid::ReportGrid(ReportGrid&&) noexcept = default;
ReportGrid& ReportGrid::operator=(ReportGrid&&) noexcept = default;
ReportGrid::ReportGrid(const ReportGrid&) = default;
ReportGrid& ReportGrid::operator=(const ReportGrid&) = default;
ReportGrid::~ReportGrid() = default;

void ReportGrid::setRowCount(int n) {
    n = std::max(n, fixedRows_ + 1);
    rows_.resize(static_cast<std::size_t>(n));
}

// Shrinking must also cut the rows; otherwise the old texts would come back when the columns are
// added again. Growing leaves the rows alone, as absent cells already read as empty.
void ReportGrid::setColCount(int n) {
    n = std::max(n, std::max(1, fixedCols_ + 1));
    if (n < colCount())
        for (Row& r : rows_) r.truncate(static_cast<std::size_t>(n));
    widths_.resize(static_cast<std::size_t>(n), kDefaultColWidth);
}

void ReportGrid::setFixedRows(int n) {
    fixedRows_ = std::max(n, 0);
    if (rowCount() <= fixedRows_) setRowCount(fixedRows_ + 1);
}

void ReportGrid::setFixedCols(int n) {
    fixedCols_ = std::max(n, 0);
    if (colCount() <= fixedCols_) setColCount(fixedCols_ + 1);
}

// Guards the writing methods. The exception's text gives column, row and grid size, as in "5,2
// outside 4x10".
void ReportGrid::checkCell(int col, int row) const {
    if (col < 0 || col >= colCount() || row < 0 || row >= rowCount())
        throw std::out_of_range("report grid cell " + std::to_string(col) + "," +
                                std::to_string(row) + " outside " + std::to_string(colCount()) +
                                "x" + std::to_string(rowCount()));
}

// Needs no upper check on the column, because Row::get returns an empty view past the stored
// cells. The row index goes straight into the vector and must be checked here.
std::string_view ReportGrid::cell(int col, int row) const {
    if (col < 0 || row < 0 || row >= rowCount()) return {};
    return rows_[static_cast<std::size_t>(row)].get(static_cast<std::size_t>(col));
}

void ReportGrid::setCell(int col, int row, std::string_view text) {
    checkCell(col, row);
    rows_[static_cast<std::size_t>(row)].set(static_cast<std::size_t>(col), text);
}

// Both checks come before the assignment, so a refused row keeps its old cells and no row can hold
// more cells than there are columns.
void ReportGrid::setRow(int row, std::span<const std::string_view> cells) {
    checkCell(0, row);
    if (cells.size() > widths_.size()) throw std::out_of_range("report grid row too wide");
    rows_[static_cast<std::size_t>(row)].assign(cells);
}

void ReportGrid::setRow(int row, std::span<const std::string> cells) {
    checkCell(0, row);
    if (cells.size() > widths_.size()) throw std::out_of_range("report grid row too wide");
    rows_[static_cast<std::size_t>(row)].assign(cells);
}

int ReportGrid::addRow() {
    rows_.emplace_back();
    return rowCount() - 1;
}

void ReportGrid::clear() {
    rows_.clear();
    // Clearing a vector keeps its capacity; this asks for the memory of a large report to be given
    // back.
    rows_.shrink_to_fit();
    rows_.resize(2);
    widths_.resize(2, kDefaultColWidth);
    // Two rows and two columns must still leave one of each below the fixed ones.
    if (fixedRows_ > 1) fixedRows_ = 1;
    if (fixedCols_ > 1) fixedCols_ = 1;
}

// Accepts a position equal to the row count, which appends. Later positions are refused, as they
// would lie outside the vector.
void ReportGrid::insertRow(int at) {
    if (at < 0 || at > rowCount()) throw std::out_of_range("report grid row insert");
    rows_.insert(rows_.begin() + at, Row());
}

// The row count stays above the fixed rows, so the bounds passed to clamp are in order, as it
// requires.
int ReportGrid::insertEmptyRow(int position) {
    position = std::clamp(position, fixedRows_, rowCount());
    insertRow(position);
    return position;
}

bool ReportGrid::deleteRow(int row) {
    if (row < fixedRows_ || row >= rowCount() || rowCount() <= fixedRows_ + 1) return false;
    rows_.erase(rows_.begin() + row);
    return true;
}

// Rows and widths must shift together, or texts would appear under another column's width.
void ReportGrid::insertColumn(int at) {
    if (at < 0 || at > colCount()) throw std::out_of_range("report grid column insert");
    for (Row& r : rows_) r.insert(static_cast<std::size_t>(at));
    widths_.insert(widths_.begin() + at, kDefaultColWidth);
}

// The limit keeps one column beyond the fixed ones: with two fixed columns, a grid of three
// refuses the deletion.
bool ReportGrid::deleteColumn(int col) {
    if (col < 0 || col >= colCount() || colCount() <= std::max(1, fixedCols_ + 1)) return false;
    for (Row& r : rows_) r.erase(static_cast<std::size_t>(col));
    widths_.erase(widths_.begin() + col);
    return true;
}

void ReportGrid::clearColumn(int col) {
    if (col < 0 || col >= colCount()) return;
    for (Row& r : rows_) r.set(static_cast<std::size_t>(col), {});
}

int ReportGrid::colWidth(int col) const {
    if (col < 0 || col >= colCount()) return 0;
    return widths_[static_cast<std::size_t>(col)];
}

void ReportGrid::setColWidth(int col, int pixels) {
    if (col < 0 || col >= colCount()) return;
    widths_[static_cast<std::size_t>(col)] = std::max(pixels, 0);
}

// Empty cells are not measured. A column without text still gets the line width plus 5, which is 6
// pixels with the default line.
void ReportGrid::autoSizeColumn(int col, const TextMeasure& measure) {
    if (col < 0 || col >= colCount()) return;
    int widest = 0;
    for (const Row& r : rows_) {
        const std::string_view t = r.get(static_cast<std::size_t>(col));
        if (!t.empty()) widest = std::max(widest, measure(t));
    }
    widths_[static_cast<std::size_t>(col)] = widest + lineWidth_ + 5;
}

void ReportGrid::autoSizeAll(const TextMeasure& measure) {
    for (int c = 0; c < colCount(); ++c) autoSizeColumn(c, measure);
}

// ---- exports ----

namespace {

// Strips control characters as well as spaces. The unsigned cast matters: bytes of non-ASCII UTF-8
// would be negative as signed char and be cut off as blanks.
std::string_view trimmed(std::string_view t) {
    std::size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    return t.substr(b, e - b);
}

// ASCII bytes are the same in UTF-8 and code page 1251, so such text can skip the conversion.
bool isAscii(std::string_view t) {
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A cell as 8-bit text: one byte a character, so lengths are in characters.
void appendCp1251(std::string& out, std::string_view utf8) {
    if (isAscii(utf8))
        out += utf8;
    else
        out += ecr::Utf8ToCp1251(utf8);
}

// Counts the bytes that are not UTF-8 continuation bytes: "Дата" has 8 bytes, 4 of them
// continuations, and gives 4.
std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string ReportGrid::csvText() const {
    std::string out;
    for (const Row& r : rows_) {
        // Runs over the grid's columns, not the row's stored cells, so short rows still get a
        // separator for each visible column.
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            if (widths_[c] <= 0) continue;
            appendCp1251(out, trimmed(r.get(c)));
            out += ';';
        }
        out += "\r\n";
    }
    return out;
}

// Hidden columns are measured too, so the result can be indexed by grid column.
std::vector<int> ReportGrid::exportWidths() const {
    std::vector<int> w(widths_.size(), 0);
    for (const Row& r : rows_) {
        const std::size_t n = std::min(r.count(), w.size());
        for (std::size_t c = 0; c < n; ++c) {
            const std::string_view t = r.get(c);
            // A text never has more characters than bytes, so one whose byte length does not
            // exceed the width found so far cannot widen the column and need not be counted.
            if (static_cast<std::size_t>(w[c]) >= t.size()) continue;  // never fewer bytes
            w[c] = std::max(w[c],
                            static_cast<int>(std::min<std::size_t>(charCount(t), kExportWidthMax)));
        }
    }
    return w;
}

std::string ReportGrid::paddedText() const {
    const std::vector<int> width = exportWidths();
    std::string out, field;
    for (const Row& r : rows_) {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            if (widths_[c] <= 0) continue;
            const std::string_view t = r.get(c);
            if (!t.empty()) {
                field.clear();
                appendCp1251(field, t);
                const auto w = static_cast<std::size_t>(width[c]);
                // One byte is one character here, so resize both cuts and pads: with width 6,
                // "Дата" is 4 bytes and gains two blanks.
                field.resize(w, ' ');
                out += field;
            }
            out += '\t';
        }
        out += "\r\n";
    }
    return out;
}

std::string ReportGrid::clipboardText() const {
    std::string out;
    for (const Row& r : rows_) {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            if (widths_[c] <= 0) continue;
            out += trimmed(r.get(c));
            out += '\t';
        }
        out += '\n';
    }
    return out;
}

// ---- fill routines and helpers ----

int StringToGrid_StatRow(ReportGrid& grid, int col, int row, std::string_view text) {
    grid.setCell(col, row, text);
    return 0;
}

// Adding the row first makes the old row count a valid index. The text goes to the row the caller
// names, which need not be the one just added.
int StringToGrid_incRow(ReportGrid& grid, int col, int row, std::string_view text) {
    grid.addRow();
    grid.setCell(col, row, text);
    return 0;
}

void AutoSizeGridColumn(ReportGrid& grid, int col, const TextMeasure& measure) {
    grid.autoSizeColumn(col, measure);
}

// While typing, "2" waits and "24" applies as 24 pixels with 16 points. Once finished, "50"
// becomes 36 pixels with 28 points.
RowHeight RowHeightFromText(std::string_view text, bool finished) {
    RowHeight h;
    const std::string_view t = trimmed(text);
    int value = 0;
    if (t.empty()) {
        if (!finished) return h;
        value = 15;
    } else {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // On overflow from_chars leaves value as it was, so a number beyond the range is chosen by
        // sign. The clamp below then brings it to 12 or 36 once finished; while typing it waits.
        if (ec == std::errc::result_out_of_range) {
            value = t[0] == '-' ? 0 : 1000;  // a long run of digits is still a number
        } else if (ec != std::errc() || end != t.data() + t.size()) {
            // The parse must use up the trimmed text, so "18px" is an error rather than 18.
            h.kind = RowHeight::Kind::NotANumber;
            return h;
        }
        if (!finished && (value < 12 || value > 36)) return h;
    }
    value = std::clamp(value, 12, 36);
    h.kind = RowHeight::Kind::Apply;
    h.pixels = value;
    h.fontPoints = value - 8;
    h.text = std::to_string(value);
    return h;
}

// Folds ASCII letters only: "Report.CSV" with ".csv" stays unchanged, while "Report" becomes
// "Report.csv". A name shorter than the extension never enters the loop, which keeps the index
// from wrapping.
std::string WithExtension(std::string_view name, std::string_view ext) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    bool has = name.size() >= ext.size();
    for (std::size_t i = 0; has && i < ext.size(); ++i)
        has = lower(name[name.size() - ext.size() + i]) == lower(ext[i]);
    std::string out(name);
    if (!has) out += ext;
    return out;
}

bool SaveCsv(const ReportGrid& grid, const std::filesystem::path& file, std::string* error) {
    return ecr::WriteFileAtomic(file, grid.csvText(), error);
}

bool SavePaddedText(const ReportGrid& grid, const std::filesystem::path& file, std::string* error) {
    return ecr::WriteFileAtomic(file, grid.paddedText(), error);
}

}  // namespace reports
