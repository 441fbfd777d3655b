// The HTML goods file: its exact head, the row classes, the escapes, the row-number header, the
// UTF-16LE file, and what a real HTML parser (python's html.parser) reads from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_bytes.h"
#include "files_python.h"
#include "files_rows.h"
#include "goods_html.h"
#include "work_dir.h"

namespace {

using goods::Field;
using goods::files::GoodsFileColumn;
using goods::files::GoodsFileRow;
using goods::files::GoodsHtml;
using goods::files::HtmlOptions;
using testing_support::WorkDir;

// Gives each column the title "T" plus its field name, so Price becomes "TPrice". The prefix keeps
// the two heading rows apart in the expectations below: a title printed where the field name
// belongs, or the other way round, fails the comparison.
std::vector<GoodsFileColumn> Titled(std::initializer_list<Field> fields) {
    std::vector<GoodsFileColumn> cols;
    for (Field f : fields) cols.push_back({f, "T" + std::string(goods::FieldName(f))});
    return cols;
}

TEST(Html, HeadStyleAndHeaderRowsAsLaidOut) {
    HtmlOptions opt;
    // The stamp is handed in as text instead of being taken from a clock, which lets the whole
    // head, title line included, be compared with fixed strings.
    opt.stamp = "05.03.2024 14:07:31";
    const GoodsHtml html = goods::files::GoodsHtmlLines(
        {}, std::vector<GoodsFileColumn>{{Field::ordnum, "№"}, {Field::Code, "Код"}}, opt);
    // The comparison is exact, so the mixed case of the tags, the double blanks inside the cell
    // tags and the blank before the closing title tag belong to the format too.
    const std::vector<std::string> want = {
        "<html>",
        "<HEAD>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\">",
        "<Title>Goods 05.03.2024 14:07:31 </Title>",
        "<Style type=\"text/css\">",
        "BODY { background: #FFFFFF; color: #000000;",
        " font-family: Arial;  }",
        ".ThRows { background-color: #DCDCDC;",
        "color: #000000;",
        "font-weight: bold; text-align: center;",
        "font-family: Arial; }",
        ".TrEven { background-color: #E0FFFF;",
        "color: #000000;",
        "font-family: Arial; }",
        ".TrOdd { background-color: #F5F5F5;",
        "color: #000000;",
        "font-family: Arial; }",
        ".TrFirstCol { background-color: #DCDCDC;",
        "color: #000000;",
        "text-align: center;",
        "font-family: Arial; }",
        "</STYLE>",
        "</HEAD>",
        "<table border=1>",
        "<tr>",
        "<td  class=\"ThRows\" >№</td>",
        "<td  class=\"ThRows\" >Код</td>",
        "</tr>",
        "<tr>",
        "<td  class=\"TrFirstCol\" >ordnum</td>",
        "<td  class=\"TrFirstCol\" >Code</td>",
        "</tr>",
        "</table>",
        "</html>",
    };
    EXPECT_EQ(html.lines, want);
    EXPECT_EQ(html.records, 0u);
    // Even with no records first_record marks the place where the first one would go, ahead of the
    // closing table and html lines. With the 34 lines listed here that is index 32.
    EXPECT_EQ(html.first_record, want.size() - 2);
}

TEST(Html, RecordLinesAlternateOddEvenAndStartWithTheRowNumber) {
    // The first two rows carry just a code, so their Name and Price cells must come out empty yet
    // still be present; the third one checks the escapes and a fraction.
    std::vector<GoodsFileRow> rows(3);
    rows[0].Code = 1;
    rows[1].Code = 2;
    rows[2].Code = 3;
    // Four characters with a meaning in HTML markup: less-than, ampersand, double quote and single
    // quote.
    rows[2].Name = "a<b & \"c\" 'd'";
    rows[2].Price = 2.5;
    // The code column hidden, the row number's column too: the row number stays first.
    const GoodsHtml html =
        goods::files::GoodsHtmlLines(rows, Titled({Field::Name, Field::Price}), HtmlOptions{});
    // Has to stop the test on a mismatch, because the three records are read through a bare
    // pointer into lines.
    ASSERT_EQ(html.records, 3u);
    const auto* rec = &html.lines[html.first_record];
    // The class follows the printed number, which counts from 1: records 1 and 3 are odd, record 2
    // is even. A record takes one line, unlike the heading rows, which take a line per cell.
    EXPECT_EQ(rec[0],
              "<tr><td class=\"TrFirstCol\">1</td><td  class=\"TrOdd\"></td>"
              "<td  class=\"TrOdd\"></td></tr>");
    EXPECT_EQ(rec[1],
              "<tr><td class=\"TrFirstCol\">2</td><td  class=\"TrEven\"></td>"
              "<td  class=\"TrEven\"></td></tr>");
    EXPECT_EQ(rec[2],
              "<tr><td class=\"TrFirstCol\">3</td>"
              "<td  class=\"TrOdd\">a&lt;b &amp; &quot;c&quot; &#39;d&#39;</td>"
              "<td  class=\"TrOdd\">2.5</td></tr>");
    // The headers: the row number's title (given, as its column is hidden) before the others.
    const std::vector<std::string> head(html.lines.begin() + 24, html.lines.begin() + 32);
    EXPECT_EQ(head, (std::vector<std::string>{"<tr>", "<td  class=\"ThRows\" >№</td>",
                                              "<td  class=\"ThRows\" >TName</td>",
                                              "<td  class=\"ThRows\" >TPrice</td>", "</tr>", "<tr>",
                                              "<td  class=\"TrFirstCol\" >ordnum</td>",
                                              "<td  class=\"TrFirstCol\" >Name</td>"}));
    // A hidden column must leave no trace: neither its title nor its field name may turn up in a
    // line.
    for (const std::string& l : html.lines) EXPECT_EQ(l.find("Code"), std::string::npos) << l;
}

TEST(Html, FileIsUtf16LittleEndianWithSignatureAndCrLf) {
    const std::string bytes = goods::files::HtmlFileBytes({"<a>", "Ж"});
    // The length is given because the literal holds zero bytes and would otherwise end at the
    // first one. The 18 bytes are 2 of signature, 6 for the three characters of the first line, 2
    // for the Cyrillic letter, and 4 for the line end after each line.
    EXPECT_EQ(bytes, std::string("\xFF\xFE<\0a\0>\0\r\0\n\0\x16\x04\r\0\n\0", 18));
}

// Every row of the table as the parser sees it: "class:text" cells joined by tabs, after a
// line with the declared charset.
const char* kParse = R"PY(
import sys, html.parser
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xfe", "no signature"
text = data[2:].decode("utf-16-le")
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.meta, self.open_rows = [], None, None, 0
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "tr":
            self.rows.append([]); self.open_rows += 1
        elif tag == "td":
            assert self.cell is None, "cell not closed"
            assert self.open_rows > 0, "cell outside a row"
            self.cell = [a.get("class", ""), ""]
        elif tag == "meta":
            self.meta = a.get("content")
    def handle_endtag(self, tag):
        if tag == "td":
            self.rows[-1].append(self.cell); self.cell = None
        elif tag == "tr":
            self.open_rows -= 1
    def handle_data(self, d):
        if self.cell is not None: self.cell[1] += d
p = P(); p.feed(text); p.close()
assert p.open_rows == 0, "row not closed"
print("meta\t" + str(p.meta))
for r in p.rows: print("\t".join(c[0] + ":" + c[1] for c in r))
)PY";

