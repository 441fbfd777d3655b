// The readers of the register's report data files "x1.bin", "x2.bin", "x3.bin", "x5.bin" and
// "x6.bin": each turns its file into the rows of the report grid and, for X1, X2 and X3, writes
// a CSV copy ("x1.csv", "x2.csv", "X3.CSV", code page 1251, CR LF). They touch no widget and no
// register, so they can run on the window's worker: the page then shows what the result says.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report_grid.h"

namespace reports {

// Sizes of the report images and of their records.
inline constexpr std::size_t kX1Size = 339;
inline constexpr std::size_t kX2Size = 1536;  // 64 departments of 24 bytes
inline constexpr std::size_t kX5Size = 2112;  // 8 cashiers of 264 bytes
inline constexpr std::size_t kX6Size = 288;   // 24 hours of 12 bytes
inline constexpr std::size_t kX3Base = 64;    // a goods record without its optional fields

// Record length of x3.bin for its flags byte: 64, plus 48 with names (bit 0), plus 8 with
// barcodes (bit 1), plus 4 with stock quantities (bit 2).
std::size_t X3RecordSize(std::uint8_t flags);

struct ReadOptions {
    // Where the CSV copies go; empty: the current folder, which is the working folder.
    std::filesystem::path csvDir;
    // Between day, month and year of the X1 tax-rate date (the short date format's).
    char dateSep = '.';
    // When set, the CSV copy goes into this text instead of a file (csvDir still names it).
    std::string* csvText = nullptr;
};

enum class ReadStatus {
    Ok,
    Missing,     // no such file: the grid is untouched
    Unreadable,  // the file could not be read: the grid is untouched
    Empty,       // an x3.bin of zero bytes: the grid is untouched
    WrongSize,   // X2, X5, X6 not of their exact size: the grid is cleared, no data shown
    Truncated,   // X1 short, or X3's last record cut: what is whole is shown
};

// How the page sizes the columns after a read.
enum class Fit {
    None,
    Autosize,  // as "Авторозмір" does: every column with "Всі" (CBoxSG1) ticked, else the
               // current one
    All,  // make the grid visible, tick "Всі" (CBoxSG1), then size every column
};

struct ReportRead {
    ReadStatus status = ReadStatus::Ok;
    bool gridChanged = false;  // the grid was cleared and filled: the view shows it anew
    Fit fit = Fit::None;
    // Message-log lines (msg_put), UTF-8, in the order they arose.
    std::vector<std::string> messages;
    // X5 with a file of the right size: the boxes cb_cshr1 .. cb_cshr8 (all unticked first,
    // then ticked for every cashier with data). Otherwise the boxes keep their state.
    std::optional<std::array<bool, 8>> cashiers;
    // The CSV copy written; empty when none was (its failure is among the messages).
    std::filesystem::path csv;
    int dataRows = 0;  // rows of data below the titles
};

// Each reader first checks the file (relative names refer to the current folder). When it
// exists it clears `grid`, sets its columns and titles (row 0) and puts one data row after
// the other from row 1 on; the grid keeps one empty row at the end. A reader never changes
// the file it reads; the CSV copy replaces the previous one (written atomically).
ReportRead ReadX1Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options = {});
ReportRead ReadX2Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options = {});
ReportRead ReadX3Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options = {});
ReportRead ReadX5Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options = {});
ReportRead ReadX6Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options = {});

enum class ReportFile { X1, X2, X3, X5, X6 };
// The reader of `kind` over bytes already in memory, as if they were the file `file` (which
// only names it in the messages).
ReportRead ReadReportBytes(ReportFile kind, std::string_view bytes,
                           const std::filesystem::path& file, ReportGrid& grid,
                           const ReadOptions& options = {});

}  // namespace reports
