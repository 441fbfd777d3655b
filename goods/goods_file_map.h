// Between the goods files and the local table: a table record as a file row and back, the
// shown records in view order, and the replacing import's new table file with the old one
// kept as "goods.old". The one place where the two kinds of goods record meet.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "goods_fields.h"
#include "goods_file_row.h"
#include "goods_record.h"
#include "goods_table.h"

namespace goods::files {

inline constexpr std::string_view kTableFile = "goods.cds";
inline constexpr std::string_view kTableBackup = "goods.old";

GoodsFileRow ToFileRow(const GoodsRecord& record);
std::vector<GoodsFileRow> ToFileRows(const std::vector<GoodsRecord>& records);
// False with the build's message (naming the field) in *error; out is then unspecified.
bool ToRecord(const GoodsFileRow& row, GoodsRecord& out, std::string* error);

// Every row or none: false with the position (from 1) of the first row the table refuses in
// *bad_row and the message in *error; out is then unchanged.
bool ToRecords(const std::vector<GoodsFileRow>& rows, std::vector<GoodsRecord>& out, int* bad_row,
               std::string* error);

// The records the table shows, in view order (what every export writes).
std::vector<GoodsRecord> ShownRecords(const GoodsTable& table);

// Makes packet the table file folder/goods.cds: the new file is written beside it first, then
// the old one (if any) becomes goods.old (replacing an older backup), then the new one takes
// its name. False with the reason in *error, the table file then as it was. *kept tells
// whether an old table was kept.
bool InstallTableFile(const std::filesystem::path& folder, std::string_view packet, bool* kept,
                      std::string* error);

}  // namespace goods::files
