// The goods table's file ("goods.cds", the templates, the ".cds" items): the client data set's
// XML data packet in UTF-8, so that XML files of the Windows tool load here. A binary data packet
// or a damaged file is refused with a message and nothing is changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "goods_record.h"
#include "goods_table.h"

namespace goods {

// The packet with the thirteen stored fields and one ROW per record, in the given order.
std::string WriteDataPacket(const std::vector<GoodsRecord>& records);
// The table's records: all in stored order, or the shown ones in view order.
std::string WriteDataPacket(const GoodsTable& table, bool shown_only);

// Reads a packet into out (replaced only on success). Fields are matched by name in any case;
// every stored field must be there; extra fields are ignored; every value must suit its field.
// False with the build's message in *error, naming name (the file).
bool ReadDataPacket(std::string_view bytes, std::vector<GoodsRecord>& out, std::string* error,
                    std::string_view name = "goods.cds");

// The whole file into the table (ReplaceAll); on any failure the table is unchanged.
bool LoadGoodsFile(const std::filesystem::path& path, GoodsTable& table, std::string* error);
// Every record in stored order, written atomically (temporary file, then rename).
bool SaveGoodsFile(const std::filesystem::path& path, const GoodsTable& table, std::string* error);
// The shown records in view order (the exports' form), written atomically.
bool SaveShownGoods(const std::filesystem::path& path, const GoodsTable& table, std::string* error);

}  // namespace goods
