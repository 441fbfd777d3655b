// Page files: the UTF-16 file with signature and CR LF, the 8-bit files of the Windows tool,
// and the line layouts of pages A, C, D, E and G with their value rules.
#include <gtest/gtest.h>

#include "page_codec.h"
#include "page_file.h"
#include "page_layouts.h"
#include "profile_fixture.h"

using namespace profiles;
using namespace profiles_test;

namespace {

// Splits each UTF-16 unit by mask and shift, low byte first, so the result is the same whatever
// the byte order of the host: U+0422 gives 22 04. No signature is added; callers put it in front
// themselves.
std::string u16le(std::u16string_view s) {
    std::string b;
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

// A file with the given texts on the given lines and "x" elsewhere (flags: "1").
std::string fileWith(const PageLayout& l, std::vector<std::pair<size_t, std::string>> set) {
    // The header takes index 0, so entry i of the layout lands on file line i + 1, and the numbers
    // in set are the same file lines that LineOf returns.
    std::vector<std::string> lines{l.header};
    // List positions and integers must hold a number, or ParsePageFile refuses the whole file; "0"
    // keeps them valid. The other forms get "1", which a password line reads as a plain password.
    for (const auto& line : l.lines)
        lines.push_back(line.form == ValueForm::ListPos || line.form == ValueForm::Integer ? "0"
                                                                                           : "1");
    // at() throws for a line the layout does not have, so a mistyped case fails instead of writing
    // past the end.
    for (auto& [n, text] : set) lines.at(n) = text;
    return EncodePageFile(lines);
}

}  // namespace

// The last line is empty on purpose. Three lines give three CR LF pairs, and decoding must return
// exactly three lines: the empty one is kept, and the final line end does not start a fourth.
TEST(PageFile, WrittenAsUtf16LittleEndianWithSignatureAndCrLf) {
    const std::string bytes = EncodePageFile({"Page A;", "Тест ї", ""});
    // The expected bytes are built without the encoder, since a round trip alone would not notice
    // an error that writer and reader share.
    const std::string expected = "\xFF\xFE" + u16le(u"Page A;\r\nТест ї\r\n\r\n");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodePageFile(bytes), (std::vector<std::string>{"Page A;", "Тест ї", ""}));
}

// The same four lines must come out of every form. The empty third line shows that two line ends
// in a row are not merged, also where the line end is a lone LF or CR, and the form without a
// final line end must not lose its last line.
TEST(PageFile, ReadByItsSignatureOrAsCodePage1251) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<std::string> want{"hdr", "Тест", "", "ґЇ"};
    const Case cases[] = {
        {"UTF-16LE", "\xFF\xFE" + u16le(u"hdr\r\nТест\r\n\r\nґЇ\r\n")},
        {"UTF-16BE",
         [] {
             // Big-endian text is the little-endian one with the bytes of each pair swapped. u16le
             // returns an even number of bytes, so le[i + 1] exists for every i the loop reaches.
             std::string le = u16le(u"hdr\r\nТест\r\n\r\nґЇ\r\n"), be = "\xFE\xFF";
             for (size_t i = 0; i < le.size(); i += 2) be += {le[i + 1], le[i]};
             return be;
         }()},
        {"UTF-8", "\xEF\xBB\xBFhdr\r\nТест\r\n\r\nґЇ\r\n"},
        {"1251, CR LF", "hdr\r\n\xD2\xE5\xF1\xF2\r\n\r\n\xB4\xAF\r\n"},
        {"1251, no end after the last line", "hdr\r\n\xD2\xE5\xF1\xF2\r\n\r\n\xB4\xAF"},
        {"1251, LF only", "hdr\n\xD2\xE5\xF1\xF2\n\n\xB4\xAF\n"},
        {"1251, CR only", "hdr\r\xD2\xE5\xF1\xF2\r\r\xB4\xAF\r"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodePageFile(c.bytes), want) << c.what;
}

