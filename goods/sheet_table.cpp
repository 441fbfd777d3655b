// The sheet's cells and their one store of texts, and the collecting of kept columns.
#include <limits>

#include "goods_file_text.h"
#include "sheet_readers.h"

namespace goods::files {

// The texts lie end to end in chars_, and ends_ holds the offset just past each one: adding "ab"
// and then "cde" gives ends_ {2, 5}, so text 1 is bytes 2 to 5. A refused text leaves the store
// and index as they were.
bool SheetTable::addText(std::string_view s, uint32_t& index) {
    if (ends_.size() >= kSheetMaxStrings || s.size() > kSheetMaxBytes - chars_.size()) return false;
    chars_.append(s);
    ends_.push_back(static_cast<uint32_t>(chars_.size()));
    index = static_cast<uint32_t>(ends_.size() - 1);
    return true;
}

std::string HeaderText(const SheetTable& table, const SheetCell& cell) {
    switch (cell.kind) {
        case SheetCell::Kind::Number:
            return FloatText(cell.number);
        case SheetCell::Kind::Text:
            return std::string(table.text(cell));
        default:
            return {};
    }
}

void SheetBuilder::startRow(int number) {
    row_ = number;
    row_has_cell_ = false;
    in_header_ = !header_done_;
}

bool SheetBuilder::keeps(uint32_t col) const {
    return in_header_ || (col < kept_.size() && kept_[col]);
}

bool SheetBuilder::add(SheetCell cell) {
    if (++seen_ > kSheetMaxCells) return false;
    // The row is listed at its first cell even if that cell is then dropped; with begin equal to
    // end it has no cells.
    if (!row_has_cell_) {
        row_has_cell_ = true;
        table_.rows.push_back(SheetRow{row_, static_cast<uint32_t>(table_.cells.size()),
                                       static_cast<uint32_t>(table_.cells.size())});
    }
    if (in_header_) {
        // Columns the header row skips stay false: headers in columns 0 and 3 make four entries,
        // and later cells in 1 and 2 are dropped.
        if (cell.col >= kept_.size()) kept_.resize(cell.col + 1u, false);
        kept_[cell.col] = !keep_ || keep_(HeaderText(table_, cell));
        if (!kept_[cell.col]) return true;
    } else if (!keeps(cell.col)) {
        return true;
    }
    table_.cells.push_back(cell);
    table_.rows.back().end = static_cast<uint32_t>(table_.cells.size());
    return true;
}

void SheetBuilder::endRow() {
    // A row without cells leaves the header still to be found, so the next row is tried.
    if (in_header_ && row_has_cell_) header_done_ = true;
    in_header_ = false;
}

}  // namespace goods::files
