// The report grid model: cells, the tools of its panel and its three exports.
#include "report_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cp1251.h"
#include "file_bytes.h"
#include "work_dir.h"

using reports::ReportGrid;
using reports::RowHeight;

namespace {

// 7 pixels a character, like a small fixed font.
int measure7(std::string_view t) {
    // Counts the characters of UTF-8 text: bytes of the form 10xxxxxx continue a character and are
    // skipped. "Код" takes 6 bytes but has 3 characters, so it measures 21.
    int n = 0;
    for (char c : t)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return 7 * n;
}

// A grid of 3 columns: titles and two rows below them (the last row of 4 stays empty).
ReportGrid sample() {
    // The size is set before the rows are filled, because setRow throws when it gets more cells
    // than the grid has columns. The blanks around 101 and the empty name in row 2 feed the
    // trimming and padding checks.
    ReportGrid g;
    g.setColCount(3);
    g.setRowCount(4);
    g.setRow(0, {"#", "Код", "Name"});
    g.setRow(1, {"1", " 101 ", "Bread"});
    g.setRow(2, {"2", "202", ""});
    return g;
}

// The grid holds UTF-8, while the CSV and padded texts come out in code page 1251, so expected
// values with Cyrillic letters pass through here. The clipboard text stays UTF-8 and is compared
// without it.
std::string cp(std::string_view utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

}  // namespace

TEST(ReportGrid, StartsEmptyWithTwoRowsAndTwoColumns) {
    ReportGrid g;
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.colCount(), 2);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 0);
    EXPECT_EQ(g.defaultRowHeight(), 18);
    EXPECT_EQ(g.gridLineWidth(), 1);
    EXPECT_EQ(g.colWidth(0), ReportGrid::kDefaultColWidth);
    EXPECT_EQ(g.cell(0, 0), "");
    EXPECT_EQ(g.cell(5, 9), "");  // outside: empty, never a fault
    // Writing outside throws, unlike reading. The column comes first in the arguments: the first
    // call misses by column, the second by row, both with index 2 where 0 and 1 exist.
    EXPECT_THROW(g.setCell(2, 0, "x"), std::out_of_range);
    EXPECT_THROW(g.setCell(0, 2, "x"), std::out_of_range);
}

TEST(ReportGrid, CellsKeepTheirTextWhateverTheOrderOfWriting) {
    ReportGrid g;
    g.setColCount(4);
    // The columns are written in the order 3, 0, 2, 1, then one text grows and another becomes
    // empty. A change in the length of one cell must not shift or spoil its neighbours.
    g.setCell(3, 1, "last");
    g.setCell(0, 1, "first");
    g.setCell(2, 1, "");
    g.setCell(1, 1, "Привіт");
    EXPECT_EQ(g.cell(0, 1), "first");
    EXPECT_EQ(g.cell(1, 1), "Привіт");
    EXPECT_EQ(g.cell(2, 1), "");
    EXPECT_EQ(g.cell(3, 1), "last");
    g.setCell(1, 1, "a much longer text than before");
    g.setCell(3, 1, "");
    EXPECT_EQ(g.cell(0, 1), "first");
    EXPECT_EQ(g.cell(1, 1), "a much longer text than before");
    EXPECT_EQ(g.cell(3, 1), "");
    // A cell written from another cell of the same row.
    g.setCell(2, 1, g.cell(1, 1));
    // Four characters from position 2 of "a much longer text than before" give "much". The source
    // lies in the row being written, so the write must not disturb the text it is copying.
    g.setCell(0, 1, g.cell(2, 1).substr(2, 4));
    EXPECT_EQ(g.cell(2, 1), "a much longer text than before");
    EXPECT_EQ(g.cell(0, 1), "much");
    EXPECT_THROW(g.setRow(1, {"a", "b", "c", "d", "e"}), std::out_of_range);

    // A copy has cells of its own: the later write to g must not show in it.
    const ReportGrid copy = g;
    g.setCell(0, 1, "changed");
    EXPECT_EQ(copy.cell(0, 1), "much");
    EXPECT_EQ(copy.cell(1, 1), "a much longer text than before");
}

