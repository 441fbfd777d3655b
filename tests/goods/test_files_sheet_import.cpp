// The spreadsheet import on files made by other writers: .xls by xlwt, .xlsx by openpyxl, and a
// hand-made .xlsx with inline strings, rich text and prefixed markup; columns by name in any
// case; the all-or-nothing report; files of another kind and damaged archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bounded_run.h"
#include "file_bytes.h"
#include "files_python.h"
#include "goods_spreadsheet.h"
#include "messages.h"
#include "work_dir.h"

namespace {

using goods::files::GoodsImport;
using std::string;
using testing_support::FixtureRow;
using testing_support::FixtureSheet;
using testing_support::WorkDir;

const FixtureRow kHeader = {
    string("X"),      string("CODE"),   string("name"), string("Price"),   string("dep"),
    string("TAX"),    string("qty"),    string("Div"),  string("barcode"), string("ReCntDsbl"),
    string("SLDSBL"), string("snglsl"), string("chqty")};

FixtureRow Record(double code, FixtureRow::value_type price = 1.5) {
    return {true,  code,  string("Товар ") + std::to_string(static_cast<int>(code)),
            price, 2.0,   3.0,
            0.25,  false, 4820000000000.0,
            true,  false, true,
            -1.0};
}

class SheetImportTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { texts::SetActiveLang(texts::Lang::Ru); }
    // The fixture under the test's extension in the work folder.
    string make(const std::vector<FixtureSheet>& sheets) {
        const string name = string("fixture") + GetParam();
        const string err = testing_support::MakeSpreadsheet(dir_.path() / name, sheets);
        EXPECT_EQ(err, "");
        return name;
    }
    WorkDir dir_;
};

TEST_P(SheetImportTest, ColumnsMatchByNameInAnyCaseAndValuesKeepTheirTypes) {
    const string file = make({{"Other", {{string("nothing")}}},
                              {"goods", {kHeader, Record(1), Record(999999, string("2,5"))}}});
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(file);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.rows.size(), 2u);
    const auto& a = r.rows[0];
    EXPECT_TRUE(a.X);
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Name, "Товар 1");
    EXPECT_EQ(a.Price, 1.5);
    EXPECT_EQ(a.Dep, 2);
    EXPECT_EQ(a.Tax, 3);
    EXPECT_EQ(a.Qty, 0.25);
    EXPECT_FALSE(a.Div);
    EXPECT_EQ(a.Barcode, 4820000000000);
    EXPECT_TRUE(a.Recntdsbl);
    EXPECT_FALSE(a.Sldsbl);
    EXPECT_TRUE(a.Snglsl);
    EXPECT_EQ(a.ChQty, -1.0);
    EXPECT_EQ(r.rows[1].Code, 999999);
    EXPECT_EQ(r.rows[1].Price, 2.5);  // a text with a decimal comma
}

TEST_P(SheetImportTest, ASheetWithoutChqtyLeavesItEmptyInEveryRecord) {
    FixtureRow header(kHeader.begin(), kHeader.end() - 1);
    std::vector<FixtureRow> rows = {header};
    for (double code : {10.0, 11.0, 12.0}) {
        FixtureRow rec = Record(code);
        rec.pop_back();
        rows.push_back(rec);
    }
    rows.push_back({});  // an empty row is no record
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(make({{"Goods", rows}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.rows.size(), 3u);
    for (const auto& row : r.rows) EXPECT_FALSE(row.ChQty);
    EXPECT_EQ(r.rows[2].Code, 12);
}

TEST_P(SheetImportTest, BadValuesOnRowThreeOfFiveGiveNoRowsAndOneReportLineEach) {
    std::vector<FixtureRow> rows = {kHeader};
    for (int i = 1; i <= 5; ++i) rows.push_back(Record(i));
    rows[3][3] = string("abc");  // record 3, sheet row 4: Price
    rows[3][4] = 65.0;           // Dep out of range
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(make({{"Goods", rows}}));
    EXPECT_EQ(r.failure, GoodsImport::Failure::BadValue);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.field, "Price");
    ASSERT_EQ(r.report.size(), 2u);
    EXPECT_EQ(r.report[0], "ConvertError, Строка : 4 Price: 'abc' не является числом ");
    EXPECT_EQ(r.report[1], "ConvertError, Строка : 4 Dep: значение 65 вне диапазона 1..64 ");
    EXPECT_NE(r.error.find("fixture"), string::npos);
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_EQ(goods::files::ConversionErrorDialogText(),
              "Помилка перетворення\n\r\"Повідомлення програми\"");
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(goods::files::ConversionErrorDialogText(),
              "Ошибка преобразования.\n\rДетали - вкладка \"Сообщения программы\"");
}

TEST_P(SheetImportTest, ABookWithoutTheGoodsSheetIsRefused) {
    const GoodsImport r =
        goods::files::ReadGoodsSpreadsheet(make({{"Sheet1", {kHeader, Record(1)}}}));
    EXPECT_EQ(r.failure, GoodsImport::Failure::NoSheet);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.error, "Не могу выполнить Sql запрос SELECT * FROM [Goods$]!");
}

