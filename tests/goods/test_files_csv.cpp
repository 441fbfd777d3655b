// The CSV goods file: its exact lines, the escapes of the name, round trips of hard names and
// limits, the 10, 11 and 12 field lines, and the all-or-nothing import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251.h"
#include "files_rows.h"
#include "goods_csv.h"
#include "messages.h"
#include "window_messages.h"
#include "work_dir.h"

namespace {

using goods::files::GoodsFileRow;
using goods::files::GoodsImport;
using testing_support::WorkDir;

// Checks the CSV writer against fixed text and the reader against both the writer's output and
// hand-made lines. Rows become text in GoodsCsvLine and return through SplitCsvLine, ParseGoodsCsv
// or ReadGoodsCsv, the last two giving a GoodsImport that holds either rows or a failure. Expected
// text is typed as UTF-8 and passed through Cp, because the file is written in code page 1251.
std::string Cp(const std::string& utf8) {
    return ecr::Utf8ToCp1251(utf8);
}

// Selects Russian before each test, because an error text such as "строка 3" is compared
// literally.
class CsvTest : public ::testing::Test {
  protected:
    void SetUp() override { texts::SetActiveLang(texts::Lang::Ru); }
};

TEST_F(CsvTest, LineHasTwelveFieldsEachEndedBySemicolonWithDotDecimals) {
    GoodsFileRow r;
    r.X = true;  // not in the file
    r.Code = 123;
    r.Name = "Мука; в/с";
    r.Price = 12.5;
    r.Dep = 3;
    r.Tax = 1;
    r.Qty = -1.25;
    r.Div = true;
    r.Barcode = 4820000000000;
    r.Sldsbl = true;
    r.ChQty = 0.5;
    EXPECT_EQ(goods::files::GoodsCsvLine(r),
              Cp("123;Мука\\; в/с;12.5;3;1;-1.25;True;4820000000000;False;True;False;0.5;"));
    // Values that are not set become empty fields, while Booleans are written as False. All twelve
    // separators remain, so the columns keep their places, and the last row ends in CR LF like the
    // others.
    GoodsFileRow empty;
    EXPECT_EQ(goods::files::GoodsCsvFile(std::vector{empty, empty}),
              ";;;;;;False;;False;False;False;;\r\n;;;;;;False;;False;False;False;;\r\n");
}

// A backslash is doubled where it would otherwise be read as an escape: before a semicolon, a hash
// sign or another backslash, or at the end of the name. A hash sign is escaped when it follows
// another one, so of three the first stays plain and the other two get a backslash.
TEST_F(CsvTest, NameEscapesKeepEveryNameAndTheFieldsInLine) {
    struct Case {
        std::string name, written;
    };
    const Case cases[] = {
        {"a;b", "a\\;b"},      // as the Windows tool writes it
        {"x##y", "x#\\#y"},    // "##" would read back as ";" there
        {"###", "#\\#\\#"},    //
        {"end\\", "end\\\\"},  // a trailing backslash would eat the separator
        {"a\\b", "a\\b"},      // a plain backslash stays as it is
        {"\\;", "\\\\\\;"},    // a backslash before ";"
        {"\\\\", "\\\\\\\\"},  // both doubled: one before a backslash, one at the end
        {"x\\#", "x\\\\#"},    // a backslash before "#"
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goods::files::EscapeCsvName(c.name), c.written);
        GoodsFileRow r;
        r.Name = c.name;
        r.Price = 7;
        const std::vector<std::string> fields =
            goods::files::SplitCsvLine(goods::files::GoodsCsvLine(r));
        // Fatal, since the fields are indexed next. A name that swallowed its separator would give
        // eleven fields.
        ASSERT_EQ(fields.size(), 12u);
        EXPECT_EQ(fields[1], c.name);
        // Looks at the field after the name too, to prove that the name ended where it should.
        EXPECT_EQ(fields[2], "7");
    }
}

TEST_F(CsvTest, HardRowsRoundTripAsATable) {
    WorkDir dir;
    std::vector<GoodsFileRow> rows = testing_support::HardRows();
    std::string error;
    ASSERT_TRUE(goods::files::WriteGoodsCsv("Data.csv", rows, &error)) << error;
    const std::string bytes = WorkDir::read("Data.csv");
    // 8-bit text: "Ж" is the single byte C6.
    EXPECT_NE(bytes.find('\xC6'), std::string::npos);
    // In code page 1251 this byte is the capital letter Р, so the check holds only while no name
    // in HardRows contains that letter.
    EXPECT_EQ(bytes.find("\xD0"), std::string::npos);  // no UTF-8 lead byte of Cyrillic
    const GoodsImport back = goods::files::ReadGoodsCsv("Data.csv");
    ASSERT_TRUE(back.ok()) << back.error;
    for (GoodsFileRow& r : rows) r.X = false;  // the file does not carry it
    ASSERT_EQ(back.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.rows[i], rows[i]);
    }
}

