// The readers of x1.bin ... x6.bin: what each file size gives (grid, messages, CSV copy), the
// fields of every format, both builds' texts, and files that the simulated register wrote.
#include "report_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cp1251.h"
#include "file_bytes.h"
#include "messages.h"
#include "report_fixture.h"
#include "work_dir.h"

using reports::Fit;
using reports::ReadStatus;
using reports::ReportGrid;
using reports::ReportRead;
using testing_support::readFile;
using testing_support::WorkDir;
using testing_support::writeFile;

namespace {

// ---- building report images ----

void put(std::string& b, std::size_t off, std::int64_t v, int width) {
    // Writes v low byte first, so 2000 in 2 bytes becomes D0 07. The unsigned cast keeps the two's
    // complement bits of a negative value: -5 in 8 bytes is FB and seven FF. The string must
    // already reach off + width, and width must not exceed 8.
    for (int i = 0; i < width; ++i)
        b[off + i] = static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
}

// The images and the CSV copies hold code page 1251, while the grid cells and messages are
// compared in UTF-8.
std::string cp(std::string_view utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

// Tax record 3 of 05.03.2024, VAT flags 1; group 1: 20 % VAT, 5 % levy "Сбор"; group 2: 7 %;
// group 4's levy name "ABC" padded with blanks; Z report 17; sales turnover of group 1 123.45,
// sales tax of group 1 -0.05, returns levy of group 5 9.99; 4 sales and 1 return receipts.
std::string x1Image() {
    // Layout: a 4-byte number, day, month, 2-byte year and flags; from offset 9 four groups of 20
    // bytes (two rates and a 16-byte name); the Z number at 89; thirty 8-byte sums from 91; two
    // 4-byte counts from 331. The total is 339.
    std::string b(339, '\0');
    put(b, 0, 3, 4);
    b[4] = 5;
    b[5] = 3;
    put(b, 6, 2024, 2);
    b[8] = 1;
    put(b, 9, 2000, 2);
    put(b, 11, 500, 2);
    // Four bytes replace four, so the offsets behind them hold. In UTF-8 the word would take 8
    // bytes and push everything after it along.
    b.replace(13, 4, cp("Сбор"));
    put(b, 29, 700, 2);
    b.replace(73, 16, "ABC             ");
    put(b, 89, 17, 2);
    put(b, 91, 12345, 8);
    put(b, 131, -5, 8);
    // Returns levy of group 5 is the last of the thirty sums: 291 + 32 = 323, which is also 91 +
    // 29 * 8.
    put(b, 291 + 4 * 8, 999, 8);
    put(b, 331, 4, 4);
    put(b, 335, 1, 4);
    return b;
}

// The 48 values of x1Image as its CSV value line gives them (code page 1251).
std::string x1Values() {
    // The first 16 values are three record fields, four groups of rate, rate and name, and the Z
    // number. Names made of zero bytes come out empty, while the blanks behind ABC are kept.
    std::string v = "3;05.03.2024;1;20.00;5.00;" + cp("Сбор") +
                    ";7.00;0.00;;0.00;0.00;;0.00;0.00;ABC             ;17;";
    // Index k follows the order of the sums in the image: five groups each of turnover, tax and
    // levy, first for sales, then for returns. So 5 is the sales tax of group 1 and 29 the returns
    // levy of group 5.
    for (int k = 0; k < 30; ++k)
        v += k == 0 ? "123.45;" : k == 5 ? "-0.05;" : k == 29 ? "9.99;" : "0.00;";
    return v + "4;1;";
}

// Departments 1 and 64 with data, the others zero.
std::string x2Image() {
    // 64 departments of 24 bytes: two 8-byte turnovers in hundredths, then two 4-byte quantities
    // in thousandths, sales before returns in both pairs.
    std::string b(1536, '\0');
    put(b, 0, 2500, 8);
    put(b, 8, 150, 8);
    put(b, 16, 2000, 4);
    put(b, 20, 500, 4);
    // The last 4 bytes of the image, 1532 to 1535. A single negative quantity must be enough for
    // department 64 to count as having data.
    put(b, 63 * 24 + 20, -1, 4);
    return b;
}

// One goods record before packing. Prices and sums are in hundredths and stock and quantities in
// thousandths, so 1250 is shown as 12.50 and 7500 as 7.500. Index 0 of qty and sums is sales,
// index 1 returns.
struct Goods {
    std::int32_t code, price;
    std::string name;  // code page 1251, up to 48 bytes
    std::int64_t barcode;
    std::int32_t stock;
    std::int32_t qty[2];
    std::int64_t sums[2][3];  // surcharge, discount, turnover of sales and of returns
};

std::string x3Record(std::uint8_t flags, const Goods& g) {
    // Code, price and the sales and returns blocks take 8 + 2 * 28 = 64 bytes. Bit 1 of the flags
    // adds a 48-byte name, bit 2 an 8-byte barcode and bit 4 a 4-byte stock, which makes 124 with
    // flags 7. The optional fields stand in this order between the price and the sales block.
    std::string b(reports::X3RecordSize(flags), '\0');
    std::size_t o = 0;
    put(b, o, g.code, 4), o += 4;
    put(b, o, g.price, 4), o += 4;
    if (flags & 1) {
        std::string n = g.name;
        // Blanks fill the name to exactly 48 bytes, so the replacement does not change the
        // record's length.
        n.resize(48, ' ');
        b.replace(o, 48, n), o += 48;
    }
    if (flags & 2) put(b, o, g.barcode, 8), o += 8;
    if (flags & 4) put(b, o, g.stock, 4), o += 4;
    for (int k = 0; k < 2; ++k) {
        put(b, o, g.qty[k], 4), o += 4;
        for (int s = 0; s < 3; ++s) put(b, o, g.sums[k][s], 8), o += 8;
    }
    return b;
}

// The barcode has 13 digits and does not fit in 32 bits, so a reader that took 4 bytes would show
// a wrong number. Bread has no returns.
const Goods kBread{
    101, 1250, cp("Хліб"), 4820000000017, 7500, {2000, 0}, {{0, 0, 2500}, {0, 0, 0}}};
// Salt covers what Bread does not: a zero barcode, which is shown as 0, a negative stock, and
// returns beside sales.
const Goods kSalt{202, 100, "Salt", 0, -1000, {1000, 500}, {{10, 20, 90}, {0, 5, 45}}};

std::string x3Image(std::uint8_t flags, std::initializer_list<Goods> goods) {
    // One flags byte opens the file and holds for all its records, so they share one length.
    std::string b(1, static_cast<char>(flags));
    for (const Goods& g : goods) b += x3Record(flags, g);
    return b;
}

// Cashiers with data, each with its amount k (1..32) set to n*100+k and its counts to n, 2n.
std::string x5Image(std::initializer_list<int> cashiers) {
    std::string b(2112, '\0');
    for (int n : cashiers) {
        // Cashiers count from 1 to 8 and have 264 bytes each: 32 amounts of 8 bytes and two counts
        // of 4. Zero must not be passed, as n - 1 would wrap round to a huge offset.
        const std::size_t base = 264 * static_cast<std::size_t>(n - 1);
        // Each value names its own place: amount 1 of cashier 2 is 201, shown as 2.01, and amount
        // 32 is 232. A reader that mixes up columns or cashiers gives a number that differs.
        for (int k = 0; k < 32; ++k) put(b, base + 8 * k, n * 100 + k + 1, 8);
        put(b, base + 256, n, 4);
        put(b, base + 260, 2 * n, 4);
    }
    return b;
}

// Hours with data: turnover hour*1000 + 1, receipts hour.
std::string x6Image(std::initializer_list<int> hours) {
    std::string b(288, '\0');
    for (int h : hours) {
        // Hours count from 1 to 24 with 12 bytes each, an 8-byte turnover and a 4-byte count. Hour
        // 24 starts at 276 and ends the 288 bytes.
        put(b, 12 * static_cast<std::size_t>(h - 1), h * 1000 + 1, 8);
        put(b, 12 * static_cast<std::size_t>(h - 1) + 8, h, 4);
    }
    return b;
}

std::string resized(std::string b, std::size_t n) {
    // Works both ways: cuts the tail for short files, or adds zero bytes for long ones. The
    // caller's image is passed by value and stays whole.
    b.resize(n, '\0');
    return b;
}

// A grid that a reader must leave alone.
ReportGrid marked() {
    ReportGrid g;
    // The text in the corner tells an untouched grid from one that was cleared or refilled.
    g.setCell(0, 0, "previous");
    return g;
}

std::vector<std::string> row(const ReportGrid& g, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < g.colCount(); ++c) out.emplace_back(g.cell(c, r));
    return out;
}

using Reader = std::function<ReportRead(const std::filesystem::path&, ReportGrid&,
                                        const reports::ReadOptions&)>;

// GoogleTest builds a new fixture for each test, so each gets its own WorkDir, and files left by
// one test are not mistaken for the output of another.
class ReadersTest : public ::testing::Test {
  protected:
    // The chosen language outlives a test, and one test here switches to Ukrainian. Putting
    // Russian back, even after a failed assertion, keeps the messages expected by the other tests
    // valid.
    void TearDown() override { texts::SetActiveLang(texts::Lang::Ru); }
    WorkDir dir;
};

}  // namespace

