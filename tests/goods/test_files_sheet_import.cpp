// The spreadsheet import on files made by other writers: .xls by xlwt, .xlsx by openpyxl, and a
// hand-made .xlsx with inline strings, rich text and prefixed markup; columns by name in any
// case; the all-or-nothing report; files of another kind and damaged archives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include <string>
#include <vector>

#include "bounded_run.h"
#include "file_bytes.h"
#include "files_python.h"
#include "goods_spreadsheet.h"
#include "messages.h"
#include "work_dir.h"
#include "xls_reply.h"

namespace {

using goods::files::GoodsImport;
using std::string;
using testing_support::FixtureRow;
using testing_support::FixtureSheet;
using testing_support::WorkDir;

// The names are in mixed case on purpose. Their order is the order of the cells in Record, and
// tests address cells by index, such as 3 for Price and 4 for Dep, so the two lists must change
// together.
const FixtureRow kHeader = {
    string("X"),      string("CODE"),   string("name"), string("Price"),   string("dep"),
    string("TAX"),    string("qty"),    string("Div"),  string("barcode"), string("ReCntDsbl"),
    string("SLDSBL"), string("snglsl"), string("chqty")};

// One sheet row with a cell for each name in kHeader. Numbers are doubles, as a sheet stores them,
// so the import has to turn 2.0 into the whole Dep 2. The price is a variant so that a test can
// pass a text instead.
FixtureRow Record(double code, FixtureRow::value_type price = 1.5) {
    return {true,  code,  string("Товар ") + std::to_string(static_cast<int>(code)),
            price, 2.0,   3.0,
            0.25,  false, 4820000000000.0,
            true,  false, true,
            -1.0};
}

// The parameter is the file extension. Each TEST_P on this class runs once on an .xls and once on
// an .xlsx made from the same rows, so both readers must give the same result.
class SheetImportTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The language is state shared by the whole process, and the tests compare messages word for
    // word, so it is set before each test.
    void SetUp() override { texts::SetActiveLang(texts::Lang::Ru); }
    // The fixture under the test's extension in the work folder.
    string make(const std::vector<FixtureSheet>& sheets) {
        // The file is created by full path, but the bare name is returned and opened later. That
        // works because dir_ keeps the work folder current until the fixture is destroyed.
        const string name = string("fixture") + GetParam();
        const string err = testing_support::MakeSpreadsheet(dir_.path() / name, sheets);
        EXPECT_EQ(err, "");
        return name;
    }
    WorkDir dir_;
};

TEST_P(SheetImportTest, ColumnsMatchByNameInAnyCaseAndValuesKeepTheirTypes) {
    // The goods sheet comes second and in lower case, so it has to be found by its name without
    // regard to case, not by its position.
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
    // Thirteen digits do not fit 32 bits; the value must pass from the sheet's double to the field
    // without loss.
    EXPECT_EQ(a.Barcode, 4820000000000);
    EXPECT_TRUE(a.Recntdsbl);
    EXPECT_FALSE(a.Sldsbl);
    EXPECT_TRUE(a.Snglsl);
    EXPECT_EQ(a.ChQty, -1.0);
    EXPECT_EQ(r.rows[1].Code, 999999);
    EXPECT_EQ(r.rows[1].Price, 2.5);  // a text with a decimal comma
}

TEST_P(SheetImportTest, ASheetWithoutChqtyLeavesItEmptyInEveryRecord) {
    // Copies the header without its last name, chqty. The records below drop their last cell as
    // well, which keeps the remaining columns aligned.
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
    // The field must hold no value at all, which is something other than a quantity of 0.
    for (const auto& row : r.rows) EXPECT_FALSE(row.ChQty);
    EXPECT_EQ(r.rows[2].Code, 12);
}

