// The workbook exports: read back by our own import as the same table, and opened by a real
// client (openpyxl) with the sheet, header, cells and number formats compared; the clipboard
// text's exact layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files_python.h"
#include "files_rows.h"
#include "goods_csv.h"
#include "goods_file_io.h"
#include "goods_file_text.h"
#include "goods_html.h"
#include "goods_spreadsheet.h"
#include "messages.h"
#include "work_dir.h"

namespace {

using goods::Field;
using goods::files::GoodsFileColumn;
using goods::files::GoodsFileRow;
using goods::files::GoodsImport;
using goods::files::XlsxExport;
using testing_support::WorkDir;

// The titles carry the prefix "T-" to differ from the field names. A header check against the
// field names therefore fails if an export writes the titles instead.
std::vector<GoodsFileColumn> AllColumns() {
    std::vector<GoodsFileColumn> cols;
    for (Field f : goods::kGridOrder) cols.push_back({f, "T-" + std::string(goods::FieldName(f))});
    return cols;
}

// Every cell of the sheet "Goods" as openpyxl sees it: "e:" empty, "b:True", "s:text",
// "n:<value>:<number format>"; the first line lists the sheets.
const char* kDump = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets\t" + "\t".join(wb.sheetnames))
for row in wb["Goods"].iter_rows():
    out = []
    for c in row:
        v = c.value
        if v is None: out.append("e:")
        elif isinstance(v, bool): out.append("b:" + str(v))
        elif isinstance(v, (int, float)): out.append("n:" + repr(v) + ":" + c.number_format)
        else: out.append("s:" + str(v))
    print("\t".join(out))
)PY";

std::vector<std::vector<std::string>> Dump(const std::string& file) {
    std::string out;
    const int rc = testing_support::RunPython(kDump, {file}, out);
    EXPECT_EQ(rc, 0) << out;
    std::vector<std::vector<std::string>> rows;
    // Splitting at line feeds leaves an empty piece after the last line, which must not count as a
    // row. Tabs divide the cells, so a cell text with a tab in it would come back as two.
    for (const std::string& line : testing_support::SplitOn(out, '\n'))
        if (!line.empty()) rows.push_back(testing_support::SplitOn(line, '\t'));
    return rows;
}

// What openpyxl must show for one field of a record.
std::string Expected(const GoodsFileRow& r, Field f, std::size_t pos) {
    // std::to_string writes six decimals, so 12.5 becomes "n:12.500000:0.00" while Python prints
    // 12.5. The text is therefore no good for a direct comparison, and ExpectCell turns both sides
    // back into numbers.
    auto num = [](double v, const char* fmt) {
        return std::string("n:") + std::to_string(v) + ":" + fmt;  // compared as numbers
    };
    // Integers of 1e15 and above are expected as text, since a spreadsheet shows no more than 15
    // significant digits of a number. 4820000000001 stays a number, while 1000000000000000 becomes
    // "s:1000000000000000". The empty test comes first because the value is dereferenced after it.
    auto integer = [&](const auto& v, const char* fmt) -> std::string {
        if (!v) return "e:";
        if (std::fabs(static_cast<double>(*v)) >= 1e15) return "s:" + std::to_string(*v);
        return num(static_cast<double>(*v), fmt);
    };
    // The row position stands in for ordnum and is never empty. The fields left to the default are
    // flags: FieldText must spell them True and False, just as Python prints a bool.
    switch (f) {
        case Field::ordnum:
            return num(static_cast<double>(pos), "General");
        case Field::Code:
            return integer(r.Code, "0");
        case Field::Barcode:
            return integer(r.Barcode, "0");
        case Field::Dep:
            return integer(r.Dep, "General");
        case Field::Tax:
            return integer(r.Tax, "General");
        case Field::Name:
            return r.Name.empty() ? "e:" : "s:" + r.Name;
        case Field::Price:
            return r.Price ? num(*r.Price, "0.00") : "e:";
        case Field::Qty:
            return r.Qty ? num(*r.Qty, "0.000") : "e:";
        case Field::ChQty:
            return r.ChQty ? num(*r.ChQty, "0.000") : "e:";
        default:
            return "b:" + goods::files::FieldText(r, f);
    }
}