// ---- one table: file sizes per format ----

namespace {

// One file and all that its reader must do with it: status, grid, messages and copy.
struct SizeCase {
    const char* what;
    Reader reader;
    const char* file;
    // A function that returns an empty string is a different case from nullptr: it writes a file
    // of zero bytes, which x3 reports as Empty and not as Missing.
    std::function<std::string()> bytes;  // nullptr: no file at all
    ReadStatus status;
    // A wrong size does change the grid: x2 and x5 leave the 2 columns of a cleared grid, x6 its 5
    // titled ones.
    int cols;         // 0: grid untouched
    int dataRows;     // rows below the titles
    // The name must match in case, too: x3 writes X3.CSV in capitals, the other two use small
    // letters.
    const char* csv;  // nullptr: no copy written
    std::vector<std::string> messages;
};

// The formats treat odd sizes differently. x1 shows the whole fields of a short file and ignores
// extra bytes, x3 shows the whole records, and x2, x5 and x6 accept one exact size. The table is
// built at the first call and lives on, so the returned reference stays valid.
const std::vector<SizeCase>& sizeCases() {
    static const std::vector<SizeCase> cases = {
        {"x1 whole", reports::ReadX1Bin, "x1.bin", x1Image, ReadStatus::Ok, 3, 48, "x1.csv", {}},
        {"x1 larger: its record only",
         reports::ReadX1Bin,
         "x1.bin",
         [] { return x1Image() + "extra"; },
         ReadStatus::Ok,
         3,
         48,
         "x1.csv",
         {}},
        {"x1 one byte short: the last count is not shown",
         reports::ReadX1Bin,
         "x1.bin",
         [] { return resized(x1Image(), 338); },
         ReadStatus::Truncated,
         3,
         47,
         "x1.csv",
         {"Отчет x1.bin - файл неполный: 338 байт из 339, показаны только целые поля"}},
        {"x1 cut inside the levy name of group 1",
         reports::ReadX1Bin,
         "x1.bin",
         [] { return resized(x1Image(), 20); },
         ReadStatus::Truncated,
         3,
         5,
         "x1.csv",
         {"Отчет x1.bin - файл неполный: 20 байт из 339, показаны только целые поля"}},
        {"x1 missing",
         reports::ReadX1Bin,
         "x1.bin",
         nullptr,
         ReadStatus::Missing,
         0,
         0,
         nullptr,
         {"Файл не найден: x1.bin"}},
        {"x2 of zeros",
         reports::ReadX2Bin,
         "x2.bin",
         [] { return std::string(1536, '\0'); },
         ReadStatus::Ok,
         5,
         0,
         "x2.csv",
         {}},
        {"x2 with data", reports::ReadX2Bin, "x2.bin", x2Image, ReadStatus::Ok, 5, 2, "x2.csv", {}},
        {"x2 of 1535 bytes",
         reports::ReadX2Bin,
         "x2.bin",
         [] { return resized(x2Image(), 1535); },
         ReadStatus::WrongSize,
         2,
         0,
         nullptr,
         {"Отчет x2.bin - неверный размер файла: 1535 байт вместо 1536"}},
        {"x2 of 1537 bytes",
         reports::ReadX2Bin,
         "x2.bin",
         [] { return resized(x2Image(), 1537); },
         ReadStatus::WrongSize,
         2,
         0,
         nullptr,
         {"Отчет x2.bin - неверный размер файла: 1537 байт вместо 1536"}},
        {"x2 missing",
         reports::ReadX2Bin,
         "x2.bin",
         nullptr,
         ReadStatus::Missing,
         0,
         0,
         nullptr,
         {"Отчет x2.bin - Файл не найден"}},
        {"x3 of zero bytes",
         reports::ReadX3Bin,
         "x3.bin",
         [] { return std::string(); },
         ReadStatus::Empty,
         0,
         0,
         nullptr,
         {"Нет данных"}},
        {"x3 flags only, flags 7",
         reports::ReadX3Bin,
         "x3.bin",
         [] { return x3Image(7, {}); },
         ReadStatus::Ok,
         14,
         0,
         "X3.CSV",
         {}},
        {"x3 flags only, flags 0",
         reports::ReadX3Bin,
         "x3.bin",
         [] { return x3Image(0, {}); },
         ReadStatus::Ok,
         11,
         0,
         "X3.CSV",
         {}},
        {"x3 flags 7, two records",
         reports::ReadX3Bin,
         "x3.bin",
         [] {
             // 1 + 2 * 124 = 249 bytes, which gives 14 columns: the row number, code, price, three
             // optional fields and eight sums and quantities.
             return x3Image(7, {kBread, kSalt});
         },
         ReadStatus::Ok,
         14,
         2,
         "X3.CSV",
         {}},
        {"x3 flags 0, two records",
         reports::ReadX3Bin,
         "x3.bin",
         [] {
             // Without the optional fields the same goods take 1 + 2 * 64 = 129 bytes, and the
             // grid has three columns fewer.
             return x3Image(0, {kBread, kSalt});
         },
         ReadStatus::Ok,
         11,
         2,
         "X3.CSV",
         {}},
        {"x3 last record cut",
         reports::ReadX3Bin,
         "x3.bin",
         [] {
             // The flags byte, all of Bread and 100 of the 124 bytes of Salt: one record is shown,
             // and the message names both numbers.
             return resized(x3Image(7, {kBread, kSalt}), 1 + 124 + 100);
         },
         ReadStatus::Truncated,
         14,
         1,
         "X3.CSV",
         {"Отчет x3.bin - последняя запись неполная: 100 байт из 124, показаны целые "
          "записи: 1"}},
        {"x3 missing",
         reports::ReadX3Bin,
         "x3.bin",
         nullptr,
         ReadStatus::Missing,
         0,
         0,
         nullptr,
         {"Отчет x3.bin - Файл не найден"}},
        {"x5 cashiers 2 and 8",
         reports::ReadX5Bin,
         "x5.bin",
         [] {
             // The last cashier is included, so a loop that stops at 7 is noticed. The row has 36
             // columns: row number, cashier, 32 amounts and 2 counts.
             return x5Image({2, 8});
         },
         ReadStatus::Ok,
         36,
         2,
         nullptr,
         {"Кассиры:  2, 8,  есть данные"}},
        {"x5 of zeros",
         reports::ReadX5Bin,
         "x5.bin",
         [] { return x5Image({}); },
         ReadStatus::Ok,
         36,
         0,
         nullptr,
         {"Нет данных по кассирам"}},
        {"x5 of 2111 bytes",
         reports::ReadX5Bin,
         "x5.bin",
         [] { return resized(x5Image({1}), 2111); },
         ReadStatus::WrongSize,
         2,
         0,
         nullptr,
         {"Отчет x5.bin - неверный размер файла: 2111 байт вместо 2112"}},
        {"x5 of 3074 bytes",
         reports::ReadX5Bin,
         "x5.bin",
         [] { return resized(x5Image({1}), 3074); },
         ReadStatus::WrongSize,
         2,
         0,
         nullptr,
         {"Отчет x5.bin - неверный размер файла: 3074 байт вместо 2112"}},
        {"x6 last hour",
         reports::ReadX6Bin,
         "x6.bin",
         [] { return x6Image({24}); },
         ReadStatus::Ok,
         5,
         1,
         nullptr,
         {}},
        {"x6 of zeros",
         reports::ReadX6Bin,
         "x6.bin",
         [] { return x6Image({}); },
         ReadStatus::Ok,
         5,
         0,
         nullptr,
         {}},
        {"x6 of 287 bytes",
         reports::ReadX6Bin,
         "x6.bin",
         [] { return resized(x6Image({24}), 287); },
         ReadStatus::WrongSize,
         5,
         0,
         nullptr,
         {"Отчет x6.bin - неверный размер файла: 287 байт вместо 288"}},
        {"x6 missing",
         reports::ReadX6Bin,
         "x6.bin",
         nullptr,
         ReadStatus::Missing,
         0,
         0,
         nullptr,
         {"Отчет x6.bin - Файл не найден"}},
    };
    return cases;
}

}  // namespace

