// What the readers make of a file of 70-byte goods records: the table fill with "plu.txt", the
// "GoodsECR.csv" conversion, and the goods-file viewer's rows. Only whole records are read; the
// bytes after the last one are counted, never taken for a record.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "good_rec.h"
#include "goods_record.h"

namespace goods {

inline constexpr const char* kPluFile = "plu.bin";
inline constexpr const char* kPluTxtFile = "plu.txt";
inline constexpr const char* kGoodsEcrBinFile = "GoodsECR.bin";
inline constexpr const char* kGoodsEcrCsvFile = "GoodsECR.csv";

// The whole records of the file; false when it does not exist or cannot be read.
bool ReadGoodRecs(const std::filesystem::path& file, std::vector<ecr::GoodRec>& recs,
                  size_t& rest_bytes);

struct PluFill {
    std::vector<GoodsRecord> records;  // in file order, by the read's rules
    std::string pluTxt;                // "plu.txt": one line a record, CR LF, code page 1251
    std::vector<std::string> notes;    // log lines for values the table could not hold
    size_t restBytes = 0;
};
// false when the file does not exist ("Нет данных").
bool LoadPluFile(const std::filesystem::path& file, char decimal_sep, PluFill& out);

// "GoodsECR.csv" from the records: one line each, CR LF, no header.
std::string GoodsEcrCsv(const std::vector<ecr::GoodRec>& recs, char decimal_sep);

// "Get PLU": "GoodsECR.csv" beside "GoodsECR.bin" in dir. False when the reply file is missing
// (nothing written); otherwise log gets "N записей".
bool WriteGoodsEcrCsv(const std::filesystem::path& dir, char decimal_sep, std::string& log,
                      std::string* error = nullptr);

// The viewer's grid: row 0 the titles in columns 0..7, then one row per record (column 0 its
// number from 1), then one empty row; 9 columns.
std::vector<std::array<std::string, 9>> GoodsBinGrid(const std::vector<ecr::GoodRec>& recs);

}  // namespace goods