TEST(PageFile, LineBreakInsideAValueCannotShiftTheLines) {
    const auto lines = DecodePageFile(EncodePageFile({"h", "a\r\nb", "c"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"h", "a  b", "c"}));
}

TEST(PageFile, OddByteAndBrokenSurrogateDoNotBreakReading) {
    // The bytes 00 D8 are the unit D800, a high surrogate with no low one after it. The length 2
    // is needed because a plain C string would end at the zero byte. The final "x" is half a unit,
    // which must be dropped without adding a line.
    std::string b =
        "\xFF\xFE" + u16le(u"a\r\n") + std::string("\x00\xD8", 2) + u16le(u"b\r\n") + "x";
    // The lone surrogate turns into one U+FFFD and the letter after it survives. The literal is
    // split because b is a hex digit and would otherwise be taken into the \xBD escape.
    EXPECT_EQ(DecodePageFile(b), (std::vector<std::string>{"a",
                                                           "\xEF\xBF\xBD"
                                                           "b"}));
}

// The page files read UTF-8 with the program's one codec: each byte that is no part of a
// character is one U+FFFD (the page files once made one of a whole broken sequence).
TEST(PageFile, BrokenUtf8ShowsEveryBadByte) {
    const std::string fffd = "\xEF\xBF\xBD";
    // E2 82 starts a three-byte character that the letter b cuts short, so it gives two marks and
    // b is kept. ED A0 80 would encode a surrogate, which UTF-8 forbids, so all three bytes count
    // as bad.
    EXPECT_EQ(DecodePageFile("\xEF\xBB\xBFh\r\na\xE2\x82"
                             "b\r\n\xED\xA0\x80\r\n"),
              (std::vector<std::string>{"h", "a" + fffd + fffd + "b", fffd + fffd + fffd}));
    // C0 AF is an overlong form, also forbidden in UTF-8. Here the damage is met on the way out:
    // the encoder has to turn it into UTF-16, so the file already holds the two marks.
    EXPECT_EQ(DecodePageFile(EncodePageFile({"h", "\xC0\xAF"})),
              (std::vector<std::string>{"h", fffd + fffd}));
}

TEST(PageLayouts, LineCountsMembersAndHeaders) {
    struct Case {
        Page page;
        size_t lines;
        const char* member;
        const char* header;
    };
    // The counts include the header line: page A has 17 lines for 16 values, page D has 168 for
    // 167. A changed count makes files written earlier too short or shifts what their lines mean.
    const Case cases[] = {
        {Page::A, 17, "PgA.prf", "Page A; Info about ECR;"},
        {Page::C, 20, "PgC.prf", "Page C; Status info"},
        {Page::D, 168, "PgD.prf", "Page D; Setting;"},
        {Page::E, 73, "PgE.prf", "Page E;Receipt parameters;"},
        {Page::G, 16, "PgG.prf", "Page G; Etc;"},
    };
    for (const Case& c : cases) {
        const PageLayout& l = LayoutOf(c.page);
        EXPECT_EQ(l.FileLines(), c.lines) << c.member;
        EXPECT_EQ(l.member, c.member);
        EXPECT_EQ(l.header, c.header);
    }
}