TEST_P(SheetImportTest, AHeaderOnlySheetGivesNoRecords) {
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(make({{"Goods", {kHeader}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(XlsAndXlsx, SheetImportTest, ::testing::Values(".xls", ".xlsx"),
                         [](const auto& info) { return string(info.param + 1); });

// A workbook as some other writers make it: a prefixed namespace, cells without references,
// inline strings, rich text with a phonetic run, an escaped control character, Booleans and a
// formula's cached text; the workbook found through the package's relationships.
void WriteHandMadeXlsx(const string& file) {
    const char* script = R"PY(
import sys, zipfile
ct = '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'
rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/book/wb.xml"/>'
        '</Relationships>')
wb = ('<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
      '<x:sheets><x:sheet name=" GOODS " sheetId="7" r:id="s7"/></x:sheets></x:workbook>')
wbrels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
          '<Relationship Id="s7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/../sheets/s.xml"/>'
          '<Relationship Id="ss" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>'
          '</Relationships>')
sst = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
       '<si><t>Code</t></si><si><t>Name</t></si><si><t>Div</t></si><si><t>Price</t></si>'
       '<si><r><t>Rich </t></r><r><rPr><b/></rPr><t xml:space="preserve">&amp; bold</t></r>'
       '<rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>'
       '<si><t>Line_x000D_Two</t></si></sst>')
sheet = ('<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>'
         '<x:row><x:c t="s"><x:v>0</x:v></x:c><x:c t="s"><x:v>1</x:v></x:c><x:c t="s"><x:v>2</x:v></x:c>'
         '<x:c r="E1" t="s"><x:v>3</x:v></x:c></x:row>'
         '<x:row r="3"><x:c><x:v>1.5E1</x:v></x:c><x:c t="s"><x:v>4</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c>'
         '<x:c r="E3" t="str"><x:f>1+1</x:f><x:v>2</x:v></x:c></x:row>'
         '<x:row r="4"><x:c r="A4"><x:v>16</x:v></x:c><x:c r="B4" t="inlineStr"><x:is><x:t>Ин&lt;лайн&gt;</x:t></x:is></x:c>'
         '<x:c r="C4" t="b"><x:v>0</x:v></x:c><x:c r="D4" s="3"/></x:row>'
         '<x:row r="5"><x:c r="B5" t="s"><x:v>5</x:v></x:c></x:row>'
         '</x:sheetData></x:worksheet>')
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", ct)
    z.writestr("_rels/.rels", rels)
    z.writestr("book/wb.xml", wb)
    z.writestr("book/_rels/wb.xml.rels", wbrels)
    z.writestr("book/strings.xml", sst)
    z.writestr("book/sheets/s.xml", sheet)
)PY";
    string out;
    ASSERT_EQ(testing_support::RunPython(script, {file}, out), 0) << out;
}

TEST(XlsxReader, ReadsWorkbooksOfOtherWriters) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    WriteHandMadeXlsx((dir.path() / "hand.xlsx").string());
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet("hand.xlsx");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].Code, 15);
    EXPECT_EQ(r.rows[0].Name, "Rich & bold");
    EXPECT_TRUE(r.rows[0].Div);
    EXPECT_EQ(r.rows[0].Price, 2.0);
    EXPECT_EQ(r.rows[1].Code, 16);
    EXPECT_EQ(r.rows[1].Name, "Ин<лайн>");
    EXPECT_FALSE(r.rows[1].Div);
    EXPECT_FALSE(r.rows[1].Price);
    EXPECT_FALSE(r.rows[2].Code);
    EXPECT_EQ(r.rows[2].Name, "Line\rTwo");
}

TEST(SheetImport, FilesOfAnotherKindAndDamagedArchivesAreRefused) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    testing_support::writeFile("text.xlsx", "Code;Name\r\n1;x\r\n");
    testing_support::writeFile("text.xls", "");
    const string ole = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + string(600, '\0');
    testing_support::writeFile("ole.xls", ole);
    ASSERT_EQ(testing_support::MakeSpreadsheet(dir.path() / "good.xlsx",
                                               {{"Goods", {kHeader, Record(1)}}}),
              "");
    const string whole = testing_support::readFile("good.xlsx");
    testing_support::writeFile("cut.xlsx", whole.substr(0, whole.size() / 2));
    // A damaged member: the sheet's compressed bytes overwritten.
    string broken = whole;
    const std::size_t at = broken.find("xl/worksheets/sheet1.xml");
    ASSERT_NE(at, string::npos);
    for (std::size_t i = at + 40; i < at + 80 && i < broken.size(); ++i) broken[i] = '\x55';
    testing_support::writeFile("broken.xlsx", broken);

    struct Case {
        const char* file;
        GoodsImport::Failure failure;
        const char* text;
    };
    const Case cases[] = {
        {"text.xlsx", GoodsImport::Failure::WrongKind, "не является файлом электронной таблицы"},
        {"text.xls", GoodsImport::Failure::WrongKind, "не является файлом электронной таблицы"},
        {"ole.xls", GoodsImport::Failure::WrongKind, "ole.xls"},
        {"cut.xlsx", GoodsImport::Failure::WrongKind, "cut.xlsx"},
        {"broken.xlsx", GoodsImport::Failure::WrongKind, "поврежден"},
        {"missing.xlsx", GoodsImport::Failure::Unreadable, "missing.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const GoodsImport r = goods::files::ReadGoodsSpreadsheet(c.file);
        EXPECT_EQ(r.failure, c.failure) << r.error;
        EXPECT_TRUE(r.rows.empty());
        EXPECT_NE(r.error.find(c.text), string::npos) << r.error;
    }
}