TEST_F(ReadersTest, EachFileSizeGivesItsRowsMessagesAndCopy) {
    for (const SizeCase& c : sizeCases()) {
        SCOPED_TRACE(c.what);
        for (const char* f :
             {"x1.bin", "x2.bin", "x3.bin", "x5.bin", "x6.bin", "x1.csv", "x2.csv", "X3.CSV"})
            std::filesystem::remove(f);
        std::string bytes;
        if (c.bytes) writeFile(c.file, bytes = c.bytes());

        ReportGrid grid = marked();
        const ReportRead r = c.reader(c.file, grid, {});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.dataRows, c.dataRows);
        if (c.cols == 0) {
            EXPECT_FALSE(r.gridChanged);
            EXPECT_EQ(grid.cell(0, 0), "previous");
        } else {
            EXPECT_TRUE(r.gridChanged);
            EXPECT_EQ(grid.colCount(), c.cols);
            // Titles, the data rows, and the empty row the last fill opened.
            EXPECT_EQ(grid.rowCount(), 2 + c.dataRows);
            EXPECT_EQ(row(grid, grid.rowCount() - 1), std::vector<std::string>(c.cols));
        }
        std::vector<std::string> written;
        for (const char* f : {"x1.csv", "x2.csv", "X3.CSV"})
            if (std::filesystem::exists(f)) written.push_back(f);
        if (c.csv) {
            EXPECT_EQ(written, std::vector<std::string>{c.csv});
            EXPECT_EQ(r.csv, c.csv);
        } else {
            EXPECT_TRUE(written.empty());
            EXPECT_TRUE(r.csv.empty());
        }
        if (c.bytes) {
            EXPECT_EQ(readFile(c.file), bytes);  // the reader never changes its file
            // The same bytes in memory read the same, the copy into a text.
            const std::string name = c.file;
            const reports::ReportFile kind = name == "x1.bin"   ? reports::ReportFile::X1
                                             : name == "x2.bin" ? reports::ReportFile::X2
                                             : name == "x3.bin" ? reports::ReportFile::X3
                                             : name == "x5.bin" ? reports::ReportFile::X5
                                                                : reports::ReportFile::X6;
            ReportGrid mem = marked();
            std::string csv;
            reports::ReadOptions o;
            o.csvText = &csv;
            const ReportRead m = reports::ReadReportBytes(kind, bytes, c.file, mem, o);
            EXPECT_EQ(m.status, r.status);
            EXPECT_EQ(m.messages, r.messages);
            EXPECT_EQ(m.dataRows, r.dataRows);
            EXPECT_EQ(m.csv, r.csv);
            ASSERT_EQ(mem.rowCount(), grid.rowCount());
            for (int i = 0; i < grid.rowCount(); ++i) EXPECT_EQ(row(mem, i), row(grid, i));
            EXPECT_EQ(csv, c.csv ? readFile(c.csv) : std::string());
            for (const char* f : {"x1.csv", "x2.csv", "X3.CSV"})
                EXPECT_EQ(std::filesystem::exists(f), c.csv && std::string(f) == c.csv);
        }
    }
}