TEST_P(SheetImportTest, BadValuesOnRowThreeOfFiveGiveNoRowsAndOneReportLineEach) {
    std::vector<FixtureRow> rows = {kHeader};
    for (int i = 1; i <= 5; ++i) rows.push_back(Record(i));
    // rows[0] is the header, so the index equals the record's number, while the sheet counts from
    // 1 and shows this record on row 4.
    rows[3][3] = string("abc");  // record 3, sheet row 4: Price
    rows[3][4] = 65.0;           // Dep out of range
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(make({{"Goods", rows}}));
    // Records 1, 2, 4 and 5 are good, yet no rows are returned. The row and field members describe
    // the first refused value, while the report has a line for both, in column order.
    EXPECT_EQ(r.failure, GoodsImport::Failure::BadValue);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.field, "Price");
    ASSERT_EQ(r.report.size(), 2u);
    EXPECT_EQ(r.report[0], "ConvertError, Строка : 4 Price: 'abc' не является числом ");
    EXPECT_EQ(r.report[1], "ConvertError, Строка : 4 Dep: значение 65 вне диапазона 1..64 ");
    EXPECT_NE(r.error.find("fixture"), string::npos);
    // The dialog text is looked up at the time of the call, so it changes with the active language
    // even though the import has already run.
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_EQ(goods::files::ConversionErrorDialogText(),
              "Помилка перетворення\n\r\"Повідомлення програми\"");
    texts::SetActiveLang(texts::Lang::Ru);
    EXPECT_EQ(goods::files::ConversionErrorDialogText(),
              "Ошибка преобразования.\n\rДетали - вкладка \"Сообщения программы\"");
}

TEST_P(SheetImportTest, ABookWithoutTheGoodsSheetIsRefused) {
    // The data is valid and only the sheet's name differs, so the reader must not fall back to the
    // first sheet it finds.
    const GoodsImport r =
        goods::files::ReadGoodsSpreadsheet(make({{"Sheet1", {kHeader, Record(1)}}}));
    EXPECT_EQ(r.failure, GoodsImport::Failure::NoSheet);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.error, "Не могу выполнить Sql запрос SELECT * FROM [Goods$]!");
}