// The reader takes forms that the writer does not produce: decimal commas, so that 1,5 is 1.5, and
// Booleans in lower or upper case.
TEST_F(CsvTest, WindowsToolLinesReadWithCommaDecimalsAndTheirEscape) {
    const std::string file =
        Cp("5;Сыр\\;твердый;1,5;2;3;0,25;True;482;False;True;False;0;\r\n"
           "6;a##b;2.75;1;1;1;false;;TRUE;false;False;;\r\n");
    const GoodsImport r = goods::files::ParseGoodsCsv(file, "x.csv");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].Name, "Сыр;твердый");
    EXPECT_EQ(r.rows[0].Price, 1.5);
    EXPECT_EQ(r.rows[0].Qty, 0.25);
    EXPECT_TRUE(r.rows[0].Div);
    EXPECT_TRUE(r.rows[0].Sldsbl);
    EXPECT_EQ(r.rows[0].Barcode, 482);
    EXPECT_EQ(r.rows[1].Name, "a##b");  // a literal "##" stays "##"
    EXPECT_FALSE(r.rows[1].Barcode);
    EXPECT_TRUE(r.rows[1].Recntdsbl);
    // The twelfth field is present but empty, which leaves ChQty without a value. A line that
    // lacks the field altogether gets 0.0 instead, as the next test shows.
    EXPECT_FALSE(r.rows[1].ChQty);
}

// A line of ten fields or an empty line is left out without an error. With eleven fields ChQty
// becomes 0.0, whether or not the last one has its semicolon, and a thirteenth field is ignored.
TEST_F(CsvTest, LinesOfTenElevenAndTwelveFields) {
    struct Case {
        const char* line;
        bool taken;
        std::optional<double> chqty;
    };
    const Case cases[] = {
        {"1;ten;1;1;1;1;False;0;False;False;", false, {}},
        {"2;eleven;1;1;1;1;False;0;False;False;False;", true, 0.0},
        {"3;eleven-no-end;1;1;1;1;False;0;False;False;False", true, 0.0},
        {"4;twelve;1;1;1;1;False;0;False;False;False;2.5;", true, 2.5},
        {"5;thirteen;1;1;1;1;False;0;False;False;False;3;extra;", true, 3.0},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GoodsImport r = goods::files::ParseGoodsCsv(std::string(c.line) + "\r\n", "x.csv");
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.rows.size(), c.taken ? 1u : 0u);
        if (!c.taken) continue;
        EXPECT_EQ(r.rows[0].ChQty, c.chqty);
        EXPECT_FALSE(r.rows[0].X);
    }
}

TEST_F(CsvTest, ABadValueOnLineThreeOfFiveGivesNoRowsAndNamesLineAndField) {
    struct Case {
        std::string third;
        std::string field;
    };
    // The numeric cases lie just outside what is accepted where a range applies: department 65
    // after 64, code 0 before 1, a barcode one above the int64 maximum and a name of 49
    // characters.
    const Case cases[] = {
        {"3;c;1x;1;1;1;False;0;False;False;False;0;", "Price"},
        {"3;c;1;1;1;1;Maybe;0;False;False;False;0;", "Div"},
        {"3;c;1;65;1;1;False;0;False;False;False;0;", "Dep"},
        {"0;c;1;1;1;1;False;0;False;False;False;0;", "Code"},
        {"3;c;1;1;9;1;False;0;False;False;False;0;", "Tax"},
        {"3;c;1;1;1;1;False;9223372036854775808;False;False;False;0;", "Barcode"},
        {"3;" + std::string(49, 'n') + ";1;1;1;1;False;0;False;False;False;0;", "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string file;
        // Good lines stand on both sides of the bad one, so an import that kept the rows read
        // before the error would fail the check for an empty result.
        for (int i = 1; i <= 5; ++i)
            file +=
                (i == 3 ? c.third : std::to_string(i) + ";n;1;1;1;1;False;0;False;False;False;0;") +
                "\r\n";
        const GoodsImport r = goods::files::ParseGoodsCsv(file, "Goods.csv");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failure, GoodsImport::Failure::BadValue);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_EQ(r.row, 3);
        EXPECT_EQ(r.field, c.field);
        // Searching backwards from position 0 tests only the start of the text, so the wording
        // after the field name is free to change.
        EXPECT_EQ(r.error.rfind("Goods.csv, строка 3: " + c.field + ":", 0), 0u) << r.error;
    }
}

TEST_F(CsvTest, SignaturesSelectUtf8AndUtf16) {
    const std::string line = "9;Ёлка \\; ель;1;1;1;1;False;0;False;False;False;0;\r\n";
    std::string utf16 = "\xFF\xFE";
    // Writes the low byte first whatever the byte order of the machine: Ё is U+0401 and becomes 01
    // 04.
    for (char16_t u : std::u16string(u"9;Ёлка \\; ель;1;1;1;1;False;0;False;False;False;0;\r\n")) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    // The same line in three encodings must give the same name. The last has no signature and is
    // therefore read as code page 1251.
    for (const std::string& file : {"\xEF\xBB\xBF" + line, utf16, Cp(line)}) {
        const GoodsImport r = goods::files::ParseGoodsCsv(file, "x.csv");
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].Name, "Ёлка ; ель");
    }
}

TEST_F(CsvTest, MissingFileAndUnwritableFolderAreReported) {
    WorkDir dir;
    const GoodsImport r = goods::files::ReadGoodsCsv("none.csv");
    // Unreadable is kept apart from BadValue, so a caller can tell a missing file from bad
    // content.
    EXPECT_EQ(r.failure, GoodsImport::Failure::Unreadable);
    EXPECT_NE(r.error.find("none.csv"), std::string::npos);
    std::string error;
    EXPECT_FALSE(goods::files::WriteGoodsCsv("no/such/dir/Data.csv", {}, &error));
    EXPECT_NE(error.find("Data.csv"), std::string::npos);
}

}  // namespace
