/*
 * Turns a block of fixed-size binary records into text lines that serve both the report grid and
 * the CSV copy. Reading a file leads through the size check to one line per record, held in an
 * FmDailyFile; the row and CSV functions then work from those lines and never go back to the
 * bytes. The order of fields in a line, the titles and the cells must therefore stay in step. No
 * state is kept between calls.
 */
#include "fm_daily.h"

#include "atomic_file.h"
#include "journal_render.h"
#include "text_fmt.h"
#include "window_messages.h"

namespace reports {
namespace {

std::string wtext(texts::WMsg id) {
    return std::string(texts::WText(id));
}

// The cast matters where char is signed: without it, UTF-8 bytes from 0x80 up would compare as
// negative and be cut off as blanks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<uint8_t>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<uint8_t>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string FmDailyFetchLine(int32_t number) {
    return "read_fm_table;3;" + std::to_string(number) + ";;";
}

// Reads at fixed offsets with no length check, so the caller must supply a full record;
// ParseFmDaily does so by refusing uneven sizes first.
std::string FmDailyLine(const uint8_t* r, char dateSep) {
    std::string out;
    out.reserve(400);
    fmt::dec(out, fmt::i32(r));
    out.push_back(';');
    fmt::two(out, r[4]);
    out.push_back(dateSep);
    fmt::two(out, r[5]);
    out.push_back(dateSep);
    fmt::dec(out, uint32_t{fmt::u16(r + 6)});
    out.push_back(';');
    // Amounts fill bytes 8 to 247, so the counts start at 248 and 252. The record's last eight
    // bytes are not put in the line.
    for (size_t i = 0; i < 30; ++i) {
        fmt::sum(out, fmt::i64(r + 8 + 8 * i));
        out.push_back(';');
    }
    fmt::dec(out, fmt::i32(r + 248));
    out.push_back(';');
    fmt::dec(out, fmt::i32(r + 252));
    out.push_back(';');
    return out;
}

FmDailyFile ParseFmDaily(std::span<const uint8_t> data, char dateSep) {
    FmDailyFile f;
    f.records = data.size() / kFmDailyRecordSize;
    // A size of 530 gives records = 2 but code 304 and no lines, so test code rather than records.
    // Empty input passes as zero records.
    if (data.size() % kFmDailyRecordSize != 0) {
        f.code = 304;
        f.message = wtext(texts::WMsg::Error) + ": 304";
        return f;
    }
    f.lines.reserve(f.records);
    for (size_t i = 0; i < f.records; ++i)
        f.lines.push_back(FmDailyLine(data.data() + i * kFmDailyRecordSize, dateSep));
    return f;
}

FmDailyFile ReadFmDailyFile(const std::filesystem::path& path, char dateSep) {
    // With the error_code overload a failed lookup doesn't throw; it returns false and is reported
    // as file not found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        FmDailyFile f;
        f.code = 311;
        f.message = wtext(texts::WMsg::FileNotFound) + ": " + path.string();
        return f;
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!LoadFileBytes(path, bytes, &reason)) {
        FmDailyFile f;
        f.code = 311;
        f.message = path.string() + ": " + reason;
        return f;
    }
    return ParseFmDaily(bytes, dateSep);
}

std::vector<std::string> FmDailyTitles() {
    using texts::WMsg;
    std::vector<std::string> t;
    t.reserve(kFmDailyColumns);
    t.push_back("  #");
    t.push_back(wtext(WMsg::FmRecordNo));
    t.push_back(wtext(WMsg::FmDate));
    const WMsg groups[] = {WMsg::FmGroup1, WMsg::FmGroup2, WMsg::FmGroup3, WMsg::FmGroup4,
                           WMsg::FmGroup5};
    const WMsg words[] = {WMsg::FmTurnover, WMsg::FmVat, WMsg::FmLevy};
    // The nesting fixes the column order: 2 sides x 3 words x 5 groups = 30 titles, matching the
    // amounts by position. The second side's second word and third group is amount 15 + 5 + 2 =
    // 22, read from byte 8 + 176 = 184.
    for (WMsg side : {WMsg::FmSales, WMsg::FmReturns}) {
        for (WMsg word : words) {
            for (WMsg g : groups) t.push_back(wtext(word) + " " + wtext(g) + ", " + wtext(side));
        }
    }
    t.push_back(wtext(WMsg::FmReceiptCount) + ", " + wtext(WMsg::FmSales));
    t.push_back(wtext(WMsg::FmReceiptCount) + ", " + wtext(WMsg::FmReturns));
    return t;
}

void FmDailyRows(const FmDailyFile& file, RowSink& sink) {
    std::vector<std::string_view> cells;
    cells.reserve(kFmDailyColumns);
    std::string number;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        number = std::to_string(i + 1);
        cells.clear();
        cells.push_back(number);
        std::string_view rest = file.lines[i];
        // Each field ends with a semicolon, so rest is empty after the 34th and no blank cell is
        // added. The cells are views into number and the line; number is rewritten for the next
        // row.
        while (!rest.empty() && cells.size() < kFmDailyColumns) {
            const size_t at = rest.find(';');
            cells.push_back(trimmed(rest.substr(0, at)));
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + 1);
        }
        sink.row(cells);
    }
}

std::filesystem::path FmDailyCsvPath(const std::filesystem::path& workDir,
                                     const std::filesystem::path& recordsFile) {
    // Only the file name is kept, so records files of the same name from different folders map to
    // the same CSV path.
    return workDir / recordsFile.filename().replace_extension(".csv");
}

bool WriteFmDailyCsv(const FmDailyFile& file, const std::filesystem::path& csvPath,
                     std::string* error) {
    std::string data;
    for (const auto& line : file.lines) {
        data += line;
        data += "\r\n";
    }
    return ecr::WriteFileAtomic(csvPath, data, error);
}

}  // namespace reports
