// The four goods-file viewers: title rows, record rows, closing rows, and fixed-length files of
// 116, 70 and 59 bytes (the short last record shown as far as it goes, never read past).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251.h"
#include "file_bytes.h"
#include "goods_viewers.h"
#include "messages.h"
#include "work_dir.h"

namespace {

using goods::files::GoodsViewer;
using Row = std::pair<int, std::vector<std::string>>;

// Each row is copied into strings of its own because the cells belong to the callback's argument.
// `n` takes what RunViewer returns, which is the count of records and not of rows: the 116-byte
// file below gives n = 2 while five rows arrive. The row number is kept beside the cells, so a
// test also sees where a viewer starts counting.
std::vector<Row> Collect(GoodsViewer v, const std::string& bytes, std::size_t* n = nullptr) {
    std::vector<Row> rows;
    const std::size_t got = goods::files::RunViewer(v, bytes, [&](int r, auto cells) {
        rows.emplace_back(r, std::vector<std::string>(cells.begin(), cells.end()));
    });
    if (n) *n = got;
    return rows;
}

// One 58-byte input record: Code 1-13, Name 14-36, Group 37-38, Tax 39, Price 40-48,
// Ctrl_Qty 49, Quantity 50-57, Sales 58.
std::string InputRecord(char tag) {
    // The widths in the margin are characters, and the field offsets hold only after the
    // conversion at the end. In UTF-8 each of the 13 Cyrillic letters takes two bytes, so the same
    // text would be 71 bytes long instead of 58.
    std::string r = "0000000000012";                           // 13
    r += std::string("Мука пшеничная") + std::string(9, tag);  // 14 + 9 = 23 characters
    r += "07";                                                 // 2
    r += "1";                                                  // 1
    r += "000012.50";                                          // 9
    r += "0";                                                  // 1
    r += "00010000";                                           // 8
    r += "S";                                                  // 1
    return ecr::Utf8ToCp1251(r);
}

// Two whole records end exactly at the end of the file. The viewer still gives the next number, 3,
// in a row by itself and then a row without cells.
TEST(Viewers, FixedInput116BytesGivesTwoRecordsThenANumberedAndAnEmptyRow) {
    const std::string file = InputRecord('a') + InputRecord('b');
    ASSERT_EQ(file.size(), 116u);
    std::size_t n = 0;
    const auto rows = Collect(GoodsViewer::FixedInput, file, &n);
    EXPECT_EQ(n, 2u);
    const std::vector<std::string> rec1 = {
        "1", "0000000000012", "Мука пшеничнаяaaaaaaaaa", "07", "1", "000012.50", "0", "00010000",
        "S"};
    // Title row, two records and two closing rows make five. The check is an ASSERT because the
    // indexes below would otherwise run past the vector.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], Row(0, {"#", "Code", "Name", "Group", "Tax", "Price", "Ctrl_Qty", "Quantity",
                               "Sales"}));
    EXPECT_EQ(rows[1], Row(1, rec1));
    EXPECT_EQ(rows[2].first, 2);
    EXPECT_EQ(rows[2].second[2], "Мука пшеничнаяbbbbbbbbb");
    EXPECT_EQ(rows[3], Row(3, {"3"}));
    EXPECT_EQ(rows[4], Row(4, {}));
}

// A partial record takes a row and a number like a whole one. Its missing fields come as empty
// cells, so the row keeps the full nine cells, and the closing number moves on to 3.
TEST(Viewers, AShortLastRecordIsCutAsFarAsItGoes) {
    // 70 bytes: one record and 12 bytes of the next, which end inside its code.
    const std::string file = InputRecord('a') + ecr::Utf8ToCp1251("987654321012");
    ASSERT_EQ(file.size(), 70u);
    const auto rows = Collect(GoodsViewer::FixedInput, file);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], Row(2, {"2", "987654321012", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[3], Row(3, {"3"}));
    // A record cut inside its name.
    const auto cut = Collect(GoodsViewer::FixedInput, InputRecord('a').substr(0, 20));
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(cut[1], Row(1, {"1", "0000000000012", "Мука пш", "", "", "", "", "", ""}));
    // An empty file: the closing rows only.
    EXPECT_EQ(Collect(GoodsViewer::FixedInput, ""),
              (std::vector<Row>{Row(0, {"#", "Code", "Name", "Group", "Tax", "Price", "Ctrl_Qty",
                                        "Quantity", "Sales"}),
                                Row(1, {"1"}), Row(2, {})}));
}

