// The daily fiscal-memory records file and the range file "fmt.bin": their lines, grid rows,
// titles of both builds, CSV copies, and files of the wrong size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs.h"
#include "file_bytes.h"
#include "fm_daily.h"
#include "fm_range.h"
#include "messages.h"
#include "report_fixture.h"
#include "work_dir.h"

using testing_support::readFile;
using testing_support::WorkDir;
using testing_support::writeFile;

namespace {

// Turns the byte string into the vector the parsers take. NUL bytes survive, because the copy goes
// by iterators and not by a C string.
std::vector<uint8_t> bytesOf(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A daily record: number, date, amounts k*100 + 1 (k = 1..30), counts 11 and 2, then the
// model-2 bytes that the lines leave out.
std::string daily(int32_t number, uint8_t day, uint8_t month, uint16_t year) {
    // The parts add up to 264 bytes: number 4, day and month 1 each, year 2, thirty amounts of 8,
    // two counts of 4 and 8 trailing bytes. The tests below rely on that length, since a file is
    // taken only in whole records.
    std::string r = ecr::IntToBin(number) +
                    std::string{static_cast<char>(day), static_cast<char>(month)} +
                    ecr::WordToBin(year);
    // Amounts are in hundredths, so k = 1 stores 101 and shows as 1.01. The thirtieth is -5
    // instead, which must keep its sign below one unit: -0.05.
    for (int k = 1; k <= 30; ++k) r += ecr::Int64ToBin(k == 30 ? -5 : k * 100 + 1);
    r += ecr::IntToBin(11) + ecr::IntToBin(2) + std::string(8, '\x7F');
    return r;
}

std::vector<std::vector<std::string>> rowsOf(const reports::FmDailyFile& f) {
    std::vector<std::vector<std::string>> rows;
    // Each row is copied into strings of its own inside the callback, so the result does not
    // depend on how long the cells handed over stay valid.
    reports::RowFn sink([&rows](reports::Cells c) { rows.emplace_back(c.begin(), c.end()); });
    reports::FmDailyRows(f, sink);
    return rows;
}

TEST(FmDaily, RecordLinesAndRows) {
    const std::string two = daily(1, 5, 3, 2021) + daily(2, 21, 12, 2023);
    ASSERT_EQ(two.size(), 528u);
    const auto f = reports::ParseFmDaily(bytesOf(two), '/');
    ASSERT_EQ(f.code, 0);
    ASSERT_EQ(f.lines.size(), 2u);
    // Day and month are padded to two digits, and the line ends with a separator. The loop stops
    // before k = 30 because that amount is the negative one added after it.
    std::string expected = "1;05/03/2021;";
    for (int k = 1; k < 30; ++k) expected += ecr::SumToStr(k * 100 + 1) + ";";
    expected += "-0.05;11;2;";
    EXPECT_EQ(f.lines[0], expected);
    const auto rows = rowsOf(f);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].size(), reports::kFmDailyColumns);
    // Column 0 is the row's position and column 1 the record's own number, both 2 here. The 34
    // fields of a line therefore start one column to the right and fill 35 columns, with the
    // amounts in 3 to 32.
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(rows[1][2], "21/12/2023");
    EXPECT_EQ(rows[1][3], "1.01");
    EXPECT_EQ(rows[1][32], "-0.05");
    EXPECT_EQ(rows[1][33], "11");
    EXPECT_EQ(rows[1][34], "2");
}

