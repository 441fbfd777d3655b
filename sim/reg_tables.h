// Settings-tables family: the register's numbered tables of fixed-size records, read with "01"
// and written with "00" + table + record index. Table 0 (the model identification) is the
// identity family's; table 35 shows the identity family's version text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "sim_bytes.h"

namespace sim {

class Register;

struct TableLayout {
    std::int32_t table;
    std::size_t recordSize;
    std::int32_t records;  // the index `records` (or any negative index) is the whole table
    bool writable;
};

// The layout of a table, or nullptr for a table the register does not have.
const TableLayout* tableLayout(std::int32_t table);

struct TablesState {
    std::map<std::int32_t, Bytes> data;  // every record of a table, one after another
    TablesState();
};

// One record of a table as the register holds it; empty for an unknown table or record.
Bytes tableRecord(Register& r, std::int32_t table, std::int32_t index);

}  // namespace sim