// ---- the fields of each format ----

TEST_F(ReadersTest, X1ShowsEveryParameterAndItsCopyHoldsTheValues) {
    // Each parameter has a row in the grid, but in the copy all 48 stand on one line under a
    // header of numbers.
    writeFile("x1.bin", x1Image());
    ReportGrid g;
    const ReportRead r = reports::ReadX1Bin("x1.bin", g);
    EXPECT_EQ(r.fit, Fit::Autosize);
    EXPECT_EQ(row(g, 0), (std::vector<std::string>{"#", "Название параметра", "Значение"}));
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{"1", "Номер записи о налогах", "3"}));
    EXPECT_EQ(row(g, 2), (std::vector<std::string>{"2", "Дата записи ставок НДС", "05.03.2024"}));
    EXPECT_EQ(row(g, 3), (std::vector<std::string>{"3", "Флаги НДС", "1"}));
    EXPECT_EQ(row(g, 4), (std::vector<std::string>{"4", "Значение ставки НДС, N1", "20.00"}));
    EXPECT_EQ(row(g, 5),
              (std::vector<std::string>{"5", "Значение ставки дополнительного сбора N1", "5.00"}));
    EXPECT_EQ(row(g, 6),
              (std::vector<std::string>{"6", "Название дополнительного сбора N1", "Сбор"}));
    EXPECT_EQ(row(g, 7), (std::vector<std::string>{"7", "Значение ставки НДС N2", "7.00"}));
    // Row 15 is the name of group 4: three record fields, then four groups of three rows.
    EXPECT_EQ(g.cell(2, 15), "ABC             ");  // not trimmed
    EXPECT_EQ(row(g, 16), (std::vector<std::string>{"16", "Номер текущего Z отчета", "17"}));
    EXPECT_EQ(row(g, 17), (std::vector<std::string>{"17", "Оборот, продажи, ставка N1", "123.45"}));
    // The sum with index k stands in row 17 + k, so sales tax of group 1 (k = 5) is in row 22 and
    // the last sum in row 46. The minus sign must survive although the whole part is zero.
    EXPECT_EQ(row(g, 22), (std::vector<std::string>{"22", "Налог, продажи, ставка N1", "-0.05"}));
    EXPECT_EQ(row(g, 46), (std::vector<std::string>{"46", "Сбор, возвраты, ставка N5", "9.99"}));
    EXPECT_EQ(row(g, 47), (std::vector<std::string>{"47", "Количество чеков, продажи", "4"}));
    EXPECT_EQ(row(g, 48), (std::vector<std::string>{"48", "Количество чеков, возвраты", "1"}));

    std::string header;
    for (int k = 1; k <= 48; ++k) header += "[" + std::to_string(k) + "];";
    EXPECT_EQ(readFile("x1.csv"), header + "\r\n" + x1Values() + "\r\n");
}