TEST(PageLayouts, ControlsStandOnTheirLines) {
    struct Case {
        Page page;
        const char* control;
        int row;
        size_t line;
        ValueForm form;
    };
    using F = ValueForm;
    const Case cases[] = {
        {Page::A, "Model", 0, 1, F::Text},
        {Page::A, "Mbsernum", 0, 5, F::Text},
        {Page::A, "L9", 0, 8, F::Text},
        {Page::A, "pg1_curtime", 0, 11, F::Text},
        {Page::A, "srvDate1", 0, 16, F::Text},
        {Page::C, "Shift_opn", 0, 1, F::Text},
        {Page::C, "CashrN", 0, 8, F::Text},
        {Page::C, "cb_X2", 0, 9, F::Flag1},
        {Page::C, "cb_shift24", 0, 14, F::Flag1},
        {Page::C, "Z1Date", 0, 15, F::Text},
        {Page::C, "ZRepbalance", 0, 19, F::Text},
        {Page::D, "srvpwd", 0, 1, F::Password},
        {Page::D, "admpwd", 0, 2, F::Password},
        {Page::D, "DateTimePicker1", 0, 3, F::Date},
        {Page::D, "DateTimePicker3", 0, 4, F::Time},
        {Page::D, "SrvDate", 0, 5, F::Text},
        {Page::D, "Paymnt1", 0, 6, F::Text},
        {Page::D, "cb_payCash", 0, 7, F::Flag1},
        {Page::D, "cb_outCash", 0, 10, F::Flag1},
        {Page::D, "cashdivider", 0, 12, F::Text},
        {Page::D, "Paymnt2", 0, 13, F::Text},
        {Page::D, "cb_refundcheck", 0, 15, F::Flag1},
        {Page::D, "Cardfactor", 0, 32, F::Text},
        {Page::D, "Paymnt5_us1", 0, 34, F::Text},
        {Page::D, "Paymnt8_us4", 0, 55, F::Text},
        {Page::D, "Us4divider", 0, 61, F::Text},
        {Page::D, "cb_combipay", 0, 62, F::Flag1},
        {Page::D, "FixSurch", 0, 63, F::Integer},
        {Page::D, "FixDiscnt", 0, 64, F::Integer},
        {Page::D, "cb_Surch", 0, 65, F::Flag0},
        {Page::D, "cb_dicnt", 0, 66, F::Flag0},
        {Page::D, "Cash1", 0, 67, F::Text},
        {Page::D, "Cash8", 0, 74, F::Text},
        {Page::D, "pwd1", 0, 75, F::Password},
        {Page::D, "pwd8", 0, 82, F::Password},
        {Page::D, "SpinEdit8", 0, 83, F::Integer},
        {Page::D, "StringGrid2", 1, 84, F::Text},
        {Page::D, "StringGrid2", 64, 147, F::Text},
        {Page::D, "vat1", 0, 148, F::Text},
        {Page::D, "tax1", 0, 149, F::Text},
        {Page::D, "addtaxname1", 0, 150, F::Text},
        {Page::D, "vat5", 0, 160, F::Text},
        {Page::D, "addtaxname5", 0, 162, F::Text},
        {Page::D, "cbvatincl", 0, 163, F::Flag0},
        {Page::D, "cbalgaddtax", 0, 165, F::Flag0},
        {Page::D, "daterecvat", 0, 166, F::Text},
        {Page::D, "vatrecnum", 0, 167, F::Text},
        {Page::E, "HdMsg1", 0, 1, F::Text},
        {Page::E, "ComboBoxhd1", 0, 2, F::ListPos},
        {Page::E, "cb_hd1", 0, 3, F::Flag0},
        {Page::E, "ComboBoxHd5", 0, 14, F::ListPos},
        {Page::E, "cb_hd5", 0, 15, F::Flag0},
        {Page::E, "HdMsg12", 0, 34, F::Text},
        {Page::E, "cb_hd12", 0, 36, F::Flag0},
        {Page::E, "Endmsg1A", 0, 37, F::Text},
        {Page::E, "Endmsg1B", 0, 38, F::Text},
        {Page::E, "Endmsg10A", 0, 55, F::Text},
        {Page::E, "Endmsg10B", 0, 56, F::Text},
        {Page::E, "cb_fnt1", 0, 57, F::ListPos},
        {Page::E, "cb_fnt10", 0, 66, F::ListPos},
        {Page::E, "ComboBox4", 0, 67, F::ListPos},
        {Page::E, "rcptinterval", 0, 68, F::Text},
        {Page::E, "limitsumrcpt", 0, 69, F::Text},
        {Page::E, "dsblcopy", 0, 70, F::Flag0},
        {Page::E, "ECTsmfnt", 0, 71, F::Flag0},
        {Page::E, "defcomment", 0, 72, F::Text},
        {Page::G, "dsbltone", 0, 1, F::Flag1},
        {Page::G, "parpower", 0, 2, F::Text},
        {Page::G, "displcontrast", 0, 3, F::Text},
        {Page::G, "krtcrd", 0, 4, F::Text},
        {Page::G, "srvfreqprnt2", 0, 6, F::Text},
        {Page::G, "glbldsblrecnt1", 0, 7, F::Flag1},
        {Page::G, "Template1", 0, 8, F::Text},
        {Page::G, "Template8", 0, 15, F::Text},
    };
    for (const Case& c : cases) {
        const PageLayout& l = LayoutOf(c.page);
        const size_t line = LineOf(l, c.control, c.row);
        EXPECT_EQ(line, c.line) << l.member << " " << c.control;
        // LineOf returns 0 for a control the layout does not have. EXPECT_EQ lets the test go on
        // after such a failure, and without this check line - 1 would wrap round to a huge index.
        if (line) {
            EXPECT_EQ(l.lines[line - 1].form, c.form) << l.member << " " << c.control;
        }
    }
    EXPECT_EQ(LineOf(LayoutOf(Page::G), "srvpwd"), 0u);  // page G holds no passwords
}

