// The binary goods commands the transfers send through the bulk transfer, the deletion's text
// command lines, and the result file of a deletion. Packets are byte strings: every byte value
// 0..255 kept as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace goods {

// Prefixes that go before every queued entry.
inline const std::string kAddPrefix = "30";                          // add or update a record
inline const std::string kWholeBasePrefix = std::string("32\0", 3);  // next whole-base record
inline const std::string kQtyPrefix = "33";                          // quantity change

// "32", 2 and the start position: announces a whole-base write (7 bytes).
std::string WholeBaseHeader(int32_t from);
// The 8 bytes after "33": quantity in thousandths, then the goods code.
std::string QtyEntry(int32_t qty, int32_t code);

// The goods code a packet (prefix and entry) carries, for the log: "33" at offset 6, "30" at 2,
// a whole-base record at 3; false for any other packet.
bool PacketGoodsCode(std::string_view payload, int32_t& code);

// --- deletion ---
std::string DeleteAllPayload();                               // "31", 2
std::string DeleteRangePayload(int32_t first, int32_t last);  // "31", 3, first, last
// "del_plu;1;" and the barcode's trimmed digits; false when the text is no 64-bit integer or 0.
bool BarcodeDeleteLine(std::string_view barcode_text, std::string& line);
std::string CodeDeleteLine(int32_t code);  // "del_plu;0;" code ";"

inline constexpr const char* kDeleteAllFile = "dltdplu.bin";
inline constexpr const char* kDeleteRangeFile = "dltdplu3.bin";

struct DeletedGood {
    int32_t code = 0;
    uint8_t result = 0;  // the register's result code for it
};
// The 5-byte entries of a deletion's result file; 304 (and nothing) when the size is not a
// multiple of 5, else 0.
int32_t ParseDeleteResult(std::string_view bytes, std::vector<DeletedGood>& out);
// "Удаление товаров" and one line per entry: "Код товара", code, " - ", the result's text.
std::vector<std::string> DeleteResultLines(const std::vector<DeletedGood>& entries);

// A queue saved as the Parts' text file: each entry's exact bytes and CR LF.
std::string QueueFileBytes(const std::vector<std::string>& entries);

}  // namespace goods
