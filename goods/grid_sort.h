// The grid's title-click sort: the direction alternates over all columns (SortAsc), and the
// last sort is remembered for the arrow (SortField, SortDir). Both directions use the table's one
// collation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "goods_table.h"

namespace goods {

struct SortState {
    bool SortAsc = true;    // the next title click sorts ascending
    std::string SortField;  // field of the last sort
    std::string SortDir;    // "up" after an ascending sort, "down" after a descending one
};

// A click on the title of field's column. Nothing happens (nullopt) when the table is not open
// or empty, or for ordnum; otherwise the table is sorted and the log line comes back:
// "Price. A-Z Index; 12 записей" (descending: "Z-A Index; ").
std::optional<std::string> TitleClickSort(GoodsTable& table, SortState& state, Field field,
                                          bool table_open = true);

// "12 записей" ("12 записів"): the record count line of the goods page.
std::string RecordsLine(size_t count);

}  // namespace goods