// Goes the opposite way to the table above, from each layout entry back to its line. Two entries
// with the same control and row would get the same answer from LineOf, so one of them would fail
// here.
TEST(PageLayouts, EveryControlOnceAndOnlyDepartmentsAsCells) {
    for (Page p : {Page::A, Page::C, Page::D, Page::E, Page::G}) {
        const PageLayout& l = LayoutOf(p);
        for (size_t i = 0; i < l.lines.size(); ++i) {
            EXPECT_EQ(LineOf(l, l.lines[i].control, l.lines[i].row), i + 1) << l.lines[i].control;
            // Row 0 marks a control that is not a grid cell; a row other than 0 is allowed for
            // StringGrid2 and required there.
            EXPECT_EQ(l.lines[i].row != 0, l.lines[i].control == "StringGrid2");
        }
    }
}

// The two flag forms differ in what an unexpected text means. Flag0 is ticked unless the line is
// "0", so "" and "x" give "1"; Flag1 is ticked only by "1", so "" and "True" give "0". Either way
// the parsed value is "0" or "1", never the text of the file.
TEST(PageCodec, FlagLinesFollowTheirOwnRule) {
    struct Case {
        Page page;
        size_t line;
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {Page::D, 65, "", "1"},     // cb_Surch: only "0" unticks
        {Page::D, 7, "", "0"},      // cb_payCash: only "1" ticks
        {Page::D, 163, "x", "1"},   // cbvatincl
        {Page::D, 62, "1", "1"},    // cb_combipay
        {Page::C, 9, "True", "0"},  // cb_X2
        {Page::C, 14, "1", "1"},    // cb_shift24
        {Page::E, 70, "", "1"},     // dsblcopy
        {Page::E, 15, "0", "0"},    // cb_hd5
        {Page::G, 1, "", "0"},      // dsbltone
        {Page::G, 7, "1", "1"},     // glbldsblrecnt1
    };
    // No key exists at this path and none is needed: fileWith puts plain text on the password
    // lines, and plain passwords are read without a key.
    PasswordVault vault("/nonexistent/key");
    for (const Case& c : cases) {
        const PageLayout& l = LayoutOf(c.page);
        ParsedPage page;
        std::string msg;
        ASSERT_TRUE(ParsePageFile(l, fileWith(l, {{c.line, c.text}}), vault, &page, &msg)) << msg;
        // The parsed values leave out the header, so file line n is values[n - 1].
        EXPECT_EQ(page.values.at(c.line - 1).value(), c.want) << l.member << " line " << c.line;
    }
}

