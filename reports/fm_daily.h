// The daily fiscal-memory records (table 3, one 264-byte record per Z report) as the register
// sends them into "fmtbl33_<n>.bin": the fetch command, the record lines, the 35-column grid
// with its titles, and the CSV copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "row_sink.h"

namespace reports {

inline constexpr size_t kFmDailyRecordSize = 264;
inline constexpr size_t kFmDailyColumns = 35;
inline constexpr std::string_view kFmDailyFilter = "FMTbl3*.bin";

// "read_fm_table;3;<n>;;": every record up to n into the default reply file; a number above
// the count of records gets them all.
std::string FmDailyFetchLine(int32_t number);

// One record as its line: 34 fields, each followed by ";" (record number; date as two-digit
// day, separator, two-digit month, separator, year; the thirty amounts with two decimals;
// the sales and the return receipt counts). record holds kFmDailyRecordSize bytes.
std::string FmDailyLine(const uint8_t* record, char dateSep);

struct FmDailyFile {
    // 0; 304 when the size is not a whole number of records (nothing is shown then); 311
    // when the file is missing or cannot be read.
    int code = 0;
    size_t records = 0;  // whole records in the file
    std::vector<std::string> lines;
    // Empty on success, otherwise the message-log line (window text): "Файл не найден: name",
    // or "Ошибка: 304" for a size that is not a whole number of records.
    std::string message;
};

FmDailyFile ParseFmDaily(std::span<const uint8_t> data, char dateSep);
FmDailyFile ReadFmDailyFile(const std::filesystem::path& path, char dateSep);

// The title row, 35 cells, in the build's language.
std::vector<std::string> FmDailyTitles();
// The data rows: the row number (from 1), then the 34 fields of the line, trimmed.
void FmDailyRows(const FmDailyFile& file, RowSink& sink);

// The CSV copy: the records file's name with the extension ".csv", in the working folder.
std::filesystem::path FmDailyCsvPath(const std::filesystem::path& workDir,
                                     const std::filesystem::path& recordsFile);
// The lines with CR LF each, written atomically; false with the reason in *error.
bool WriteFmDailyCsv(const FmDailyFile& file, const std::filesystem::path& csvPath,
                     std::string* error = nullptr);

}  // namespace reports