TEST(ReportGrid, FillRoutinesAddTheNextRow) {
    ReportGrid g;
    reports::StringToGrid_StatRow(g, 0, 0, "title");
    reports::StringToGrid_StatRow(g, 1, 1, "a");
    // The grid starts with rows 0 and 1, so row 2 exists after this call because the routine made
    // room for it, and the count becomes 3.
    reports::StringToGrid_incRow(g, 0, 2, "b");
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(1, 1), "a");
    EXPECT_EQ(g.cell(0, 2), "b");
}

TEST(ReportGrid, RowsAreInsertedAndDeletedBelowTheTitles) {
    ReportGrid g = sample();
    // The cursor on the title row: the new row goes below the titles.
    EXPECT_EQ(g.insertEmptyRow(0), 1);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(0, 0), "#");
    EXPECT_EQ(g.cell(0, 1), "");
    EXPECT_EQ(g.cell(0, 2), "1");
    // Column 0 now reads "#", "", "1", "2", "" from the top, so an empty row at 3 pushes "2" down
    // to row 4 and brings the count to 6.
    EXPECT_EQ(g.insertEmptyRow(3), 3);
    EXPECT_EQ(g.cell(0, 4), "2");

    EXPECT_FALSE(g.deleteRow(0));  // a title row
    // Six rows have indexes 0 to 5, so 6 is just past the end. The call answers false here, where
    // setCell would throw.
    EXPECT_FALSE(g.deleteRow(6));
    EXPECT_TRUE(g.deleteRow(1));
    // The second empty row stood at 3 and moved up to 2 when row 1 went.
    EXPECT_TRUE(g.deleteRow(2));
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(0, 1), "1");
    EXPECT_EQ(g.cell(0, 2), "2");
    EXPECT_TRUE(g.deleteRow(1));
    EXPECT_EQ(g.cell(0, 1), "2");
    EXPECT_TRUE(g.deleteRow(1));
    EXPECT_FALSE(g.deleteRow(1));  // the last row below the titles stays
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), "#");
}

TEST(ReportGrid, ColumnsAreInsertedDeletedAndCleared) {
    ReportGrid g = sample();
    g.setColWidth(1, 40);
    g.insertColumn(3);  // "Insert Col": one empty column at the end
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.colWidth(3), ReportGrid::kDefaultColWidth);
    // Widths travel with their columns: the 40 pixels set for column 1 are found at column 2 after
    // the insertion, next to its cells.
    g.insertColumn(1);
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_EQ(g.cell(2, 1), " 101 ");
    EXPECT_EQ(g.colWidth(2), 40);
    EXPECT_TRUE(g.deleteColumn(1));
    EXPECT_TRUE(g.deleteColumn(g.colCount() - 1));  // "Delete Col"
    EXPECT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cell(2, 1), "Bread");

    // The title goes too, but the column itself and its neighbours stay.
    g.clearColumn(1);
    EXPECT_EQ(g.cell(1, 0), "");
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_EQ(g.cell(2, 1), "Bread");

    g.setColCount(2);
    g.setColCount(3);  // dropped cells do not come back
    EXPECT_EQ(g.cell(2, 1), "");
    EXPECT_TRUE(g.deleteColumn(0));
    EXPECT_TRUE(g.deleteColumn(0));
    // One column is left by now, and the grid refuses to give it up.
    EXPECT_FALSE(g.deleteColumn(0));
    EXPECT_EQ(g.colCount(), 1);
}

TEST(ReportGrid, ClearLeavesTwoEmptyRowsAndColumns) {
    ReportGrid g = sample();
    // Width 0 means hidden. clear() resets the cells and the size but keeps the widths and the
    // default row height, so column 1 is still hidden afterwards.
    g.setColWidth(1, 0);
    g.setDefaultRowHeight(24);
    g.clear();
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.colCount(), 2);
    EXPECT_EQ(g.cell(0, 0), "");
    EXPECT_EQ(g.cell(1, 1), "");
    EXPECT_TRUE(g.isHidden(1));
    EXPECT_EQ(g.defaultRowHeight(), 24);
}