TEST_P(SheetImportTest, AHeaderOnlySheetGivesNoRecords) {
    // An empty table is a valid result: ok() stays true, and the caller has to look at rows to see
    // that there is nothing to import.
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(make({{"Goods", {kHeader}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.rows.empty());
}

// The suffix skips the dot of the extension, giving "xls" and "xlsx", because gtest allows only
// letters, digits and underscores in a test's name.
INSTANTIATE_TEST_SUITE_P(XlsAndXlsx, SheetImportTest, ::testing::Values(".xls", ".xlsx"),
                         [](const auto& info) { return string(info.param + 1); });

// A workbook as some other writers make it: a prefixed namespace, cells without references,
// inline strings, rich text with a phonetic run, an escaped control character, Booleans and a
// formula's cached text; the workbook found through the package's relationships.
void WriteHandMadeXlsx(const string& file) {
    // Cells without a reference take the next column, so the first three headings fall in A, B and
    // C, and the reference E1 then skips D. Row 2 is absent, row 4 has a styled but empty D4 and
    // no E cell, and row 5 has just a name. The sheet's name is padded with blanks, and its target
    // path contains "..", which has to be resolved before the member is looked up.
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
    // A failed ASSERT leaves just this function, which must return void for that; the calling test
    // then goes on and fails on the read.
    ASSERT_EQ(testing_support::RunPython(script, {file}, out), 0) << out;
}

TEST(XlsxReader, ReadsWorkbooksOfOtherWriters) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    WriteHandMadeXlsx((dir.path() / "hand.xlsx").string());
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet("hand.xlsx");
    ASSERT_TRUE(r.ok()) << r.error;
    // Rows 3, 4 and 5 are the records; the absent row 2 does not count as one.
    ASSERT_EQ(r.rows.size(), 3u);
    // The cell holds 1.5E1, so an exponent is accepted where the value is a whole number.
    EXPECT_EQ(r.rows[0].Code, 15);
    // The two runs are joined, with the blank at the end of the first kept and the entity decoded.
    // The phonetic text is not part of the value.
    EXPECT_EQ(r.rows[0].Name, "Rich & bold");
    EXPECT_TRUE(r.rows[0].Div);
    // The cell is a formula whose stored result is the text "2"; that text is converted, as the
    // one with the decimal comma is.
    EXPECT_EQ(r.rows[0].Price, 2.0);
    EXPECT_EQ(r.rows[1].Code, 16);
    EXPECT_EQ(r.rows[1].Name, "Ин<лайн>");
    EXPECT_FALSE(r.rows[1].Div);
    // Price is in column E, and row 4 has no cell there. The empty D4 lies under no heading and
    // must not shift anything.
    EXPECT_FALSE(r.rows[1].Price);
    // A row without a code is still handed over as a record, with the code left empty.
    EXPECT_FALSE(r.rows[2].Code);
    // The escape _x000D_ stands for a carriage return, character 0x0D.
    EXPECT_EQ(r.rows[2].Name, "Line\rTwo");
}

TEST(SheetImport, FilesOfAnotherKindAndDamagedArchivesAreRefused) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    // Plain text and an empty file under spreadsheet extensions: the content decides, not the
    // name.
    testing_support::writeFile("text.xlsx", "Code;Name\r\n1;x\r\n");
    testing_support::writeFile("text.xls", "");
    // The opening bytes are those of a compound file, the container of .xls, but only zeros
    // follow. A look at the first bytes alone would let it through, so the refusal has to come
    // from the reading itself.
    const string ole = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + string(600, '\0');
    testing_support::writeFile("ole.xls", ole);
    ASSERT_EQ(testing_support::MakeSpreadsheet(dir.path() / "good.xlsx",
                                               {{"Goods", {kHeader, Record(1)}}}),
              "");
    const string whole = testing_support::readFile("good.xlsx");
    // A zip archive keeps its directory at the end, so the first half has members but no directory
    // to find them by.
    testing_support::writeFile("cut.xlsx", whole.substr(0, whole.size() / 2));
    // A damaged member: the sheet's compressed bytes overwritten.
    string broken = whole;
    // The first occurrence of the name is in the member's own header, which the compressed data
    // follows. The name has 24 characters, so starting 40 bytes on leaves it whole and damages
    // what comes after. The directory at the end is untouched: the archive still opens, and the
    // fault shows up when the sheet is unpacked.
    const std::size_t at = broken.find("xl/worksheets/sheet1.xml");
    ASSERT_NE(at, string::npos);
    for (std::size_t i = at + 40; i < at + 80 && i < broken.size(); ++i) broken[i] = '\x55';
    testing_support::writeFile("broken.xlsx", broken);

    struct Case {
        const char* file;
        GoodsImport::Failure failure;
        const char* text;
    };
    // A file that cannot be opened is Unreadable, while one that opens but holds no usable book is
    // WrongKind. Each message must name the file or give the reason.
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

// The cast comes before the shift, so the shift is done in rlim_t. The value, 1073741824 bytes, is
// also the memory limit that the helper reports further down.
constexpr rlim_t kGiB = rlim_t(1) << 30;

// A workbook of one sheet "Goods" made by a generator (the bombs are not kept in the tree):
// "shared": n cells in rows of 100, all the one shared string of 1 KiB; "strings": n empty
// shared strings; "cells": n number cells in rows of 1000; "declarations": n "<!x>" in the
// sheet's markup.
void MakeHostileXlsx(const string& file, const string& kind, long n) {
    // Repeated markup packs very well, so a small archive unpacks into a huge sheet. For "cells"
    // with n = 4000001 the body is 4000 full rows and a last row with the one cell left over; for
    // "shared" n is rounded down to whole rows of 100. "declarations" leaves the sheet without a
    // single row.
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
    // The result is a number because RunBounded takes a function that returns int and passes that
    // value on. 1 means that the file was accepted or gave rows, 2 that the message lacks the name
    // or the reason.
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(file);
    if (r.ok() || !r.rows.empty()) return 1;
    if (r.error.find(file) == string::npos || r.error.find(reason) == string::npos) {
        // Printed because the number 2 alone would not show what the message said.
        std::fprintf(stderr, "refused with: %s\n", r.error.c_str());
        return 2;
    }
    return 0;
}

TEST(HostileXlsx, CellsReferToTheirSharedStringInsteadOfCopyingIt) {
    WorkDir dir;
    // 1.5 million copies of 1 KiB would not fit the 1 GiB.
    MakeHostileXlsx((dir.path() / "shared.xlsx").string(), "shared", 1500000);
    // Separate numbers tell the failures apart: 3 for a refused read, 4 for wrong counts, 5 for a
    // wrong text. The expected counts are 1500000 cells and a single stored text, which the last
    // cell must still reach.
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
        // One item more than the 4000000 allowed, so the limit itself is tested and not just some
        // large number.
        MakeHostileXlsx((dir.path() / c.file).string(), c.kind, 4000001);
        // The content is kept to show that a refused file is left unchanged.
        const string before = testing_support::readFile(c.file);
        // A minute of CPU: the sanitizers' build reads 4 million items slowly.
        EXPECT_EQ(RunBounded([&] { return RefusedWith(c.file, c.reason); }, kGiB, 60), 0);
        EXPECT_EQ(testing_support::readFile(c.file), before);
    }
}

TEST(HostileXlsx, ManyDeclarationsAreSkippedInLinearTime) {
    WorkDir dir;
    // The declarations take 4 bytes each, 4 MB in all. Going back to the start for each one would
    // cost about 2 million million byte steps, far more than five seconds allow; a single pass is
    // done in time.
    MakeHostileXlsx((dir.path() / "decl.xlsx").string(), "declarations", 1000000);
    const int rc = RunBounded(
        [] {
            const GoodsImport r = goods::files::ReadGoodsSpreadsheet("decl.xlsx");
            // The sheet has no rows, not even a header, and that still counts as a good read with
            // no records.
            return r.ok() && r.rows.empty() ? 0 : 1;
        },
        kGiB, 5);
    EXPECT_EQ(rc, 0);
}

// Damaged .xls files made from a good one: cut short, sectors overwritten, a broken directory.
TEST(HostileXls, DamagedFilesAreRefusedNamingTheFileAndLeftAsTheyWere) {
    texts::SetActiveLang(texts::Lang::Ru);
    WorkDir dir;
    std::vector<FixtureRow> rows = {kHeader};
    // Thirty records make the file long enough for the cuts and overwrites below; the size check
    // that follows guards this.
    for (int i = 1; i <= 30; ++i) rows.push_back(Record(i));
    ASSERT_EQ(testing_support::MakeSpreadsheet(dir.path() / "good.xls", {{"Goods", rows}}), "");
    const string whole = testing_support::readFile("good.xls");
    ASSERT_GT(whole.size(), 2048u);
    string flipped = whole, directory = whole;
    // Starting at 600 leaves the 512 bytes of the compound file's header intact, so the file is
    // still taken for an .xls and the damage is met inside its sectors. From there every seventh
    // byte is changed.
    for (std::size_t i = 600; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
    // Offset 0x30 of the header holds the number of the directory's first sector. Read in
    // little-endian order the new value is 0x7FFFFFFF, far past the end of the file.
    directory.replace(0x30, 4, "\xFF\xFF\xFF\x7F");
    const struct {
        const char* file;
        string bytes;
    } cases[] = {
        {"half.xls", whole.substr(0, whole.size() / 2)},
        {"head.xls", whole.substr(0, 1000)},
        {"flipped.xls", flipped},
        {"directory.xls", directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::writeFile(c.file, c.bytes);
        const GoodsImport r = goods::files::ReadGoodsSpreadsheet(c.file);
        // The kind of failure is the same for all four files, and the message must both name the
        // file and say that it is damaged.
        EXPECT_EQ(r.failure, GoodsImport::Failure::WrongKind) << r.error;
        EXPECT_TRUE(r.rows.empty());
        EXPECT_NE(r.error.find(c.file), string::npos) << r.error;
        EXPECT_NE(r.error.find("поврежден"), string::npos) << r.error;
        EXPECT_EQ(testing_support::readFile(c.file), c.bytes);
    }
    // Read last, to show that the refusals before it leave nothing behind that spoils a good file.
    const GoodsImport good = goods::files::ReadGoodsSpreadsheet("good.xls");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.rows.size(), 30u);
}

// A stand-in helper: a script that crashes, hangs, floods the pipe, answers nonsense or
// overruns its memory is a damaged file, never a hang or a read of its answer.
class FaultyXlsHelper : public ::testing::Test {
  protected:
    // The input is a valid book, so a refusal in these tests comes from the helper and not from
    // the file.
    void SetUp() override {
        texts::SetActiveLang(texts::Lang::Ru);
        std::vector<FixtureRow> rows = {kHeader, Record(1)};
        ASSERT_EQ(testing_support::MakeSpreadsheet(dir_.path() / "in.xls", {{"Goods", rows}}), "");
    }
    // The helper's path is set outside the fixture and would outlive it. The work folder with the
    // script goes away after this, so a path left in place would break the .xls reads of later
    // tests.
    void TearDown() override { goods::files::SetXlsHelper({}); }
    // Writes the script, makes it executable and only then registers it; without the execute
    // permission it could not be started. A wall of zero is passed on unless a test gives its own
    // time.
    void useScript(const string& text, std::chrono::milliseconds wall = {}) {
        const auto path = dir_.path() / "helper";
        testing_support::writeFile(path.string(), text);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        goods::files::SetXlsHelper(path, wall);
    }
    WorkDir dir_;
};

TEST_F(FaultyXlsHelper, CrashHangFloodNonsenseAndMemoryAreADamagedFile) {
    // The first line of a script has to name its interpreter by path.
    const string python = "#!" + testing_support::PythonPath() + "\n";
    // The codes tell how the helper ended: 1001 for a crash and also for Python giving up on 2 GiB
    // under its memory limit, 1002 for time run out, 1003 for a program that could not be started,
    // 1004 for an answer that does not decode. The nonsense answer begins well but stops two bytes
    // into a four-byte row number. The flood is cut off at 268435456 bytes, which is 256 MiB.
    const struct {
        const char* what;
        string script;
        const char* reason;
        // The flood must meet the answer's size limit before its time runs out, on a slow or
        // busy machine too.
        std::chrono::milliseconds wall = std::chrono::milliseconds(1500);
    } cases[] = {
        {"crash", "#!/bin/sh\nkill -SEGV $$\n", "(код 1001)"},
        {"hang", "#!/bin/sh\nexec /bin/sleep 60\n", "(код 1002)"},
        {"flood", "#!/bin/sh\nexec /bin/cat /dev/zero\n", "больше 268435456 байт данных",
         std::chrono::milliseconds(15000)},
        {"nonsense", "#!/bin/sh\nprintf 'TXL1R\\001\\002'\n", "(код 1004)"},
        {"memory", python + "b = bytearray(2 << 30)\n", "(код 1001)"},
        {"missing", "", "(код 1003)"},
    };
    const string before = testing_support::readFile("in.xls");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useScript(c.script, c.wall);
        // For the "missing" case the empty script just written is passed over, and the setting is
        // pointed at a name that does not exist.
        if (c.script.empty()) goods::files::SetXlsHelper(dir_.path() / "no-such-helper");
        const auto start = std::chrono::steady_clock::now();
        const GoodsImport r = goods::files::ReadGoodsSpreadsheet("in.xls");
        // Leaves room above the longest wall time, 15 seconds, so it trips if the reader goes on
        // waiting for the helper after its time is up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(r.failure, GoodsImport::Failure::WrongKind) << r.error;
        EXPECT_TRUE(r.rows.empty());
        EXPECT_NE(r.error.find("in.xls"), string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), string::npos) << r.error;
        EXPECT_EQ(testing_support::readFile("in.xls"), before);
    }
}

