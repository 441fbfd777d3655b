// The fiscal-memory range file "fmt.bin" (120-byte records: number, date, eight amounts, four
// counts) converted into "fmT3Rng.csv".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

inline constexpr size_t kFmRangeRecordSize = 120;
inline constexpr std::string_view kFmRangeFile = "fmt.bin";
inline constexpr std::string_view kFmRangeCsv = "fmT3Rng.csv";

// One record as its CSV line: number;d/m/yyyy;eight amounts;four counts; (each followed by
// ";", day and month not padded). record holds kFmRangeRecordSize bytes.
std::string FmRangeLine(const uint8_t* record);

struct FmRangeResult {
    // 0; 304 when the file holds no whole record or its size is not a whole number of
    // records; 311 when it cannot be read; 312 when the CSV file cannot be written.
    int code = 0;
    size_t records = 0;   // whole records
    size_t leftover = 0;  // bytes after the last whole record
    std::vector<std::string> lines;
    // The message-log line (window text): "<n> записей с данными из фискальной памяти", or
    // "<records>.<leftover> Ошибка в данных", or the file and the system's reason.
    std::string message;
};

FmRangeResult ParseFmRange(std::span<const uint8_t> data);
// Reads the range file and, when its size is right, writes kFmRangeCsv into workDir (CR LF
// after each line, atomically); a file of the wrong size leaves the CSV file as it was.
FmRangeResult ReadFMBin(const std::filesystem::path& rangeFile,
                        const std::filesystem::path& workDir);

}  // namespace reports