TEST_F(ReadersTest, X1DateUsesTheDateSeparatorAndShortFilesKeepTheirWholeFields) {
    // 335 bytes end exactly where the last count would begin, so the sales count is whole and
    // shown, and the returns count is left out.
    writeFile("x1.bin", resized(x1Image(), 335));
    ReportGrid g;
    reports::ReadOptions o;
    o.dateSep = '/';
    const ReportRead r = reports::ReadX1Bin("x1.bin", g, o);
    EXPECT_EQ(g.cell(2, 2), "05/03/2024");
    EXPECT_EQ(g.cell(2, 47), "4");
    EXPECT_EQ(g.cell(0, 48), "");
    EXPECT_EQ(r.dataRows, 47);
    const std::string csv = readFile("x1.csv");
    // Skips the header line and takes 16 characters: the record number, the date with its slashes,
    // the flags and the first digit of 20.00.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, 16), "3;05/03/2024;1;2");
    // The missing count leaves no empty field behind: the line ends after the 47th value.
    EXPECT_TRUE(csv.ends_with(";9.99;4;\r\n"));
}

TEST_F(ReadersTest, X2ShowsTheDepartmentsWithData) {
    writeFile("x2.bin", x2Image());
    ReportGrid g;
    const ReportRead r = reports::ReadX2Bin("x2.bin", g);
    EXPECT_EQ(r.fit, Fit::Autosize);
    EXPECT_EQ(row(g, 0), (std::vector<std::string>{"Отдел", "Сумма(продажa)", "Сумма(возврат)",
                                                   "Количество(продажa)", "Количество(возврат)"}));
    // The department number comes from the place of the record, not from its data. Departments of
    // zeros are skipped, so 64 follows 1 directly.
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{"1", "25.00", "1.50", "2.000", "0.500"}));
    EXPECT_EQ(row(g, 2), (std::vector<std::string>{"64", "0.00", "0.00", "0.000", "-0.001"}));
    EXPECT_EQ(readFile("x2.csv"),
              "DEPARTMENT;TURNOVER_IN;TURNOVER_OUT;QTY_IN;QTY_OUT;\r\n"
              "1;25.00;1.50;2.000;0.500;\r\n"
              "64;0.00;0.00;0.000;-0.001;\r\n");

    // A second read into the same grid replaces the copy as well; with no data it holds just the
    // header.
    writeFile("x2.bin", std::string(1536, '\0'));
    reports::ReadX2Bin("x2.bin", g);
    EXPECT_EQ(readFile("x2.csv"), "DEPARTMENT;TURNOVER_IN;TURNOVER_OUT;QTY_IN;QTY_OUT;\r\n");
}