// The helper gets the pipe and /dev/null and no other file of the window's, and its limits.
TEST_F(FaultyXlsHelper, RunsWithOnlyItsPipeAndUnderItsLimits) {
    // Opened without O_CLOEXEC, so a started program would inherit it unless it is closed on the
    // way. It stays open until the read is over.
    const int leak = ::open("in.xls", O_RDONLY);  // inheritable
    ASSERT_GE(leak, 0);
    // The script lists the descriptors it finds open, its limits and its second argument, and
    // packs them into a well-formed answer of one text cell. The reader thus brings the findings
    // back as table content. It probes up to 1023 because a descriptor opened earlier stays valid
    // above a lowered limit.
    useScript("#!" + testing_support::PythonPath() + R"PY(
import os, resource, struct, sys
def is_open(fd):
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False
fds = ",".join(str(fd) for fd in range(1024) if is_open(fd))
limits = [resource.getrlimit(r)[0] for r in (resource.RLIMIT_AS, resource.RLIMIT_CPU,
                                              resource.RLIMIT_NOFILE, resource.RLIMIT_CORE)]
text = ("%s|%s|%s" % (fds, "|".join(map(str, limits)), sys.argv[2])).encode()
sys.stdout.buffer.write(b"TXL1R" + struct.pack("<I", 0) + b"t" + struct.pack("<HI", 0, len(text))
                        + text + b"E" + struct.pack("<I", 1))
)PY");
    const SheetRead r = ReadSpreadsheetSheet("in.xls", "Goods");
    ::close(leak);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.table.cells.size(), 1u);
    // Reads as descriptors 0, 1 and 2, 1 GiB of address space, 20 seconds of CPU, 16 open files,
    // no core dump, and the name of the wanted sheet.
    EXPECT_EQ(r.table.text(r.table.cells[0]), "0,1,2|1073741824|20|16|0|Goods");
}