// --- hostile files: the readers stay within their bounds ------------------------------------

namespace hostile {

using goods::files::ReadSpreadsheetSheet;
using goods::files::SheetRead;
using testing_support::RunBounded;

constexpr rlim_t kGiB = rlim_t(1) << 30;

// A workbook of one sheet "Goods" made by a generator (the bombs are not kept in the tree):
// "shared": n cells in rows of 100, all the one shared string of 1 KiB; "strings": n empty
// shared strings; "cells": n number cells in rows of 1000; "declarations": n "<!x>" in the
// sheet's markup.
void MakeHostileXlsx(const string& file, const string& kind, long n) {
    const char* script = R"PY(
import sys, zipfile
path, kind, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
wb = ('<workbook ' + ns + ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
      '<sheets><sheet name="Goods" sheetId="1" r:id="rId1"/></sheets></workbook>')
rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
        '</Relationships>')
sst, body, extra = '<si><t>' + 'x' * 1024 + '</t></si>', '', ''
if kind == 'shared':
    row = '<row>' + '<c t="s"><v>0</v></c>' * 100 + '</row>'
    body = row * (n // 100)
elif kind == 'strings':
    sst = '<si/>' * n
elif kind == 'cells':
    row = '<row>' + '<c><v>1</v></c>' * 1000 + '</row>'
    body = row * (n // 1000) + '<row>' + '<c><v>1</v></c>' * (n % 1000) + '</row>'
elif kind == 'declarations':
    extra = '<!x>' * n
sheet = '<worksheet ' + ns + '>' + extra + '<sheetData>' + body + '</sheetData></worksheet>'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr('xl/workbook.xml', wb)
    z.writestr('xl/_rels/workbook.xml.rels', rels)
    z.writestr('xl/sharedStrings.xml', '<sst ' + ns + '>' + sst + '</sst>')
    z.writestr('xl/worksheets/sheet1.xml', sheet)
)PY";
    string out;
    ASSERT_EQ(testing_support::RunPython(script, {file, kind, std::to_string(n)}, out), 0) << out;
}

// 0 when the goods import refuses the file with a message that names it and gives the reason.
int RefusedWith(const string& file, const string& reason) {
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(file);
    if (r.ok() || !r.rows.empty()) return 1;
    if (r.error.find(file) == string::npos || r.error.find(reason) == string::npos) {
        std::fprintf(stderr, "refused with: %s\n", r.error.c_str());
        return 2;
    }
    return 0;
}

TEST(HostileXlsx, CellsReferToTheirSharedStringInsteadOfCopyingIt) {
    WorkDir dir;
    // 1.5 million copies of 1 KiB would not fit the 1 GiB.
    MakeHostileXlsx((dir.path() / "shared.xlsx").string(), "shared", 1500000);
    const int rc = RunBounded(
        [] {
            const SheetRead r = ReadSpreadsheetSheet("shared.xlsx", "Goods");
            if (!r.ok()) return 3;
            if (r.table.cells.size() != 1500000u || r.table.textCount() != 1u) return 4;
            return r.table.text(r.table.cells.back()) == string(1024, 'x') ? 0 : 5;
        },
        kGiB, 20);
    EXPECT_EQ(rc, 0);
}

TEST(HostileXlsx, TooManyTextsOrCellsStopTheReadWithAClearMessage) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    struct Case {
        const char* file;
        const char* kind;
        const char* reason;
    };
    const Case cases[] = {
        {"strings.xlsx", "strings", "больше 4000000 строк текста"},
        {"cells.xlsx", "cells", "больше 4000000 ячеек"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MakeHostileXlsx((dir.path() / c.file).string(), c.kind, 4000001);
        const string before = testing_support::readFile(c.file);
        EXPECT_EQ(RunBounded([&] { return RefusedWith(c.file, c.reason); }, kGiB, 20), 0);
        EXPECT_EQ(testing_support::readFile(c.file), before);
    }
}

TEST(HostileXlsx, ManyDeclarationsAreSkippedInLinearTime) {
    WorkDir dir;
    MakeHostileXlsx((dir.path() / "decl.xlsx").string(), "declarations", 1000000);
    const int rc = RunBounded(
        [] {
            const GoodsImport r = goods::files::ReadGoodsSpreadsheet("decl.xlsx");
            return r.ok() && r.rows.empty() ? 0 : 1;
        },
        kGiB, 5);
    EXPECT_EQ(rc, 0);
}

}  // namespace hostile

}  // namespace