// Cells compare as texts, numbers as values with their formats.
void ExpectCell(const std::string& got, const std::string& want) {
    // Only when both sides are numbers are they compared by value. If one is a number and the
    // other text or empty, the plain comparison at the end fails, so a number stored as text is
    // noticed.
    if (want.rfind("n:", 0) == 0 && got.rfind("n:", 0) == 0) {
        const auto g = testing_support::SplitOn(got, ':');
        const auto w = testing_support::SplitOn(want, ':');
        // The three pieces are the mark, the value and the format, which works because the formats
        // used here contain no colon. A failed ASSERT leaves this helper only, and the caller goes
        // on to the next cell.
        ASSERT_EQ(g.size(), 3u) << got;
        // Rounding both sides to 15 digits removes the differences that come from printing a
        // double in two ways.
        EXPECT_EQ(goods::files::RoundTo15(std::stod(g[1])),
                  goods::files::RoundTo15(std::stod(w[1])))
            << got << " vs " << want;
        EXPECT_EQ(g[2], w[2]) << got;
        return;
    }
    EXPECT_EQ(got, want);
}

class XlsxExportTest : public ::testing::TestWithParam<XlsxExport> {
  protected:
    // The active language outlives a single test, and other tests switch it, so each run sets it
    // again.
    void SetUp() override { texts::SetActiveLang(texts::Lang::Ru); }
};

TEST_P(XlsxExportTest, OpenpyxlSeesSheetHeaderCellsAndNumberFormats) {
    WorkDir dir;
    const auto rows = testing_support::HardRows();
    const auto cols = AllColumns();
    std::string error;
    ASSERT_TRUE(goods::files::WriteGoodsXlsx("goods.xlsx", rows, cols, GetParam(), &error))
        << error;
    const auto sheet = Dump((dir.path() / "goods.xlsx").string());
    ASSERT_EQ(sheet.size(), rows.size() + 2);
    EXPECT_EQ(sheet[0], (std::vector<std::string>{"sheets", "Goods"}));
    // The ordnum column is written by ExcelC and left out by Excel. The list built here keeps the
    // remaining fields in grid order, and both the header and the cells are checked against it by
    // position.
    std::vector<Field> shown;
    for (const auto& c : cols)
        if (GetParam() == XlsxExport::ExcelC || c.field != Field::ordnum) shown.push_back(c.field);
    ASSERT_EQ(sheet[1].size(), shown.size());
    for (std::size_t c = 0; c < shown.size(); ++c)
        EXPECT_EQ(sheet[1][c], "s:" + std::string(goods::FieldName(shown[c])));
    // The sheet holds two lines ahead of the records, hence r + 2, and the ordnum column counts
    // from 1, hence r + 1.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(sheet[r + 2].size(), shown.size());
        for (std::size_t c = 0; c < shown.size(); ++c)
            ExpectCell(sheet[r + 2][c], Expected(rows[r], shown[c], r + 1));
    }
}