// The window's reading of the helper's answer: every length and order checked.
TEST(XlsReply, AnswersOutOfShapeAreRefusedAndGoodOnesReadBack) {
    using goods::files::DecodeXlsReply;
    using goods::files::XlsReply;
    // After the mark TXL1 come tagged items with little-endian numbers: R and a row index from 0;
    // t with a 2-byte column, a 4-byte length and the text; n with a column and an 8-byte double;
    // E with the count of cells, 3 here. The lengths 20 and 32 are given because of the zero bytes
    // inside.
    const string ok = string("TXL1R\0\0\0\0t\0\0\4\0\0\0Code", 20) +
                      string("n\1\0\0\0\0\0\0\0\xF0?R\2\0\0\0n\0\0\0\0\0\0\0\0\0\0E\3\0\0\0", 32);
    const XlsReply good = DecodeXlsReply(ok);
    ASSERT_EQ(good.kind, XlsReply::Kind::Table);
    ASSERT_EQ(good.table.rows.size(), 2u);
    // The answer counts rows from 0 and the table from 1, so index 2 becomes row 3; the skipped
    // row 1 leaves no entry.
    EXPECT_EQ(good.table.rows[1].number, 3);
    EXPECT_EQ(good.table.text(good.table.cells[0]), "Code");
    EXPECT_EQ(good.table.cells[1].number, 1.0);
    // Encoding the decoded table must give the same bytes, which ties the writing and the reading
    // side to one format.
    EXPECT_EQ(goods::files::EncodeXlsReply(good), ok);
    // Each answer breaks one rule. The text claims 4294967295 bytes but has 2, so the length must
    // be held against what is left. Row 2 is followed by row 1, and column 0 comes twice in a row.
    // The row index 1048576 is too high. The count says 4 for 3 cells, the closing item is cut off
    // or followed by a byte, and the last one holds a NaN.
    const struct {
        const char* what;
        string bytes;
    } bad[] = {
        {"no magic", "TXL2E" + string(4, '\0')},
        {"empty", ""},
        {"text past the end", string("TXL1R\0\0\0\0t\0\0\xFF\xFF\xFF\xFF"
                                     "ab",
                                     18)},
        {"cell before a row", string("TXL1n\0\0", 7) + string(8, '\0') + string("E\1\0\0\0", 5)},
        {"rows out of order", string("TXL1R\2\0\0\0n\0\0", 12) + string(8, '\0') +
                                  string("R\1\0\0\0n\0\0", 8) + string(8, '\0') +
                                  string("E\2\0\0\0", 5)},
        {"columns out of order", ok.substr(0, 20) + string("n\0\0", 3) + string(8, '\0')},
        {"row past the sheet", string("TXL1R\0\0\x10\0E\0\0\0\0", 14)},
        {"count wrong", ok.substr(0, ok.size() - 4) + string("\4\0\0\0", 4)},
        {"no end", ok.substr(0, ok.size() - 5)},
        {"bytes after the end", ok + "x"},
        {"not a number", string("TXL1R\0\0\0\0n\0\0", 12) + string("\0\0\0\0\0\0\xF8\x7F", 8) +
                             string("E\1\0\0\0", 5)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        const XlsReply r = DecodeXlsReply(c.bytes);
        EXPECT_EQ(r.kind, XlsReply::Kind::Malformed);
        // Rows decoded before the fault must not stay in the table, as in the case with the wrong
        // count, where both rows are read before the end.
        EXPECT_TRUE(r.table.rows.empty());
    }
    // The F item carries an error code as a signed 32-bit number: F8 FF FF FF is -8.
    EXPECT_EQ(DecodeXlsReply(string("TXL1F\xF8\xFF\xFF\xFF", 9)).code, -8);
    EXPECT_EQ(DecodeXlsReply("TXL1N").kind, XlsReply::Kind::NoSheet);
}

// Only the columns a goods field takes are kept; a row with cells in other columns alone is
// still a record, as it was.
TEST_P(SheetImportTest, OnlyTheColumnsOfGoodsFieldsAreKept) {
    // Two headings match the Name field when case is ignored. The first one wins, so the record
    // gets "Tea" and not "b".
    const string file = make({{"Goods",
                               {{string("Junk"), string("Name"), string("name"), string("Code")},
                                {string("a"), string("Tea"), string("b"), 5.0},
                                {string("only junk")}}}});
    const GoodsImport r = goods::files::ReadGoodsSpreadsheet(file);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].Name, "Tea");
    EXPECT_EQ(r.rows[0].Code, 5);
    // The last row has a value under "Junk" alone and still becomes a record, with its fields
    // empty.
    EXPECT_EQ(r.rows[1].Name, "");
    // Here the filter is the test's own and compares exactly, so "name" is dropped along with the
    // other columns.
    const SheetRead sheet = ReadSpreadsheetSheet(
        file, "Goods", [](std::string_view header) { return header == "Name"; });
    ASSERT_TRUE(sheet.ok()) << sheet.error;
    ASSERT_EQ(sheet.table.rows.size(), 3u);
    EXPECT_EQ(sheet.table.cells.size(), 2u);  // the header and "Tea"
    EXPECT_EQ(sheet.table.text(sheet.table.cells[1]), "Tea");
    // The row stays in the table although no cell of it was kept; dropping it would lose a record.
    EXPECT_EQ(sheet.table.cellsOf(sheet.table.rows[2]).size(), 0u);
}

