/*
 * Converts a range file of fixed-size records into a CSV file and reports the outcome as a code
 * with a message. ReadFMBin drives it: load the bytes, let ParseFmRange check the size and build
 * the lines, then write them out. A failure at any step ends the run with its own code.
 */
#include "fm_range.h"

#include "atomic_file.h"
#include "journal_render.h"
#include "text_fmt.h"
#include "window_messages.h"

namespace reports {

std::string FmRangeLine(const uint8_t* r) {
    std::string out;
    out.reserve(200);
    fmt::dec(out, fmt::i32(r));
    out.push_back(';');
    fmt::dec(out, uint32_t{r[4]});
    out.push_back('/');
    fmt::dec(out, uint32_t{r[5]});
    out.push_back('/');
    fmt::dec(out, uint32_t{fmt::u16(r + 6)});
    out.push_back(';');
    // The offsets are not continuous: bytes 40 to 55 and 88 to 103 are left out of the line, so a
    // plain loop over eight amounts would read the wrong fields.
    for (size_t at : {8, 16, 24, 32, 56, 64, 72, 80}) {
        fmt::sum(out, fmt::i64(r + at));
        out.push_back(';');
    }
    for (size_t at : {104, 108, 112, 116}) {
        fmt::dec(out, fmt::i32(r + at));
        out.push_back(';');
    }
    return out;
}

FmRangeResult ParseFmRange(std::span<const uint8_t> data) {
    FmRangeResult res;
    res.records = data.size() / kFmRangeRecordSize;
    res.leftover = data.size() % kFmRangeRecordSize;
    // Unlike the daily file, an empty one is refused here. 250 bytes give 2 records and 10 left
    // over, so the message starts with "2.10".
    if (res.records == 0 || res.leftover != 0) {
        res.code = 304;
        res.message = std::to_string(res.records) + "." + std::to_string(res.leftover) + " " +
                      std::string(texts::WText(texts::WMsg::DataError));
        return res;
    }
    res.message =
        std::to_string(res.records) + " " + std::string(texts::WText(texts::WMsg::FmRangeRecords));
    res.lines.reserve(res.records);
    for (size_t i = 0; i < res.records; ++i)
        res.lines.push_back(FmRangeLine(data.data() + i * kFmRangeRecordSize));
    return res;
}

FmRangeResult ReadFMBin(const std::filesystem::path& rangeFile,
                        const std::filesystem::path& workDir) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!LoadFileBytes(rangeFile, bytes, &reason)) {
        FmRangeResult res;
        res.code = 311;
        res.message = rangeFile.string() + ": " + reason;
        return res;
    }
    FmRangeResult res = ParseFmRange(bytes);
    // Returning before the write is what keeps the earlier CSV when the size is wrong.
    if (res.code != 0) return res;
    std::string data;
    for (const auto& line : res.lines) {
        data += line;
        data += "\r\n";
    }
    const auto csv = workDir / kFmRangeCsv;
    if (!ecr::WriteFileAtomic(csv, data, &reason)) {
        // The code and message now describe the failed write, but records and lines still hold the
        // parsed data.
        res.code = 312;
        res.message = csv.string() + ": " + reason;
    }
    return res;
}

}  // namespace reports