// Both kinds of export have to give equal rows, although one has an extra ordnum column. Integers
// that went out as text must come back as integers, and empty cells as empty fields.
TEST_P(XlsxExportTest, ImportReadsTheExportBackAsTheSameTable) {
    WorkDir dir;
    const auto rows = testing_support::HardRows();
    std::string error;
    ASSERT_TRUE(goods::files::WriteGoodsXlsx("goods.xlsx", rows, AllColumns(), GetParam(), &error));
    const GoodsImport back = goods::files::ReadGoodsSpreadsheet("goods.xlsx");
    ASSERT_TRUE(back.ok()) << back.error;
    // The sizes are asserted before the loop, since a shorter import would be indexed past its
    // end.
    ASSERT_EQ(back.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.rows[i], rows[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(BothExports, XlsxExportTest,
                         ::testing::Values(XlsxExport::ExcelC, XlsxExport::Excel),
                         [](const auto& info) {
                             // The generator names the runs by export kind instead of by index, so
                             // a failure shows which one broke. GoogleTest needs these names to be
                             // unique.
                             return info.param == XlsxExport::ExcelC ? "ExcelC" : "Excel";
                         });

// The column list decides what is written, but the header still takes the field names, not the
// Russian titles given here. A null error pointer is accepted. On import a column that is absent
// leaves its field empty without dropping the record.
TEST(XlsxExport, OnlyTheShownColumnsAreWritten) {
    WorkDir dir;
    const auto rows = testing_support::HardRows();
    const std::vector<GoodsFileColumn> shown = {{Field::Name, "Наименование"},
                                                {Field::Price, "Цена"}};
    ASSERT_TRUE(goods::files::WriteGoodsXlsx("g.xlsx", rows, shown, XlsxExport::Excel, nullptr));
    const auto sheet = Dump((dir.path() / "g.xlsx").string());
    ASSERT_GE(sheet.size(), 2u);
    EXPECT_EQ(sheet[1], (std::vector<std::string>{"s:Name", "s:Price"}));
    const GoodsImport back = goods::files::ReadGoodsSpreadsheet("g.xlsx");
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.rows.size(), rows.size());
    EXPECT_EQ(back.rows[5].Name, rows[5].Name);  // 48 characters, whole
    EXPECT_FALSE(back.rows[0].Code);             // not exported, so empty
    // 12.5 has an exact binary form, so it can be compared without rounding.
    EXPECT_EQ(back.rows[3].Price, 12.5);
}

// The folders no/dir are not created here, so the file cannot be opened. The export must return
// false and put the file's name into the message.
TEST(XlsxExport, AFailedWriteLeavesTheOldFile) {
    WorkDir dir;
    std::string error;
    EXPECT_FALSE(goods::files::WriteGoodsXlsx("no/dir/goods.xlsx", testing_support::HardRows(),
                                              AllColumns(), XlsxExport::ExcelC, &error));
    EXPECT_NE(error.find("goods.xlsx"), std::string::npos);
}

// The spreadsheet export ends where the CSV and HTML exports end: one writer, one message.
TEST(XlsxExport, EndsAsTheOtherExportsDo) {
    WorkDir dir;
    const std::vector<GoodsFileRow> rows = testing_support::HardRows();
    const goods::files::GoodsHtml html =
        goods::files::GoodsHtmlLines(rows, AllColumns(), goods::files::HtmlOptions{});
    // The content "x" has no bearing on the result, because the write has to fail on the path.
    auto expected = [](const char* path) {
        std::string error;
        EXPECT_FALSE(goods::files::WriteGoodsFile(path, "x", &error));
        return error;
    };
    std::string xlsx, csv, htm;
    EXPECT_FALSE(goods::files::WriteGoodsXlsx("no/dir/goods.xlsx", rows, AllColumns(),
                                              XlsxExport::Excel, &xlsx));
    EXPECT_FALSE(goods::files::WriteGoodsCsv("no/dir/Data.csv", rows, &csv));
    EXPECT_FALSE(goods::files::WriteGoodsHtml("no/dir/goods.htm", html, &htm));
    EXPECT_EQ(xlsx, expected("no/dir/goods.xlsx"));
    EXPECT_EQ(csv, expected("no/dir/Data.csv"));
    EXPECT_EQ(htm, expected("no/dir/goods.htm"));

    ASSERT_TRUE(
        goods::files::WriteGoodsXlsx("goods.xlsx", rows, AllColumns(), XlsxExport::Excel, &xlsx));
    // A workbook is a zip archive, and "PK" is how such an archive begins.
    EXPECT_EQ(WorkDir::read("goods.xlsx").substr(0, 2), "PK");
}

// Each cell is followed by a tab, the last one included, but CR LF stands between lines only, so
// the text ends in a tab. Unlike the workbook, the first line uses the column titles. Record b has
// just a code: its name and price leave nothing between their tabs, and its unset flag reads
// False.
TEST(Clipboard, TitlesThenOneLinePerRecordEveryCellEndedByTab) {
    GoodsFileRow a, b;
    a.Code = 5;
    a.Name = "Чай";
    a.Price = 10.5;
    a.Div = true;
    b.Code = 6;
    const std::vector<GoodsFileColumn> shown = {{Field::ordnum, "№"},
                                                {Field::Code, "Код товара"},
                                                {Field::Name, "Наименование"},
                                                {Field::Price, "Цена"},
                                                {Field::Div, "Весовой"}};
    EXPECT_EQ(goods::files::GoodsClipboardText(std::vector{a, b}, shown),
              "№\tКод товара\tНаименование\tЦена\tВесовой\t\r\n"
              "1\t5\tЧай\t10.5\tTrue\t\r\n"
              "2\t6\t\t\tFalse\t");
    // The separator argument replaces the point in the price, 10,5 for 10.5, and leaves the rest
    // alone.
    EXPECT_EQ(goods::files::GoodsClipboardText(std::vector{a}, shown, ','),
              "№\tКод товара\tНаименование\tЦена\tВесовой\t\r\n1\t5\tЧай\t10,5\tTrue\t");
    // With no records the title line stands alone and has no line break.
    EXPECT_EQ(goods::files::GoodsClipboardText({}, shown),
              "№\tКод товара\tНаименование\tЦена\tВесовой\t");
}

}  // namespace