TEST_F(ReadersTest, X2OfTheWrongSizeKeepsThePreviousCopy) {
    // The size is rejected before a copy is written, so the older one must keep its content.
    writeFile("x2.csv", "older copy");
    writeFile("x2.bin", std::string(1535, '\0'));
    ReportGrid g;
    reports::ReadX2Bin("x2.bin", g);
    EXPECT_EQ(readFile("x2.csv"), "older copy");
}

TEST_F(ReadersTest, X3WithEveryOptionShowsAndCopiesEachField) {
    writeFile("x3.bin", x3Image(7, {kBread, kSalt}));
    ReportGrid g;
    const ReportRead r = reports::ReadX3Bin("x3.bin", g);
    EXPECT_EQ(r.fit, Fit::Autosize);
    EXPECT_EQ(row(g, 0), (std::vector<std::string>{
                             "#", "Код", "Цена", "Наименование товара", "Штрих-код", "Остаток",
                             "Количество(продажи)", "Наценка(продажи)", "Скидка(продажи)",
                             "Оборот(продажи)", "Количество(возвраты)", "Наценка(возвраты)",
                             "Скидка(возвраты)", "Оборот(возвраты)"}));
    // The grid puts a row number in front, which the copy lacks, so the code is in column 1 here
    // and first on the line in X3.CSV.
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{"1", "101", "12.50", "Хліб", "4820000000017",
                                                   "7.500", "2.000", "0.00", "0.00", "25.00",
                                                   "0.000", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(row(g, 2),
              (std::vector<std::string>{"2", "202", "1.00", "Salt", "0", "-1.000", "1.000", "0.10",
                                        "0.20", "0.90", "0.500", "0.00", "0.05", "0.45"}));
    // The header lines up with the data lines, which start with the code.
    EXPECT_EQ(readFile("X3.CSV"),
              "CODE;PRICE;NAME;BARCODE;QTY;QTY_IN;MRKP_IN;RDCT_IN;TRNOVR_IN;QTY_OUT;MRKP_OUT;"
              "RDCT_OUT;TRNOVR_OUT;\r\n"
              ";7;\r\n" +
                  cp("101;12.50;Хліб;4820000000017;7.500;2.000;0.00;0.00;25.00;0.000;0.00;0.00;"
                     "0.00;\r\n") +
                  "202;1.00;Salt;0;-1.000;1.000;0.10;0.20;0.90;0.500;0.00;0.05;0.45;\r\n");
}

TEST_F(ReadersTest, X3WithoutOptionsAndWithNamesAlone) {
    writeFile("x3.bin", x3Image(0, {kSalt}));
    ReportGrid g;
    reports::ReadX3Bin("x3.bin", g);
    // With no optional fields the sales quantity follows the price directly, in column 3.
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{"1", "202", "1.00", "1.000", "0.10", "0.20",
                                                   "0.90", "0.500", "0.00", "0.05", "0.45"}));
    EXPECT_EQ(readFile("X3.CSV"),
              "CODE;PRICE;QTY_IN;MRKP_IN;RDCT_IN;TRNOVR_IN;QTY_OUT;MRKP_OUT;RDCT_OUT;"
              "TRNOVR_OUT;\r\n"
              ";0;\r\n"
              "202;1.00;1.000;0.10;0.20;0.90;0.500;0.00;0.05;0.45;\r\n");

    // A name with trailing blanks, control bytes and an inner zero byte.
    Goods odd = kSalt;
    // The length of 8 is given because a plain literal would end at the zero byte after "Sa".
    // x3Record then adds blanks up to 48 bytes, and the reader must reduce all this to "Salt" in
    // the grid and in the copy.
    odd.name = std::string("Sa\0lt \x01\x1f", 8);
    writeFile("x3.bin", x3Image(1, {odd}));
    reports::ReadX3Bin("x3.bin", g);
    EXPECT_EQ(g.colCount(), 12);
    EXPECT_EQ(g.cell(3, 0), "Наименование товара");
    EXPECT_EQ(g.cell(3, 1), "Salt");
    // With the name alone switched on there is no barcode or stock, so column 4 is the sales
    // quantity.
    EXPECT_EQ(g.cell(4, 1), "1.000");
    const std::string csv = readFile("X3.CSV");
    EXPECT_TRUE(csv.starts_with("CODE;PRICE;NAME;QTY_IN;")) << csv;
    EXPECT_NE(csv.find("\r\n;1;\r\n202;1.00;Salt;1.000;"), std::string::npos) << csv;
}