// A sheet of refused values gives a bounded report: the first 10 000 lines and a count.
TEST(HostileSheet, TheReportOfRefusedValuesIsBounded) {
    texts::SetActiveLang(texts::Lang::Ru);
    using goods::files::SheetCell;
    goods::files::SheetTable table;
    // The table is filled through the builder in memory, so the test needs no file; "big.xlsx"
    // below is just the name given for messages.
    goods::files::SheetBuilder rows(table, {});
    SheetCell price;
    price.kind = SheetCell::Kind::Text;
    uint32_t bad = 0;
    // addText stores a text and hands back its index. The price cell starts with the heading's
    // index and is switched to the bad text after the first row.
    ASSERT_TRUE(table.addText("Price", price.text));
    ASSERT_TRUE(table.addText(string(1024, 'x'), bad));
    // Row 1 is the header, so rows 2 to 10006 give 10005 refused values. The report keeps 10000
    // lines and adds one for the remaining 5, which makes 10001.
    for (int r = 1; r <= 10006; ++r) {
        rows.startRow(r);
        ASSERT_TRUE(rows.add(price));
        rows.endRow();
        price.text = bad;  // every record after the header: one shared text of 1 KiB
    }
    const GoodsImport r = goods::files::GoodsFromSheet(table, "big.xlsx");
    EXPECT_EQ(r.failure, GoodsImport::Failure::BadValue);
    EXPECT_TRUE(r.rows.empty());
    ASSERT_EQ(r.report.size(), 10001u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the line
    // without the long value after it.
    EXPECT_EQ(r.report[0].rfind("ConvertError, Строка : 2 Price:", 0), 0u) << r.report[0];
    EXPECT_EQ(r.report.back(), "и еще 5 непринятых значений");
    // The first refused row is still the one reported, however many follow.
    EXPECT_EQ(r.row, 2);
}

}  // namespace hostile

}  // namespace