TEST(FmDaily, FileSizes) {
    WorkDir dir;
    struct Case {
        const char* name;
        size_t size;
        int code;
        size_t rows;
        const char* message;
    };
    const Case cases[] = {
        {"empty", 0, 0, 0, ""},
        {"one record", 264, 0, 1, ""},
        // Never the text of code 0: the size is a data error.
        {"one record and a byte", 265, 304, 0, "Ошибка: 304"},
        {"short of one record", 263, 304, 0, "Ошибка: 304"},
        {"2560 records", 2560 * 264, 0, 2560, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        // Whole records are added until the size is reached, then the tail is cut off. For 265
        // bytes two records make 528, and the resize leaves one record and the first byte of the
        // next. Size 0 skips the loop.
        while (bytes.size() < c.size)
            bytes += daily(static_cast<int32_t>(bytes.size() / 264 + 1), 1, 1, 2024);
        bytes.resize(c.size);
        writeFile("fmtbl33_9.bin", bytes);
        const auto f = reports::ReadFmDailyFile("fmtbl33_9.bin", '.');
        EXPECT_EQ(f.code, c.code);
        // One bad size refuses the whole file: at 265 bytes even the complete first record gives
        // no row. An empty file is valid and has no rows.
        EXPECT_EQ(rowsOf(f).size(), c.rows);
        EXPECT_EQ(f.message, c.message);
    }
    // A file that is not there has its own code, apart from the 304 of a wrong size, and the
    // message carries the name as it was passed.
    const auto missing = reports::ReadFmDailyFile("fmtbl33_1.bin", '.');
    EXPECT_EQ(missing.code, 311);
    EXPECT_EQ(missing.message, "Файл не найден: fmtbl33_1.bin");
}

TEST(FmDaily, TitlesOfBothBuilds) {
    const auto ru = reports::FmDailyTitles();
    ASSERT_EQ(ru.size(), reports::kFmDailyColumns);
    // The amounts come in blocks of five rates: turnover from column 3, VAT from 8 and the
    // additional levy from 13, then the same three for refunds from 18, 23 and 28. Column 24 is
    // thus 23 + 1, the refund VAT of the second rate.
    EXPECT_EQ(ru[0], "  #");
    EXPECT_EQ(ru[1], "Запись номер");
    EXPECT_EQ(ru[2], "Дата");
    EXPECT_EQ(ru[3], "Оборот по ставке А, продажи");
    EXPECT_EQ(ru[7], "Оборот по ставке Д, продажи");
    EXPECT_EQ(ru[8], "НДС А, продажи");
    EXPECT_EQ(ru[17], "Дополнительный сбор Д, продажи");
    EXPECT_EQ(ru[18], "Оборот по ставке А, возвраты");
    EXPECT_EQ(ru[24], "НДС Б, возвраты");
    EXPECT_EQ(ru[32], "Дополнительный сбор Д, возвраты");
    EXPECT_EQ(ru[33], "Количество чеков, продажи");
    EXPECT_EQ(ru[34], "Количество чеков, возвраты");
    texts::SetActiveLang(texts::Lang::Ua);
    const auto ua = reports::FmDailyTitles();
    // The language is shared by the whole program, so it goes back before the first assertion: a
    // failed ASSERT leaves the test at once and would hand Ukrainian texts to the tests after it.
    texts::SetActiveLang(texts::Lang::Ru);
    ASSERT_EQ(ua.size(), reports::kFmDailyColumns);
    EXPECT_EQ(ua[1], "Запис номер");
    EXPECT_EQ(ua[3], "Оборот по ставці А, продаж");
    EXPECT_EQ(ua[12], "ПДВ Д, продаж");
    EXPECT_EQ(ua[13], "Додатковий збір А, продаж");
    EXPECT_EQ(ua[22], "Оборот по ставці Д, повернення");
    EXPECT_EQ(ua[33], "Кількість чеків, продаж");
    EXPECT_EQ(ua[34], "Кількість чеків, повернення");
}

TEST(FmDaily, CsvCopyGoesToTheWorkingFolder) {
    WorkDir cwd;
    const auto work = cwd.path() / "work";
    std::filesystem::create_directory(work);
    const auto f = reports::ParseFmDaily(bytesOf(daily(1, 5, 3, 2021) + daily(2, 6, 3, 2021)), '.');
    // The folder comes from the first argument and only the file name from the second, with its
    // extension changed. The test never creates the "in" folder, as the path alone matters.
    const auto csv = reports::FmDailyCsvPath(work, cwd.path() / "in" / "fmtbl33_5.bin");
    EXPECT_EQ(csv, work / "fmtbl33_5.csv");
    ASSERT_TRUE(reports::WriteFmDailyCsv(f, csv));
    EXPECT_EQ(readFile(csv), f.lines[0] + "\r\n" + f.lines[1] + "\r\n");
    // An empty records file gives an empty copy.
    ASSERT_TRUE(reports::WriteFmDailyCsv(reports::ParseFmDaily({}, '.'), csv));
    // The two lines written before are gone: writing replaces the file instead of adding to it.
    EXPECT_EQ(readFile(csv), "");
    std::string error;
    // The folder must already exist; it is not created. The failure comes back as false with a
    // text in the optional last argument, which the calls above leave out.
    EXPECT_FALSE(reports::WriteFmDailyCsv(f, work / "missing" / "x.csv", &error));
    EXPECT_FALSE(error.empty());
}

// The register's own records, fetched with the command line into the default reply file.
class FmDailyFetch : public testing_support::WorkDirTest {};

TEST_F(FmDailyFetch, ANumberPastTheLastGetsEveryRecord) {
    EXPECT_EQ(reports::FmDailyFetchLine(12), "read_fm_table;3;12;;");
    ASSERT_EQ(exec(reports::FmDailyFetchLine(12)).substr(0, 2), "0;");
    // The file is named after the number asked for, not after the two records that come back, so
    // the name does not tell the count.
    EXPECT_EQ(link->SaveFileName, "fmtbl33_12.bin");
    const auto f = reports::ReadFmDailyFile(link->SaveFileName, link->DateSep);
    ASSERT_EQ(f.code, 0);
    const auto rows = rowsOf(f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(rows[1][2], "21.03.2023");
    EXPECT_EQ(rows[1][3], "980.50");
    ASSERT_TRUE(reports::WriteFmDailyCsv(f, reports::FmDailyCsvPath(dir, link->SaveFileName)));
    EXPECT_EQ(readFile(dir / "fmtbl33_12.csv"), f.lines[0] + "\r\n" + f.lines[1] + "\r\n");
}

// A range record: number, date, amounts 1..8 as i.01, counts 1..4, and bytes in the gaps
// that must not be shown.
std::string rangeRecord(int32_t number, uint8_t day, uint8_t month, uint16_t year) {
    // The layout is 120 bytes: an 8-byte head, four amounts of 8, a gap of 16, four more amounts,
    // another gap of 16 and four counts of 4. A gap read as data would show up as 0x55 bytes in
    // the line.
    std::string r = ecr::IntToBin(number) +
                    std::string{static_cast<char>(day), static_cast<char>(month)} +
                    ecr::WordToBin(year);
    for (int i = 1; i <= 4; ++i) r += ecr::Int64ToBin(i * 100 + 1);
    r += std::string(16, '\x55');
    for (int i = 5; i <= 8; ++i) r += ecr::Int64ToBin(i == 8 ? -1 : i * 100 + 1);
    r += std::string(16, '\x55');
    for (int i = 1; i <= 4; ++i) r += ecr::IntToBin(i);
    return r;
}

TEST(FmRange, FileSizesAndTheCsvFile) {
    // The reader gets the folder as an argument, while the test reads the CSV back by its bare
    // name, so both must lead to the same place.
    WorkDir dir;
    const std::string rec = rangeRecord(7, 5, 3, 2021);
    ASSERT_EQ(rec.size(), 120u);
    EXPECT_EQ(reports::FmRangeLine(reinterpret_cast<const uint8_t*>(rec.data())),
              "7;5/3/2021;1.01;2.01;3.01;4.01;5.01;6.01;7.01;-0.01;1;2;3;4;");

    struct Case {
        const char* name;
        std::string bytes;
        int code;
        const char* message;
        size_t csvLines;  // 0: the CSV file is left as it was
    };
    const Case cases[] = {
        {"empty", "", 304, "0.0 Ошибка в данных", 0},
        {"121 bytes", rec + "x", 304, "1.1 Ошибка в данных", 0},
        {"119 bytes", rec.substr(0, 119), 304, "0.119 Ошибка в данных", 0},
        {"240 bytes", rec + rangeRecord(8, 31, 12, 2022), 0,
         "2 записей с данными из фискальной памяти", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text is written anew for each case. Otherwise a refused file could not be told
        // from one that left the previous case's CSV behind.
        writeFile("fmT3Rng.csv", "old");
        writeFile("fmt.bin", c.bytes);
        const auto res = reports::ReadFMBin("fmt.bin", dir.path());
        EXPECT_EQ(res.code, c.code);
        // A refusal names the whole records and the bytes left over: 121 bytes give 1.1 and 119
        // give 0.119. An empty file is an error here, unlike an empty daily file.
        EXPECT_EQ(res.message, c.message);
        const std::string csv = readFile("fmT3Rng.csv");
        if (c.csvLines == 0) {
            EXPECT_EQ(csv, "old");
        } else {
            EXPECT_EQ(csv,
                      "7;5/3/2021;1.01;2.01;3.01;4.01;5.01;6.01;7.01;-0.01;1;2;3;4;\r\n"
                      "8;31/12/2022;1.01;2.01;3.01;4.01;5.01;6.01;7.01;-0.01;1;2;3;4;\r\n");
        }
    }
    // The largest file the register's memory can give: one record per daily report.
    std::string full;
    for (int i = 1; i <= 2560; ++i) full += rangeRecord(i, 1, 1, 2024);
    writeFile("fmt.bin", full);
    const auto big = reports::ReadFMBin("fmt.bin", dir.path());
    EXPECT_EQ(big.code, 0);
    EXPECT_EQ(big.message, "2560 записей с данными из фискальной памяти");
    const std::string csv = readFile("fmT3Rng.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2560);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    // The search starts one character before the final line feed, so it finds the end of the line
    // before. What follows is the start of the last record's line, with day and month unpadded.
    EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1, 16), "2560;1/1/2024;1.");

    texts::SetActiveLang(texts::Lang::Ua);
    // An empty vector is refused by the parser itself, so the check does not depend on reading a
    // file.
    EXPECT_EQ(reports::ParseFmRange({}).message, "0.0 Помилка в даних");
    EXPECT_EQ(reports::ParseFmRange(bytesOf(rec)).message,
              "1 записів з даними з фіскальної пам'яті");
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(reports::ReadFMBin("no-such.bin", dir.path()).code, 311);
}

}  // namespace
