/*
 * Sorts the goods table on a title click, flips the shared direction for the next click and builds
 * the log line with the record count.
 */
#include "grid_sort.h"

#include "window_messages.h"

namespace goods {

std::string RecordsLine(size_t count) {
    std::string line = std::to_string(count);
    line += ' ';
    line += texts::WText(texts::WMsg::GdsRecords);
    return line;
}

std::optional<std::string> TitleClickSort(GoodsTable& table, SortState& state, Field field,
                                          bool table_open) {
    if (!table_open || table.RecordCount() == 0 || field == Field::ordnum) return std::nullopt;
    // Refused clicks have returned above and use up no direction. From a fresh state, clicking
    // Price and then Name sorts Price ascending and Name descending.
    const bool ascending = state.SortAsc;
    state.SortAsc = !ascending;
    state.SortDir = ascending ? "up" : "down";
    state.SortField = std::string(FieldName(field));
    table.SortBy(field, ascending);
    std::string line = state.SortField;
    line += ". ";
    line += ascending ? "A-Z Index; " : "Z-A Index; ";
    line += RecordsLine(table.ViewCount());
    return line;
}

}  // namespace goods
