// What goes into a goods write's queue, built on the GUI thread before the sender starts: the
// goods file from the table's view, a goods file chosen by the user, the rows of a goods CSV
// shown in the report grid, and the quantity changes. Every line and dialog text here is code
// page 1251; every queue entry and binary file holds the exact bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "goods_table.h"

namespace goods {

inline constexpr const char* kGoodsFile = "Goods.bin";
inline constexpr const char* kBstrFile = "bstr.bin";
inline constexpr const char* kGoodsCsvQueueFile = "Goodscsv.dat";
inline constexpr const char* kQtyDatFile = "qty_out.dat";
inline constexpr const char* kQtyTxtFile = "qty_out.txt";

// --- the goods file from the table ---

struct PreparedGoods {
    std::vector<std::string> records;  // 70 bytes each, in view order
    std::vector<std::string> log;      // the message-log lines, in order
    // A valid record came after 5120 had been prepared: it and the rest were left out.
    bool limitReached = false;
    int dialogKind = 2;  // the closing dialog: 2 the summary, 1 the limit error
    std::string dialog;  // its text, lines joined by LF CR
    size_t PreparedCount() const { return records.size(); }
};

// Checks every record of the view (filter and sort applied) and encodes the valid ones; a
// record with a bad field is named in the log and left out. Exactly 5120 valid records are
// prepared; a 5121st is refused with the limit dialog. dir is the working folder the closing
// texts name.
PreparedGoods MkECRGoodsDB(const GoodsTable& table, const std::filesystem::path& dir,
                           bool translit = false);
// "Goods.bin" (the records) and, unless the limit ended the preparation, "bstr.bin" (each record
// and CR LF). False with the system's reason in *error.
bool WriteGoodsFiles(const std::filesystem::path& dir, const PreparedGoods& prepared,
                     std::string* error = nullptr);

// --- a goods file chosen by the user ---

enum class GoodsFileRead { Ok, NotFound, WrongSize, ReadError };
// The file's 70-byte blocks, one entry each; size gets the file's size.
GoodsFileRead ReadGoodsFile(const std::filesystem::path& file, std::vector<std::string>& entries,
                            uintmax_t& size);
// "Неправильный файл", (a blank when blank), the name, "; fs=" and the size.
std::string WrongGoodsFileText(const std::string& name, uintmax_t size, bool blank);
// "Количество товаров для кассы: n" in the form of the button (blank) or the menu item.
std::string GoodsFileCountText(size_t n, bool blank);

// --- the rows of a goods CSV shown in the report grid ---

struct QueueBuild {
    std::vector<std::string> entries;
    std::vector<std::string> log;
};
// rows: the grid's rows from row 1, each with its cells from column 0 (column 1 code, 2 Addinf,
// 3 department, 4 price, 5 barcode, 6 name, 7 quantity) as window text (UTF-8). A row with a
// bad cell is logged and left out.
QueueBuild CsvRowsToQueue(const std::vector<std::vector<std::string>>& rows);

// "Goodscsv.dat" (each entry's bytes and CR LF) and its log line "Дата Сохранен в <file>".
bool WriteGoodsCsvQueue(const std::filesystem::path& dir, const std::vector<std::string>& entries,
                        std::string& log, std::string* error = nullptr);

// --- quantity changes ---

struct QtyBuild {
    std::vector<std::string> entries;  // 8 bytes each: quantity, code
    std::vector<std::string> lines;    // "qty_out.txt": ChQty text ";" Code text ";"
    std::vector<std::string> log;
};
// One packet per record of the view. A code that is no goods code is logged and left out; so is
// a quantity that does not fit the packet (it is named, never dropped in silence).
QtyBuild MkQtyPackets(const GoodsTable& table, char decimal_sep);
// "qty_out.dat" (the packets' bytes and CR LF) and "qty_out.txt".
bool WriteQtyFiles(const std::filesystem::path& dir, const QtyBuild& build,
                   std::string* error = nullptr);

// The value typed for "set the quantity of all shown records": text for the table, or false with
// *error when it is no number (not_a_number set) or does not fit a goods packet.
bool CheckQtyInput(std::string_view typed, std::string& text, bool& not_a_number,
                   std::string* error = nullptr);

// Writes bytes atomically, false with the system's reason in *error.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error);

}  // namespace goods