TEST_F(ReadersTest, X5TicksTheCashiersWithData) {
    writeFile("x5.bin", x5Image({2, 8}));
    ReportGrid g;
    const ReportRead r = reports::ReadX5Bin("x5.bin", g);
    EXPECT_EQ(r.fit, Fit::All);
    ASSERT_TRUE(r.cashiers.has_value());
    // Index n - 1 belongs to cashier n, so 2 and 8 set the elements 1 and 7.
    EXPECT_EQ(*r.cashiers,
              (std::array<bool, 8>{false, true, false, false, false, false, false, true}));
    EXPECT_EQ(g.cell(0, 0), "  #");
    EXPECT_EQ(g.cell(1, 0), " [1]");
    EXPECT_EQ(g.cell(35, 0), " [35]");
    // Column 0 counts the rows shown and column 1 gives the cashier, so the second row reads 2 and
    // then 8. Amount k is in column k + 1, which puts amount 32 in column 33 and the counts in 34
    // and 35.
    EXPECT_EQ(g.cell(0, 1), "1");
    EXPECT_EQ(g.cell(1, 1), "2");     // cashier number
    EXPECT_EQ(g.cell(2, 1), "2.01");  // amount 1
    EXPECT_EQ(g.cell(33, 1), "2.32");
    EXPECT_EQ(g.cell(34, 1), "2");  // counts
    EXPECT_EQ(g.cell(35, 1), "4");
    EXPECT_EQ(g.cell(0, 2), "2");
    EXPECT_EQ(g.cell(1, 2), "8");
    EXPECT_EQ(g.cell(35, 2), "16");
    EXPECT_FALSE(std::filesystem::exists("x5.csv"));

    // No data: the titles all the same, every box unticked.
    writeFile("x5.bin", x5Image({}));
    // An array of eight false values is an answer: untick every box. Without data the optional is
    // still filled; a wrong size, below, leaves it empty.
    const ReportRead none = reports::ReadX5Bin("x5.bin", g);
    EXPECT_EQ(*none.cashiers, (std::array<bool, 8>{}));
    EXPECT_EQ(g.cell(35, 0), " [35]");

    // The wrong size leaves the boxes as they are.
    writeFile("x5.bin", "short");
    EXPECT_FALSE(reports::ReadX5Bin("x5.bin", g).cashiers.has_value());
}

TEST_F(ReadersTest, X6ShowsTheHoursWithData) {
    writeFile("x6.bin", x6Image({1, 24}));
    ReportGrid g;
    const ReportRead r = reports::ReadX6Bin("x6.bin", g);
    EXPECT_EQ(r.fit, Fit::All);
    EXPECT_EQ(row(g, 0),
              (std::vector<std::string>{" #", "Период(время)", "Оборот", "Количество чеков", ""}));
    // Hour h is shown as the span from h - 1 to h, so 1 gives "00 - 01" and 24 gives "23 - 24".
    // The fifth column has no title and stays empty.
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{"1", "00 - 01", "10.01", "1", ""}));
    EXPECT_EQ(row(g, 2), (std::vector<std::string>{"2", "23 - 24", "240.01", "24", ""}));

    // The same grid is read into again: hour 24 must now take the first row, with nothing left of
    // hour 1.
    writeFile("x6.bin", x6Image({24}));
    reports::ReadX6Bin("x6.bin", g);
    EXPECT_EQ(g.cell(1, 1), "23 - 24");

    // The wrong size keeps the titles.
    writeFile("x6.bin", std::string(289, '\0'));
    // One byte too many is rejected like one too few. The data rows are gone, and the fit is
    // Autosize where a good file gives All.
    EXPECT_EQ(reports::ReadX6Bin("x6.bin", g).fit, Fit::Autosize);
    EXPECT_EQ(g.cell(1, 0), "Период(время)");
    EXPECT_EQ(g.cell(1, 1), "");
}

TEST_F(ReadersTest, TheUkrainianBuildHasItsOwnMessagesAndNames) {
    texts::SetActiveLang(texts::Lang::Ua);
    ReportGrid g;
    // No x2.bin or x1.bin has been written yet, so both calls meet a missing file. The two readers
    // word it differently, and each has its own Ukrainian text.
    EXPECT_EQ(reports::ReadX2Bin("x2.bin", g).messages,
              std::vector<std::string>{"Звіт x2.bin - Файл не знайдено"});
    EXPECT_EQ(reports::ReadX1Bin("x1.bin", g).messages,
              std::vector<std::string>{"Файл не знайдено: x1.bin"});
    writeFile("x3.bin", "");
    EXPECT_EQ(reports::ReadX3Bin("x3.bin", g).messages, std::vector<std::string>{"Немає даних"});
    writeFile("x5.bin", x5Image({3}));
    EXPECT_EQ(reports::ReadX5Bin("x5.bin", g).messages,
              std::vector<std::string>{"Касири:  3,  є дані"});
    writeFile("x5.bin", x5Image({}));
    EXPECT_EQ(reports::ReadX5Bin("x5.bin", g).messages,
              std::vector<std::string>{"Немає даних по касирах"});

    writeFile("x1.bin", x1Image());
    reports::ReadX1Bin("x1.bin", g);
    // Parameter names in the rows follow the build's language, unlike the column titles.
    EXPECT_EQ(g.cell(1, 1), "Номер запису про податки");
    EXPECT_EQ(g.cell(1, 4), "Значення ставки ПДВ, N1");
    EXPECT_EQ(g.cell(1, 48), "Кількість чеків, повернення");
    EXPECT_EQ(g.cell(1, 0), "Название параметра");  // column titles: the same in both builds
    writeFile("x3.bin", x3Image(7, {}));
    reports::ReadX3Bin("x3.bin", g);
    EXPECT_EQ(g.cell(3, 0), "Наименование товара");
}