TEST(Html, AnHtmlParserReadsTheSameTableBack) {
    WorkDir dir;
    const auto rows = testing_support::HardRows();
    // Here ordnum is among the shown columns, so its heading is the given "Tordnum" and not the
    // default number sign seen in the test with the column hidden.
    const auto cols = Titled({Field::ordnum, Field::X, Field::Code, Field::Name, Field::Price,
                              Field::Barcode, Field::ChQty});
    HtmlOptions opt;
    opt.stamp = "01.01.2025 00:00:00";
    const GoodsHtml html = goods::files::GoodsHtmlLines(rows, cols, opt);
    std::string error;
    // Written under a bare name but handed to Python by its full path, so the work folder has to
    // be the current one.
    ASSERT_TRUE(goods::files::WriteGoodsHtml("goods.htm", html, &error)) << error;
    std::string out;
    ASSERT_EQ(testing_support::RunPython(kParse, {(dir.path() / "goods.htm").string()}, out), 0)
        << out;
    const auto lines = testing_support::SplitOn(out, '\n');
    // Three lines come before the records: the charset, the titles and the field names. Record r
    // is therefore at r + 3.
    ASSERT_GE(lines.size(), rows.size() + 3);
    EXPECT_EQ(lines[0], "meta\ttext/html; charset=utf-16");
    EXPECT_EQ(lines[1],
              "ThRows:Tordnum\tThRows:TX\tThRows:TCode\tThRows:TName\tThRows:TPrice\t"
              "ThRows:TBarcode\tThRows:TChQty");
    EXPECT_EQ(lines[2],
              "TrFirstCol:ordnum\tTrFirstCol:X\tTrFirstCol:Code\tTrFirstCol:Name\t"
              "TrFirstCol:Price\tTrFirstCol:Barcode\tTrFirstCol:ChQty");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        // r counts from 0 and the printed number from 1, so an even r is an odd row.
        const std::string cls = r % 2 == 0 ? "TrOdd:" : "TrEven:";
        std::string want = "TrFirstCol:" + std::to_string(r + 1);
        // Starts at 1 because column 0 shows the running number, not a field's value. The expected
        // text has no escapes, as the parser has already turned them back into characters.
        for (std::size_t c = 1; c < cols.size(); ++c)
            want += "\t" + cls + goods::files::FieldText(rows[r], cols[c].field);
        EXPECT_EQ(lines[r + 3], want);
    }
    // The folder does not exist, so the write must fail, and the message must name the file.
    std::string failed;
    EXPECT_FALSE(goods::files::WriteGoodsHtml("no/dir/goods.htm", html, &failed));
    EXPECT_NE(failed.find("goods.htm"), std::string::npos);
}

}  // namespace