TEST(ReportGrid, AutoSizeFitsTheWidestCellAndShowsHiddenColumns) {
    ReportGrid g = sample();
    g.hideColumn(2);
    g.clearColumn(0);
    g.autoSizeAll(measure7);
    EXPECT_EQ(g.colWidth(0), 1 + 5);          // empty column: grid line + 5
    EXPECT_EQ(g.colWidth(1), 7 * 5 + 1 + 5);  // " 101 "
    EXPECT_EQ(g.colWidth(2), 7 * 5 + 1 + 5);  // "Bread", visible again
    // The line width is part of the sum, so without a grid line the same column comes out at 40
    // pixels instead of 41.
    g.setGridLineWidth(0);
    reports::AutoSizeGridColumn(g, 1, measure7);
    EXPECT_EQ(g.colWidth(1), 7 * 5 + 5);
}

// ---- exports ----

TEST(ReportGridExport, AnEmptyGridGivesTwoLinesOfTwoFields) {
    const ReportGrid g;
    // A separator follows each field, the last one included, so a row of two empty fields is two
    // separators and a line end. The clipboard text ends its lines with \n alone.
    EXPECT_EQ(g.csvText(), ";;\r\n;;\r\n");
    EXPECT_EQ(g.paddedText(), "\t\t\r\n\t\t\r\n");
    EXPECT_EQ(g.clipboardText(), "\t\t\n\t\t\n");
}

TEST(ReportGridExport, CellsAreTrimmedAndWrittenInCodePage1251) {
    const ReportGrid g = sample();
    // The CSV and clipboard texts drop the blanks around 101; the padded text below keeps them and
    // counts them in the width of 5.
    EXPECT_EQ(g.csvText(), cp("#;Код;Name;\r\n1;101;Bread;\r\n2;202;;\r\n;;;\r\n"));
    EXPECT_EQ(g.clipboardText(), "#\tКод\tName\t\n1\t101\tBread\t\n2\t202\t\t\n\t\t\t\n");
    // Padded with blanks to the longest cell in characters; an empty cell stays empty.
    EXPECT_EQ(g.exportWidths(), (std::vector<int>{1, 5, 5}));
    EXPECT_EQ(g.paddedText(), cp("#\tКод  \tName \t\r\n"
                                 "1\t 101 \tBread\t\r\n"
                                 "2\t202  \t\t\r\n"
                                 "\t\t\t\r\n"));
}

TEST(ReportGridExport, HiddenColumnsAreSkippedByEveryExport) {
    ReportGrid g = sample();
    g.hideColumn(1);
    EXPECT_EQ(g.csvText(), "#;Name;\r\n1;Bread;\r\n2;;\r\n;;\r\n");
    EXPECT_EQ(g.clipboardText(), "#\tName\t\n1\tBread\t\n2\t\t\n\t\t\n");
    EXPECT_EQ(g.paddedText(), "#\tName \t\r\n1\tBread\t\r\n2\t\t\r\n\t\t\r\n");
    g.hideColumn(0);
    g.hideColumn(2);
    // With every column hidden, the four rows still give four line ends.
    EXPECT_EQ(g.csvText(), "\r\n\r\n\r\n\r\n");
}

TEST(ReportGridExport, LongCellsAreCutTo255CharactersInTheFileOnly) {
    ReportGrid g;
    const std::string longCell(300, 'x');
    std::string cyr;
    // Each of these letters takes 2 bytes in UTF-8, so the text has 510 bytes but exactly 255
    // characters. It must come through uncut, which a limit counted in bytes would break.
    for (int i = 0; i < 255; ++i) cyr += "Ж";
    g.setRow(1, {longCell, cyr});
    g.setCell(0, 0, "a");
    EXPECT_EQ(g.exportWidths(), (std::vector<int>{255, 255}));
    const std::string field(255, 'x');
    const std::string zh(255, '\xC6');  // "Ж" in code page 1251
    EXPECT_EQ(g.paddedText(),
              "a" + std::string(254, ' ') + "\t\t\r\n" + field + "\t" + zh + "\t\r\n");
    EXPECT_EQ(g.cell(0, 1), longCell);  // the grid keeps the whole text
    // The limit belongs to the padded text: the CSV carries all 300 characters.
    EXPECT_EQ(g.csvText(), "a;;\r\n" + longCell + ";" + zh + ";\r\n");
}