TEST_F(ReadersTest, CopiesGoToTheChosenFolderAndAFailedWriteIsSaid) {
    // The folder is made beforehand; the second half of the test shows that a read into a folder
    // that does not exist fails to write its copy.
    std::filesystem::create_directory("out");
    writeFile("x2.bin", x2Image());
    ReportGrid g;
    reports::ReadOptions o;
    o.csvDir = "out";
    EXPECT_EQ(reports::ReadX2Bin("x2.bin", g, o).csv, std::filesystem::path("out/x2.csv"));
    EXPECT_TRUE(std::filesystem::exists("out/x2.csv"));

    o.csvDir = "missing-folder";
    const ReportRead r = reports::ReadX2Bin("x2.bin", g, o);
    // An empty path tells the caller that there is no copy, and the message gives the reason.
    EXPECT_TRUE(r.csv.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    // Just the beginning is compared, because the reason after the colon comes from outside the
    // message and may vary.
    EXPECT_TRUE(r.messages[0].starts_with("Не удается записать файл missing-folder/x2.csv: "))
        << r.messages[0];
    EXPECT_EQ(r.dataRows, 2);  // the grid is shown all the same
}

TEST_F(ReadersTest, AFileThatCannotBeReadLeavesTheGridAlone) {
    // A folder under the report's name exists but cannot be read as a file, which must give
    // Unreadable and not Missing.
    std::filesystem::create_directory("x2.bin");
    ReportGrid g = marked();
    const ReportRead r = reports::ReadX2Bin("x2.bin", g);
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_FALSE(r.gridChanged);
    EXPECT_EQ(g.cell(0, 0), "previous");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_TRUE(r.messages[0].starts_with("Не удается прочитать файл x2.bin: ")) << r.messages[0];
    EXPECT_FALSE(std::filesystem::exists("x2.csv"));
}

// ---- files the simulated register wrote ----

namespace {

class RegisterFilesTest : public testing_support::WorkDirTest {};

}  // namespace

// Sells 2 of goods 101 at 12.50 and 1 of 202 at 1.00 as cashier 2, so the reports must agree on a
// total of 26.00. This ties the readers to files made by the register's commands instead of images
// built here.
TEST_F(RegisterFilesTest, ReportsOfASaleAreShown) {
    for (const char* line :
         {"add_plu;101;0;1;12.50;0;Bread;100;", "add_plu;202;0;3;1.00;0;Salt;10;",
          "Cashier_registration;2;0;", "open_receipt;0;", "Sale_PLU;0;2;101;", "Sale_PLU;0;1;202;",
          "pay;0;30.00;"}) {
        SCOPED_TRACE(line);
        // A reply that starts with "0;" means success; otherwise the register's last error is
        // printed. ASSERT stops the test, as the reports would mean nothing after a failed step.
        ASSERT_TRUE(exec(line).starts_with("0;")) << exec("get_last_error;");
    }
    // One grid serves all five readers in turn, so each must set its own columns and leave nothing
    // of the report before it.
    ReportGrid g;

    ASSERT_EQ(exec("get_report;3;7;1;999999;"), "0;");
    ReportRead r = reports::ReadX3Bin("x3.bin", g);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.dataRows, 2);
    EXPECT_EQ(g.cell(1, 1), "101");
    EXPECT_EQ(g.cell(2, 1), "12.50");
    EXPECT_EQ(g.cell(3, 1), "Bread");
    // With flags 7 the sales quantity is in column 6 and the sales turnover in column 9: 2 * 12.50
    // = 25.00.
    EXPECT_EQ(g.cell(6, 1), "2.000");
    EXPECT_EQ(g.cell(9, 1), "25.00");
    EXPECT_EQ(g.cell(1, 2), "202");

    // The report number in the command is not the number in the file name: 0 gives x1.bin, 4 gives
    // x5.bin and 5 gives x6.bin, while 2 and 3 match.
    ASSERT_EQ(exec("get_report;0;"), "0;");
    r = reports::ReadX1Bin("x1.bin", g);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    // Row 17 is the first of the thirty sums. Both goods count towards group 1, so it holds the
    // whole 26.00.
    EXPECT_EQ(g.cell(2, 17), "26.00");  // sales turnover of group 1
    EXPECT_EQ(g.cell(2, 47), "1");

    ASSERT_EQ(exec("get_report;2;"), "0;");
    r = reports::ReadX2Bin("x2.bin", g);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_GE(r.dataRows, 1);

    ASSERT_EQ(exec("get_report;4;"), "0;");
    r = reports::ReadX5Bin("x5.bin", g);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Кассиры:  2,  есть данные"});
    EXPECT_EQ(g.cell(1, 1), "2");
    // Column 2 is amount 1 of the cashier, and it equals the total of the single receipt.
    EXPECT_EQ(g.cell(2, 1), "26.00");

    ASSERT_EQ(exec("get_report;5;"), "0;");
    r = reports::ReadX6Bin("x6.bin", g);
    // One receipt fills one hour. The period in column 1 is not compared, just the turnover and
    // the receipt count.
    EXPECT_EQ(r.dataRows, 1);
    EXPECT_EQ(g.cell(2, 1), "26.00");
    EXPECT_EQ(g.cell(3, 1), "1");
}