// This format has no titles: row 0 holds just "0", and the end is a single empty row with no
// numbered row before it. The line feed completes the 59-byte record.
TEST(Viewers, FixedOutput59BytesShowsOneRecordWithoutItsLastByte) {
    const std::string file = InputRecord('z') + "\n";
    ASSERT_EQ(file.size(), 59u);
    std::size_t n = 0;
    const auto rows = Collect(GoodsViewer::FixedOutput, file, &n);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], Row(0, {"0"}));
    EXPECT_EQ(rows[1], Row(1, {"1", "0000000000012", "Мука пшеничнаяzzzzzzzzz", "07", "1",
                               "000012.50", "0", "00010000"}));  // no Sales, no 59th byte
    EXPECT_EQ(rows[2], Row(2, {}));
}

// A line's final ';' adds no cell, and a blank line still counts as a record, which makes n = 4.
// The last line has nine fields, of which seven fit beside the row number in the 8 columns.
TEST(Viewers, GoodsCsvTitlesTrimmedFieldsAndAnEmptyRowAtTheEnd) {
    const std::string file = ecr::Utf8ToCp1251(
        " 101 ; 3 ;1; 12.50;482;Хлеб ;1.000;\r\n"
        "102;4;2;3.00\r\n"
        "\r\n"
        "1;2;3;4;5;6;7;8;9;\r\n");
    std::size_t n = 0;
    const auto rows = Collect(GoodsViewer::GoodsCsv, file, &n);
    EXPECT_EQ(n, 4u);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0],
              Row(0, {" #", " Code", " Addinf", " Dep", " Price", " Barcode", " Name", " Qty"}));
    EXPECT_EQ(rows[1], Row(1, {"1", "101", "3", "1", "12.50", "482", "Хлеб", "1.000"}));
    EXPECT_EQ(rows[2], Row(2, {"2", "102", "4", "2", "3.00"}));            // the rest left empty
    EXPECT_EQ(rows[3], Row(3, {"3"}));                                     // an empty line
    EXPECT_EQ(rows[4], Row(4, {"4", "1", "2", "3", "4", "5", "6", "7"}));  // 8 columns
    EXPECT_EQ(rows[5], Row(5, {}));
    const auto& viewer = goods::files::SpecOf(GoodsViewer::GoodsCsv);
    EXPECT_TRUE(viewer.clears_grid);
    EXPECT_TRUE(viewer.hides_column0);
    EXPECT_EQ(viewer.columns, 8);
}

// Without titles the first row is number 1, not 0. The second line has ten fields and is cut after
// the seventh, so "7", "8" and "9" are not shown.
TEST(Viewers, SeparatedOutputShowsFieldsOneToSeven) {
    const std::string file = "11;a;b\n12; x ;2;3;4;5;6;7;8;9\n";
    const auto rows = Collect(GoodsViewer::SeparatedOutput, file);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Row(1, {"1", "11", "a", "b"}));
    EXPECT_EQ(rows[1], Row(2, {"2", "12", "x", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(rows[2], Row(3, {"3"}));
    EXPECT_EQ(rows[3], Row(4, {}));
    EXPECT_EQ(goods::files::SpecOf(GoodsViewer::SeparatedOutput).columns, 9);
}

TEST(Viewers, MalformedUtf8AfterTheSignatureStillGivesUtf8Cells) {
    // The signature is split from "1" in the literal because a hex escape would take the digit as
    // part of itself. BB has no lead byte before it and D0 has no continuation after it, so each
    // becomes one U+FFFD, and the separators around them still divide the line.
    const auto rows = Collect(GoodsViewer::GoodsCsv,
                              "\xEF\xBB\xBF"
                              "1;\xBB\xD0;x\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].second,
              (std::vector<std::string>{"1", "1", "\xEF\xBF\xBD\xEF\xBF\xBD", "x"}));
}

// The first run must fail before any callback, so the counter is still 0 when the second run
// starts. Its 3 calls are then the "0" row, the record and the empty row. The record count may be
// passed as null.
TEST(Viewers, AFileThatCannotBeReadGivesAMessageAndNoRows) {
    texts::SetActiveLang(texts::Lang::Ru);
    testing_support::WorkDir dir;
    std::string error;
    int calls = 0;
    EXPECT_FALSE(goods::files::RunViewerFile(
        GoodsViewer::FixedOutput, "Goods_out1.TXT", [&](int, auto) { ++calls; }, nullptr, &error));
    EXPECT_EQ(calls, 0);
    EXPECT_NE(error.find("Goods_out1.TXT"), std::string::npos);
    testing_support::writeFile("Goods_out1.TXT", InputRecord('q') + "\n");
    std::size_t n = 0;
    EXPECT_TRUE(goods::files::RunViewerFile(
        GoodsViewer::FixedOutput, "Goods_out1.TXT", [&](int, auto) { ++calls; }, &n, &error));
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(calls, 3);
}

}  // namespace