TEST(ReportGridExport, FilesAreWrittenWholeOrNotAtAll) {
    testing_support::WorkDir dir;
    const ReportGrid g = sample();
    std::string error;
    ASSERT_TRUE(reports::SaveCsv(g, "grid.csv", &error)) << error;
    // Comparing the bytes on disk with the text also shows that the line ends were not changed on
    // the way.
    EXPECT_EQ(testing_support::readFile("grid.csv"), g.csvText());
    ASSERT_TRUE(reports::SavePaddedText(g, "grid.txt", &error)) << error;
    EXPECT_EQ(testing_support::readFile("grid.txt"), g.paddedText());
    EXPECT_FALSE(reports::SaveCsv(g, "no-such-folder/grid.csv", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ReportGridExport, TheExtensionIsAddedOnlyWhenMissing) {
    // The end of the name is compared without regard to case, and the dot counts: "txt" gets the
    // extension, "X.TXT" does not. An extension in the middle of a name, as in "report.txt.bak",
    // does not count either.
    struct Case {
        const char* name;
        const char* ext;
        const char* result;
    } cases[] = {
        {"report", ".txt", "report.txt"},
        {"report.txt", ".txt", "report.txt"},
        {"X.TXT", ".txt", "X.TXT"},
        {"a.v2.txt", ".txt", "a.v2.txt"},
        {"report.txt.bak", ".txt", "report.txt.bak.txt"},
        {"txt", ".txt", "txt.txt"},
        {"", ".txt", ".txt"},
        {"x3.CSV", ".csv", "x3.CSV"},
        {"x3", ".csv", "x3.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(reports::WithExtension(c.name, c.ext), c.result);
}

TEST(ReportGrid, RowHeightBoxClampsWhenTheUserIsDone) {
    // The range is 12 to 36. A finished entry is pulled into it, even a number too long for 64
    // bits, and an empty one gives 15. While typing, an empty or out-of-range number waits, since
    // more digits may follow; text that is no number is refused in both states.
    struct Case {
        const char* text;
        bool finished;
        RowHeight::Kind kind;
        int pixels;
        const char* shown;
    } cases[] = {
        {"", true, RowHeight::Kind::Apply, 15, "15"},
        {"40", true, RowHeight::Kind::Apply, 36, "36"},
        {"5", true, RowHeight::Kind::Apply, 12, "12"},
        {"-3", true, RowHeight::Kind::Apply, 12, "12"},
        {"24", true, RowHeight::Kind::Apply, 24, "24"},
        {"99999999999999999999", true, RowHeight::Kind::Apply, 36, "36"},
        {"x1", true, RowHeight::Kind::NotANumber, 0, ""},
        // Typing "15": the first digit leaves the box alone, the second applies.
        {"1", false, RowHeight::Kind::Wait, 0, ""},
        {"15", false, RowHeight::Kind::Apply, 15, "15"},
        {"", false, RowHeight::Kind::Wait, 0, ""},
        {"40", false, RowHeight::Kind::Wait, 0, ""},
        {"1a", false, RowHeight::Kind::NotANumber, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.finished ? " finished" : " typing"));
        const RowHeight h = reports::RowHeightFromText(c.text, c.finished);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.pixels, c.pixels);
        EXPECT_EQ(h.text, c.shown);
        // The font size is checked just for heights that apply: 15 pixels give 7 points, 36 give
        // 28.
        if (h.kind == RowHeight::Kind::Apply) {
            EXPECT_EQ(h.fontPoints, c.pixels - 8);
        }
    }
}