TEST(PageCodec, NumbersAreCheckedAndAllOrNothing) {
    struct Case {
        Page page;
        size_t line;
        std::string text;
        bool ok;
        std::string want;
    };
    // Spaces round a number are dropped, so " 2 " is read as "2". A list position may go down to
    // -1 but not to -2, and an empty line is not taken as 0. 99999999999 is all digits but does
    // not fit in 32 bits.
    const Case cases[] = {
        {Page::E, 67, "-1", true, "-1"},  // nothing selected
        {Page::E, 14, " 2 ", true, "2"}, {Page::E, 14, "-2", false, ""},
        {Page::E, 57, "", false, ""},    {Page::D, 63, "abc", false, ""},
        {Page::D, 83, "8", true, "8"},   {Page::D, 64, "99999999999", false, ""},
    };
    PasswordVault vault("/nonexistent/key");
    for (const Case& c : cases) {
        const PageLayout& l = LayoutOf(c.page);
        ParsedPage page;
        std::string msg;
        const bool ok = ParsePageFile(l, fileWith(l, {{c.line, c.text}}), vault, &page, &msg);
        EXPECT_EQ(ok, c.ok) << l.member << " line " << c.line;
        if (ok) {
            EXPECT_EQ(page.values.at(c.line - 1).value(), c.want);
        } else {
            EXPECT_TRUE(page.values.empty());
            EXPECT_EQ(msg, l.member + ", строка " + std::to_string(c.line) +
                               ": неверное значение '" + c.text + "'");
        }
    }
}

TEST(PageCodec, ShortFileIsRefusedLongerFileAndAnyHeaderAreFine) {
    const PageLayout& l = LayoutOf(Page::D);
    PasswordVault vault("/nonexistent/key");
    // 100 lines with the header, while page D needs 168. The empty lines would also fail the
    // number rules, but the message must be about the count, which says more to the user.
    std::vector<std::string> lines(100, "");
    lines[0] = l.header;
    ParsedPage page;
    std::string msg;
    EXPECT_FALSE(ParsePageFile(l, EncodePageFile(lines), vault, &page, &msg));
    EXPECT_EQ(msg, "PgD.prf: строк в файле 100, нужно 168");

    const PageLayout& a = LayoutOf(Page::A);
    // The header is not compared with the layout, and lines after the last known one are ignored.
    // The same page object is used again after the refused file and must hold only the new values.
    std::vector<std::string> file{"anything at all"};
    for (int i = 1; i <= 16; ++i) file.push_back("v" + std::to_string(i));
    file.push_back("an extra line");
    ASSERT_TRUE(ParsePageFile(a, EncodePageFile(file), vault, &page, &msg)) << msg;
    ASSERT_EQ(page.values.size(), 16u);
    EXPECT_EQ(page.values[4].value(), "v5");
    EXPECT_EQ(page.values[15].value(), "v16");
}

// With no status record there is still one empty value for each of the 19 value lines. The tick
// box lines stay empty as well, not "0", so the file is the header and 19 bare line ends.
TEST(PageCodec, PageCBeforeAnyStatusReadIsNineteenEmptyLines) {
    PasswordVault vault("/nonexistent/key");
    const auto values = StatusRecordValues({});
    ASSERT_EQ(values.size(), 19u);
    std::string bytes, msg;
    ASSERT_TRUE(BuildPageFile(LayoutOf(Page::C), values, vault, &bytes, &msg));
    std::u16string text = u"Page C; Status info\r\n";
    for (int i = 0; i < 19; ++i) text += u"\r\n";
    EXPECT_EQ(bytes, "\xFF\xFE" + u16le(text));
}

TEST(PageCodec, WrongNumberOfValuesIsACallersFault) {
    PasswordVault vault("/nonexistent/key");
    std::string bytes, msg;
    // Page A needs 16 values and gets 15. This is thrown rather than returned as false with a
    // message, so a caller that ignores the result still cannot write a file with shifted lines.
    EXPECT_THROW(
        BuildPageFile(LayoutOf(Page::A), std::vector<std::string>(15), vault, &bytes, &msg),
        std::invalid_argument);
}
