// The goods table's files: the client data set's data packet in both its forms. "goods.cds",
// the templates, the ".cds" export and the profile's member are written as the binary packet;
// the ".xml" export as the XML packet in UTF-8. Either form is read, told apart by its first
// bytes. A damaged file is refused with a message and nothing is changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "file_stop.h"
#include "goods_record.h"
#include "goods_table.h"

namespace goods {

// The writers of a records vector end with FileStopped when stop was asked.
// The XML packet with the thirteen stored fields and one ROW per record, in the given order.
std::string WriteXmlPacket(const std::vector<GoodsRecord>& records,
                           const files::FileStop& stop = {});
// The table's records: all in stored order, or the shown ones in view order.
std::string WriteXmlPacket(const GoodsTable& table, bool shown_only);
// The binary packet of the same fields and records.
std::string WriteBinaryPacket(const std::vector<GoodsRecord>& records,
                              const files::FileStop& stop = {});
std::string WriteBinaryPacket(const GoodsTable& table, bool shown_only);

// Reads a packet of either form into out (replaced only on success). Fields are matched by
// name in any case; every stored field must be there; extra fields are ignored; every value
// must fit its stored type (not the ranges a user's edit is held to). False with the build's
// message in *error, naming name (the file), and for a bad value the record and the field.
// A stop asked ends the read with FileStopped, out unchanged.
bool ReadDataPacket(std::string_view bytes, std::vector<GoodsRecord>& out, std::string* error,
                    std::string_view name = "goods.cds", const files::FileStop& stop = {});

// The whole file into the table (ReplaceAll); on any failure the table is unchanged.
bool LoadGoodsFile(const std::filesystem::path& path, GoodsTable& table, std::string* error);
// Every record in stored order as the binary packet, written atomically (temporary file, then
// rename).
bool SaveGoodsFile(const std::filesystem::path& path, const GoodsTable& table, std::string* error);
// The shown records in view order as the binary packet, written atomically.
bool SaveShownGoods(const std::filesystem::path& path, const GoodsTable& table, std::string* error);

}  // namespace goods
