// Arbitrary bytes as each of the report files x1.bin, x2.bin, x3.bin, x5.bin and x6.bin, read
// in memory (the CSV copy into a text). Nothing may be read past the end (ASan), the grid gets
// its titles, one row per data row and the empty row, the CSV copy a line per data row
// besides its header lines (more where register texts hold line breaks), and reading the same bytes
// again gives the same grid.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report_grid.h"
#include "report_readers.h"

namespace {

using namespace reports;

// Names the property that failed before stopping.
void check(bool ok, unsigned line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "property at line %u failed\n", line);
    std::abort();
}

size_t countLines(const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++n;
    return n;
}

bool sameGrid(const ReportGrid& a, const ReportGrid& b) {
    if (a.rowCount() != b.rowCount() || a.colCount() != b.colCount()) return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.colCount(); ++c)
            if (a.cell(c, r) != b.cell(c, r)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the file; the rest is its bytes.
    static const ReportFile kinds[] = {ReportFile::X1, ReportFile::X2, ReportFile::X3,
                                       ReportFile::X5, ReportFile::X6};
    const ReportFile kind = kinds[data[0] % 5];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    ReportGrid grid;
    std::string csv;
    ReadOptions options;
    options.csvText = &csv;
    const ReportRead read = ReadReportBytes(kind, bytes, "x.bin", grid, options);
    // The copy holds every byte once at most, as text of a few bytes a byte.
    check(csv.size() <= 64 * bytes.size() + 4096);
    check(read.status != ReadStatus::Missing && read.status != ReadStatus::Unreadable);
    check(read.dataRows >= 0);
    if (read.status == ReadStatus::Empty) {
        check(kind == ReportFile::X3 && bytes.empty() && !read.gridChanged);
        return 0;
    }
    check(read.gridChanged);
    const bool exact = read.status == ReadStatus::Ok || read.status == ReadStatus::Truncated;
    if (read.status == ReadStatus::WrongSize) {
        check(kind == ReportFile::X2 || kind == ReportFile::X5 || kind == ReportFile::X6);
        check(read.dataRows == 0 && csv.empty() && read.csv.empty());
    }
    if (read.status == ReadStatus::Truncated)
        check(kind == ReportFile::X1 || kind == ReportFile::X3);
    if (exact) {
        // Titles, the data rows, the empty row.
        check(grid.rowCount() == read.dataRows + 2);
        switch (kind) {
            case ReportFile::X1:
                // Levy and goods names go into the copy byte for byte, line breaks and all.
                check(read.dataRows <= 48 && countLines(csv) >= 2);
                break;
            case ReportFile::X2:
                check(read.dataRows <= 64 &&
                      countLines(csv) == static_cast<size_t>(read.dataRows) + 1);
                break;
            case ReportFile::X3:
                check(static_cast<size_t>(read.dataRows) ==
                      (bytes.size() - 1) / X3RecordSize(static_cast<uint8_t>(bytes[0])));
                check(countLines(csv) >= static_cast<size_t>(read.dataRows) + 2);
                break;
            case ReportFile::X5:
                check(read.dataRows <= 8 && read.cashiers.has_value());
                break;
            case ReportFile::X6:
                check(read.dataRows <= 24);
                break;
        }
    }
    // Deterministic, and the grid is the reader's alone: the old content does not leak in.
    ReportGrid again;
    again.setColCount(40);
    again.setRowCount(5);
    again.setCell(39, 4, "old");
    std::string csv2;
    options.csvText = &csv2;
    const ReportRead second = ReadReportBytes(kind, bytes, "x.bin", again, options);
    check(second.status == read.status && second.dataRows == read.dataRows);
    check(second.messages == read.messages && csv2 == csv);
    check(sameGrid(grid, again));
    return 0;
}
