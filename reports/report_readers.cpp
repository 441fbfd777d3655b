/*
 * Decodes the register's binary reports X1, X2, X3, X5 and X6 into a ReportGrid, and for X1 to X3
 * also into a CSV copy. A table gives each kind its reader and the number of bytes to load; files
 * and in-memory bytes end in the same reader. Each reader clears the grid, sets the column count,
 * fills rows below title row 0 and returns status, messages and the wanted column fit in
 * ReportRead. Numbers are read strictly in file order, so the sequence of reads is the layout.
 */
#include "report_readers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "atomic_file.h"
#include "byte_reader.h"
#include "codecs.h"
#include "cp1251.h"
#include "file_read.h"
#include "text_format.h"
#include "window_messages.h"

namespace reports {

using ecr::ByteReader;
using texts::WMsg;
using texts::WText;

// Has to agree with the reads in readX3: code, price and two blocks of four figures take 64 bytes,
// and the flags add a 48-byte name, an 8-byte barcode and a 4-byte stock. Flags 0x05 thus add 52
// bytes.
std::size_t X3RecordSize(std::uint8_t flags) {
    std::size_t n = kX3Base;
    if (flags & 0x01) n += 48;
    if (flags & 0x02) n += 8;
    if (flags & 0x04) n += 4;
    return n;
}

namespace {

// A window message with "%1", "%2", ... replaced by the arguments.
std::string Format(WMsg id, std::initializer_list<std::string_view> args) {
    return texts::Format(WText(id), args);
}

std::string S(WMsg id) {
    return std::string(WText(id));
}

// The file, or its first `limit` bytes; `whole` says whether that was all of it.
struct Loaded {
    ReadStatus status = ReadStatus::Ok;
    std::string data;
    std::uintmax_t size = 0;  // of the file on disk
    std::string reason;       // Unreadable: the system's reason
};

// Data holds at most limit bytes while size is that of the whole file, so messages can quote the
// real size of a file that was loaded in part.
Loaded Load(const std::filesystem::path& file, std::size_t limit) {
    ecr::FileBytes f = ecr::ReadFileBytes(file, limit);
    Loaded l;
    l.status = f.status == ecr::FileBytes::Status::Ok        ? ReadStatus::Ok
               : f.status == ecr::FileBytes::Status::Missing ? ReadStatus::Missing
                                                             : ReadStatus::Unreadable;
    if (l.status == ReadStatus::Unreadable) l.reason = std::strerror(f.error);
    l.data = std::move(f.data);
    l.size = f.size;
    return l;
}

// "Отчет x2.bin - Файл не найден" (X2, X3, X5, X6) or the reason a file could not be read.
bool Unavailable(const Loaded& l, const std::filesystem::path& file, ReportRead& out, bool x1) {
    // On success nothing in out is touched and the caller goes on to the reader.
    if (l.status == ReadStatus::Ok) return false;
    out.status = l.status;
    if (l.status == ReadStatus::Missing)
        out.messages.push_back(x1 ? S(WMsg::FileNotFound) + ": " + file.string()
                                  : S(WMsg::Report) + " " + file.string() + " - " +
                                        S(WMsg::FileNotFound));
    else
        out.messages.push_back(Format(WMsg::RpReadError, {file.string(), l.reason}));
    return true;
}

void WrongSize(const Loaded& l, const std::filesystem::path& file, std::size_t want,
               ReportRead& out) {
    out.status = ReadStatus::WrongSize;
    // Quotes l.size, not the length of the data, which may have been cut at the load limit.
    out.messages.push_back(
        Format(WMsg::RpWrongSize, {file.string(), std::to_string(l.size), std::to_string(want)}));
}

// Lines of 8-bit text, each ended by CR LF, written atomically as the named copy.
void WriteCsv(const std::vector<std::string>& lines, const char* name, const ReadOptions& options,
              ReportRead& out) {
    std::string text;
    std::size_t n = 0;
    // The 2 is for CR LF; the exact sum lets a long goods report be built without reallocating.
    for (const auto& l : lines) n += l.size() + 2;
    text.reserve(n);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    // With no folder given, the bare name is relative to the working directory.
    const std::filesystem::path path = options.csvDir.empty() ? name : options.csvDir / name;
    // A caller that supplies csvText gets the content instead of a file; out.csv then names the
    // path although nothing was written there.
    if (options.csvText) {
        *options.csvText = std::move(text);
        out.csv = path;
        return;
    }
    std::string error;
    if (ecr::WriteFileAtomic(path, text, &error))
        out.csv = path;
    else
        out.messages.push_back(Format(WMsg::FileWriteError, {path.string(), error}));
}

// One data row at `row` (below the titles), after which the grid gets its next empty row.
void PutRow(ReportGrid& grid, int row, const std::vector<std::string>& cells) {
    // The row must already exist: clear leaves row 1 ready, and each call adds the next. The grid
    // therefore ends with one empty row, so three data rows make five rows in all.
    grid.setRow(row, std::span<const std::string>(cells));
    grid.addRow();
}

void Titles(ReportGrid& grid, std::initializer_list<std::string_view> titles) {
    // The column count has to be set before this, as setRow throws when given more cells than
    // columns.
    grid.setRow(0, titles);
}

// Register text of a fixed field: bytes of value 0 dropped (code page 1251).
std::string DropZeros(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw)
        if (c != '\0') out += c;
    return out;
}

// A goods name: trailing blanks and control bytes cut, then bytes of value 0 dropped.
std::string GoodsName(std::string_view raw) {
    // The comparison is unsigned because Cyrillic letters lie above 0x7F in code page 1251; as
    // negative chars they would be cut off as control bytes.
    std::size_t n = raw.size();
    while (n > 0 && static_cast<unsigned char>(raw[n - 1]) <= ' ') --n;
    return DropZeros(raw.substr(0, n));
}

bool IsAscii(std::string_view t) {
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ASCII is the same in both encodings, so such text is copied without conversion.
std::string ToWindow(std::string_view cp1251) {
    return IsAscii(cp1251) ? std::string(cp1251) : ecr::Cp1251ToUtf8(cp1251);
}

// The last item gets its semicolon too: "a" and "b" give "a;b;".
std::string Semicolons(const std::vector<std::string>& items, std::size_t from = 0) {
    std::string line;
    for (std::size_t i = from; i < items.size(); ++i) {
        line += items[i];
        line += ';';
    }
    return line;
}

}  // namespace

// ---- X1: tax rates and shift totals ----

static ReportRead readX1(const Loaded& l, const std::filesystem::path& file, ReportGrid& grid,
                         const ReadOptions& options) {
    ReportRead out;

    grid.clear();
    grid.setColCount(3);
    Titles(grid, {"#", WText(WMsg::RpParamName), WText(WMsg::RpParamValue)});
    out.gridChanged = true;
    out.fit = Fit::Autosize;

    ByteReader r(l.data);
    std::vector<std::string> values;  // code page 1251
    // Once a field does not fit, all later ones are refused. In a 95-byte file the first 91 bytes
    // are read and the 8-byte turnover fails; without this flag the 4-byte receipt count would
    // then be taken from the turnover's bytes.
    bool whole = true;
    // Adds the row of one field of `width` bytes, while the file holds it.
    auto field = [&](std::size_t width, std::string name, auto&& value) {
        if (!whole || !r.canRead(width)) {
            whole = false;
            return;
        }
        // The value is computed after the length check, so the readers passed in may read without
        // checking.
        const std::string v = value();
        values.push_back(v);
        // Titles occupy row 0, so the number of values so far is both the grid row and the number
        // shown.
        const int row = static_cast<int>(values.size());
        // The grid gets UTF-8, while values keeps code page 1251 for the CSV.
        PutRow(grid, row, {std::to_string(row), std::move(name), ToWindow(v)});
    };

    field(4, S(WMsg::RpTaxRecNum), [&] { return std::to_string(r.i32()); });
    field(4, S(WMsg::RpVatDate), [&] {
        // Declarators in one declaration are evaluated left to right, which fixes the order as
        // day, month, year. Reads placed in a call's arguments would have no such order.
        const unsigned day = r.u8(), month = r.u8(), year = r.u16();
        return ecr::IntToStrZ(day, 2) + options.dateSep + ecr::IntToStrZ(month, 2) +
               options.dateSep + std::to_string(year);
    });
    field(1, S(WMsg::RpVatFlags), [&] { return std::to_string(r.u8()); });
    // Each of the four groups takes 2 + 2 + 16 bytes, so the loop covers 80 bytes.
    for (int g = 1; g <= 4; ++g) {
        const std::string n = std::to_string(g);
        field(2, S(WMsg::RpVatRate) + (g == 1 ? ", N" : " N") + n,
              [&] { return ecr::SumToStr(r.u16()); });
        field(2, S(WMsg::RpLevyRate) + " N" + n, [&] { return ecr::SumToStr(r.u16()); });
        field(16, S(WMsg::RpLevyName) + " N" + n, [&] { return DropZeros(r.bytes(16)); });
    }
    field(2, S(WMsg::RpCurZNum), [&] { return std::to_string(r.u16()); });
    // Six kinds of five amounts, 240 bytes; the kind is the outer loop because the file keeps a
    // kind's five amounts together.
    for (WMsg kind : {WMsg::RpTurnoverSales, WMsg::RpTaxSales, WMsg::RpLevySales,
                      WMsg::RpTurnoverReturns, WMsg::RpTaxReturns, WMsg::RpLevyReturns})
        for (int g = 1; g <= 5; ++g)
            field(8, S(kind) + " N" + std::to_string(g), [&] { return ecr::SumToStr(r.i64()); });
    field(4, S(WMsg::RpReceiptsSales), [&] { return std::to_string(r.i32()); });
    field(4, S(WMsg::RpReceiptsReturns), [&] { return std::to_string(r.i32()); });
    out.dataRows = static_cast<int>(values.size());

    // The fields that were read stay in the grid, and the CSV is still written with a shorter
    // value line.
    if (!whole) {
        out.status = ReadStatus::Truncated;
        out.messages.push_back(Format(
            WMsg::RpShortFile, {file.string(), std::to_string(l.size), std::to_string(kX1Size)}));
    }

    std::string header;
    // One column for each of the 48 fields above: 3 + 12 + 1 + 30 + 2. The header stays complete
    // for a short file.
    for (int k = 1; k <= 48; ++k) header += "[" + std::to_string(k) + "];";
    WriteCsv({header, Semicolons(values)}, "x1.csv", options, out);
    return out;
}

// ---- X2: departments ----

static ReportRead readX2(const Loaded& l, const std::filesystem::path& file, ReportGrid& grid,
                         const ReadOptions& options) {
    ReportRead out;

    // Cleared before the size check, so a file of the wrong size leaves an empty grid, not the
    // previous report.
    grid.clear();
    out.gridChanged = true;
    out.fit = Fit::Autosize;
    if (l.data.size() != kX2Size) {
        // Nothing to show, and no CSV copy that would look like an empty report.
        WrongSize(l, file, kX2Size, out);
        return out;
    }

    grid.setColCount(5);
    const std::string sale = "(" + S(WMsg::RpSaleWord) + ")";
    const std::string ret = "(" + S(WMsg::RpReturnWord) + ")";
    Titles(grid, {WText(WMsg::RpDepartment), S(WMsg::RpSum) + sale, S(WMsg::RpSum) + ret,
                  S(WMsg::RpQuantity) + sale, S(WMsg::RpQuantity) + ret});
    std::vector<std::string> lines{"DEPARTMENT;TURNOVER_IN;TURNOVER_OUT;QTY_IN;QTY_OUT;"};

    ByteReader r(l.data);
    // A record is two 8-byte sums and two 4-byte quantities, 24 bytes, so 64 departments take
    // 1536.
    for (int n = 1; n <= 64; ++n) {
        const std::int64_t in = r.i64(), outSum = r.i64();
        const std::int32_t qtyIn = r.i32(), qtyOut = r.i32();
        // Skipped after its whole record was read, so the reader stays aligned. The department
        // number comes from n and not from the row: if department 7 is the first with data, it
        // stands in row 1.
        if (in == 0 && outSum == 0 && qtyIn == 0 && qtyOut == 0) continue;
        std::vector<std::string> items{std::to_string(n), ecr::SumToStr(in), ecr::SumToStr(outSum),
                                       ecr::QtyToStr(qtyIn), ecr::QtyToStr(qtyOut)};
        lines.push_back(Semicolons(items));
        PutRow(grid, ++out.dataRows, items);
    }
    WriteCsv(lines, "x2.csv", options, out);
    return out;
}

// ---- X3: goods ----

static ReportRead readX3(const Loaded& l, const std::filesystem::path& file, ReportGrid& grid,
                         const ReadOptions& options) {
    ReportRead out;
    // Returns before the grid is cleared, so the previous table stays and gridChanged is not set.
    if (l.data.empty()) {
        out.status = ReadStatus::Empty;
        out.messages.push_back(S(WMsg::RpNoData));
        return out;
    }

    ByteReader r(l.data);
    // This one byte describes every record that follows; the record size and the columns are
    // derived from it.
    const std::uint8_t flags = r.u8();
    const bool names = flags & 0x01, barcodes = flags & 0x02, stock = flags & 0x04;
    const std::size_t size = X3RecordSize(flags);

    grid.clear();
    out.gridChanged = true;
    out.fit = Fit::Autosize;
    // The optional titles are added in the order in which the record stores the fields. All three
    // flags give 3 + 3 + 8 = 14 columns, none gives 11.
    std::vector<std::string_view> titles{"#", WText(WMsg::RpCode), WText(WMsg::RpPrice)};
    // The data lines start with the code, and so does the header.
    std::string header = "CODE;PRICE;";
    if (names) {
        titles.push_back(WText(WMsg::RpGoodsName));
        header += "NAME;";
    }
    if (barcodes) {
        titles.push_back(WText(WMsg::RpBarcode));
        header += "BARCODE;";
    }
    if (stock) {
        titles.push_back(WText(WMsg::RpStock));
        header += "QTY;";
    }
    for (WMsg t : {WMsg::RpQtySales, WMsg::RpMarkupSales, WMsg::RpDiscountSales,
                   WMsg::RpTurnoverSalesCol, WMsg::RpQtyReturns, WMsg::RpMarkupReturns,
                   WMsg::RpDiscountReturns, WMsg::RpTurnoverReturnsCol})
        titles.push_back(WText(t));
    header += "QTY_IN;MRKP_IN;RDCT_IN;TRNOVR_IN;QTY_OUT;MRKP_OUT;RDCT_OUT;TRNOVR_OUT;";
    grid.setColCount(static_cast<int>(titles.size()));
    grid.setRow(0, std::span<const std::string_view>(titles));

    // The flags byte is already consumed. With flags 0x07 a 249-byte file has 248 bytes left,
    // which is two records of 124.
    const std::size_t records = r.remaining() / size;
    // Two more for the title row and the empty row that PutRow leaves at the end.
    grid.reserveRows(static_cast<int>(records) + 2);
    std::vector<std::string> lines;
    lines.reserve(records + 2);
    lines.push_back(std::move(header));
    // The second CSV line carries the flags after an empty first field, as ";7;" for flags 7.
    lines.push_back(";" + std::to_string(flags) + ";");

    // Reused for all records, so each pass has to write every cell; the optional fields are
    // governed by the same flags as the titles.
    std::vector<std::string> cells(titles.size());
    while (r.canRead(size)) {
        ByteReader rec = r.sub(size);
        std::size_t c = 0;
        cells[c++] = std::to_string(out.dataRows + 1);
        cells[c++] = std::to_string(rec.i32());
        cells[c++] = ecr::SumToStr(rec.i32());
        std::string name;
        const std::size_t nameCell = c;
        if (names) {
            // The name is kept in code page 1251 for the CSV line, while the cell takes the UTF-8
            // form.
            name = GoodsName(rec.bytes(48));
            cells[c++] = ToWindow(name);
        }
        if (barcodes) cells[c++] = std::to_string(rec.i64());
        if (stock) cells[c++] = ecr::QtyToStr(rec.i32());
        // The first pass reads the sales figures, the second the returns, 28 bytes each.
        for (int k = 0; k < 2; ++k) {
            cells[c++] = ecr::QtyToStr(rec.i32());
            cells[c++] = ecr::SumToStr(rec.i64());
            cells[c++] = ecr::SumToStr(rec.i64());
            cells[c++] = ecr::SumToStr(rec.i64());
        }
        std::string line;
        // Starts at 1 because the running number is shown in the grid but has no CSV column.
        for (std::size_t i = 1; i < cells.size(); ++i) {
            // Without names, nameCell is the index of whichever field comes next, hence the second
            // condition.
            line += i == nameCell && names ? name : cells[i];
            line += ';';
        }
        lines.push_back(std::move(line));
        PutRow(grid, ++out.dataRows, cells);
    }
    // Leftover bytes form an incomplete record. The complete ones stay in the grid and the CSV is
    // still written.
    if (!r.atEnd()) {
        out.status = ReadStatus::Truncated;
        out.messages.push_back(
            Format(WMsg::RpCutRecord, {file.string(), std::to_string(r.remaining()),
                                       std::to_string(size), std::to_string(out.dataRows)}));
    }
    WriteCsv(lines, "X3.CSV", options, out);
    return out;
}

// ---- X5: cashiers ----

static ReportRead readX5(const Loaded& l, const std::filesystem::path& file, ReportGrid& grid,
                         const ReadOptions&) {
    ReportRead out;

    grid.clear();
    out.gridChanged = true;
    if (l.data.size() != kX5Size) {
        WrongSize(l, file, kX5Size, out);
        return out;
    }

    constexpr int kItems = 35;  // cashier number, 32 amounts, 2 counts
    std::array<bool, 8> ticked{};
    std::string list;
    grid.setColCount(kItems + 1);
    ByteReader r(l.data);
    for (int n = 1; n <= 8; ++n) {
        // Cell 0 is a placeholder: the running number is known once the cashier proves to have
        // data.
        std::vector<std::string> cells{std::string(), std::to_string(n)};
        bool any = false;
        for (int k = 0; k < 32; ++k) {
            const std::int64_t v = r.i64();
            // The value is read before the test, so every amount is consumed even after a nonzero
            // one was found.
            any = any || v != 0;
            cells.push_back(ecr::SumToStr(v));
        }
        for (int k = 0; k < 2; ++k) {
            const std::int32_t v = r.i32();
            any = any || v != 0;
            cells.push_back(std::to_string(v));
        }
        // By now all 264 bytes of this cashier are read, so skipping leaves the reader at the next
        // one.
        if (!any) continue;
        // Flags count from 0: cashier 3 sets ticked[2].
        ticked[static_cast<std::size_t>(n - 1)] = true;
        list += std::to_string(n) + ", ";
        cells[0] = std::to_string(++out.dataRows);
        PutRow(grid, out.dataRows, cells);
    }
    out.cashiers = ticked;
    out.messages.push_back(out.dataRows > 0
                               ? S(WMsg::RpCashiers) + ":  " + list + " " + S(WMsg::RpHasData)
                               : S(WMsg::RpNoData) + " " + S(WMsg::RpByCashiers));
    // Titled by position: the file names none of its values.
    std::vector<std::string> titles{"  #"};
    // Column [1] is the cashier number, [2] to [33] the amounts, [34] and [35] the counts.
    for (int k = 1; k <= kItems; ++k) titles.push_back(" [" + std::to_string(k) + "]");
    grid.setRow(0, std::span<const std::string>(titles));
    out.fit = Fit::All;
    return out;
}

// ---- X6: hours ----

static ReportRead readX6(const Loaded& l, const std::filesystem::path& file, ReportGrid& grid,
                         const ReadOptions&) {
    ReportRead out;

    grid.clear();
    grid.setColCount(5);
    out.gridChanged = true;
    if (l.data.size() == kX6Size) {
        ByteReader r(l.data);
        // Each hour holds an 8-byte turnover and a 4-byte receipt count, 288 bytes for the day.
        for (unsigned n = 1; n <= 24; ++n) {
            const std::int64_t turnover = r.i64();
            const std::int32_t receipts = r.i32();
            if (turnover == 0 && receipts == 0) continue;
            ++out.dataRows;
            // The first cell numbers the rows shown, the second gives the period. If n = 10 is the
            // first hour with data, row 1 shows the period from 9 to 10.
            PutRow(grid, out.dataRows,
                   {std::to_string(out.dataRows),
                    ecr::IntToStrZ(n - 1, 2) + " - " + ecr::IntToStrZ(n, 2),
                    ecr::SumToStr(turnover), std::to_string(receipts)});
        }
        out.fit = Fit::All;
    } else {
        WrongSize(l, file, kX6Size, out);
        out.fit = Fit::Autosize;
    }
    // Set on both paths, so a file of the wrong size still shows the column titles over an empty
    // row.
    Titles(grid,
           {" #", WText(WMsg::RpPeriod), WText(WMsg::RpTurnover), WText(WMsg::RpReceiptCount)});
    return out;
}

// ---- the readers over a file and over bytes ----

namespace {

using Reader = ReportRead (*)(const Loaded&, const std::filesystem::path&, ReportGrid&,
                              const ReadOptions&);
struct ReaderSpec {
    Reader read;
    // Where a reader demands an exact size, loading one byte more is enough to make a longer file
    // fail its comparison, without reading all of it.
    std::size_t limit;  // bytes looked at: one past the exact size tells a longer file
    bool x1;            // X1's own "not found" message
};

const ReaderSpec& SpecOf(ReportFile kind) {
    static const ReaderSpec specs[] = {
        {readX1, kX1Size, true},      {readX2, kX2Size + 1, false}, {readX3, SIZE_MAX, false},
        {readX5, kX5Size + 1, false}, {readX6, kX6Size + 1, false},
    };
    // The enum value is the index, so the table's entries must stand in the order of ReportFile.
    return specs[static_cast<std::size_t>(kind)];
}

ReportRead ReadFile(ReportFile kind, const std::filesystem::path& file, ReportGrid& grid,
                    const ReadOptions& options) {
    const ReaderSpec& layout = SpecOf(kind);
    const Loaded l = Load(file, layout.limit);
    ReportRead out;
    // Returns before any reader runs, so a missing or unreadable file leaves the grid as it was.
    if (Unavailable(l, file, out, layout.x1)) return out;
    return layout.read(l, file, grid, options);
}

}  // namespace

ReportRead ReadX1Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options) {
    return ReadFile(ReportFile::X1, file, grid, options);
}
ReportRead ReadX2Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options) {
    return ReadFile(ReportFile::X2, file, grid, options);
}
ReportRead ReadX3Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options) {
    return ReadFile(ReportFile::X3, file, grid, options);
}
ReportRead ReadX5Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options) {
    return ReadFile(ReportFile::X5, file, grid, options);
}
ReportRead ReadX6Bin(const std::filesystem::path& file, ReportGrid& grid,
                     const ReadOptions& options) {
    return ReadFile(ReportFile::X6, file, grid, options);
}

ReportRead ReadReportBytes(ReportFile kind, std::string_view bytes,
                           const std::filesystem::path& file, ReportGrid& grid,
                           const ReadOptions& options) {
    const ReaderSpec& layout = SpecOf(kind);
    Loaded l;
    // Cut to the same limit as a file load, so both ways give the reader the same data; size keeps
    // the full length for messages. The path is not opened here, it just names the source in
    // messages.
    l.data = std::string(bytes.substr(0, layout.limit));
    l.size = bytes.size();
    return layout.read(l, file, grid, options);
}

}  // namespace reports
