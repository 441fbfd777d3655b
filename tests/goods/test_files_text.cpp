// The building blocks of the goods files: field conversions with the table's ranges, number
// texts that never depend on the locale, text files with signatures, and the XML reader.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "goods_file_row.h"
#include "goods_file_text.h"
#include "messages.h"
#include "xml_stream.h"

namespace {

using goods::Field;
using goods::files::GoodsFileRow;

// The expected texts fix where the form changes: 123456789012345 stays plain but 1e15 becomes
// "1E15", and 0.0001 stays plain but 1.5e-5 becomes "1.5E-5". The exponent carries no plus sign
// and no padding zeros.
TEST(FileText, FloatTextTakesFifteenDigitsAndNoLocale) {
    struct Case {
        double v;
        const char* text;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so it gives "0.3" only because the digits past
    // the fifteenth are rounded away.
    const Case cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {-0.125, "-0.125"},
        {0.1 + 0.2, "0.3"},
        {999999.99, "999999.99"},
        {1e20, "1E20"},
        {1.5e-5, "1.5E-5"},
        {0.0001, "0.0001"},
        {123456789012345.0, "123456789012345"},
        {2147483.647, "2147483.647"},
        {1e15, "1E15"},
        {100, "100"},
    };
    // The program's locale may use "," (Qt sets the locale from the environment).
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    for (const Case& c : cases) {
        EXPECT_EQ(goods::files::FloatText(c.v), c.text);
        double back = 0;
        // The way back is tried with a comma, so writer and parser have to agree on both
        // separators. The result is compared with RoundTo15 and not with c.v, since the text has
        // already lost the extra digits: the sum above reads back as 0.3.
        ASSERT_TRUE(goods::files::ParseFloatText(goods::files::FloatText(c.v, ','), back));
        EXPECT_EQ(back, goods::files::RoundTo15(c.v));
    }
    // The locale belongs to the whole process, so it is put back to "C", the one a C++ program
    // starts with, before other tests run.
    std::setlocale(LC_ALL, "C");
}

TEST(FileText, NumbersParseWithDotOrComma) {
    struct Case {
        const char* text;
        bool ok;
        double v;
    };
    // The whole text must be a number: a digit on at least one side of a single separator, and
    // digits after an "e". A leading blank and "0x10", which strtod would take, are refused, and
    // so is 1e999, which overflows a double.
    const Case cases[] = {
        {"1.5", true, 1.5},  {"1,5", true, 1.5},  {"-.5", true, -0.5},    {"5.", true, 5},
        {"+2", true, 2},     {"1e3", true, 1000}, {"1,5E-1", true, 0.15}, {"", false, 0},
        {".", false, 0},     {"1.5.", false, 0},  {"abc", false, 0},      {"1e", false, 0},
        {"1e999", false, 0}, {" 1", false, 0},    {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a parser that returned true without storing its result would fail
        // the value check below.
        double v = -7;
        EXPECT_EQ(goods::files::ParseFloatText(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    // Both ends of int64_t are tried: the minimum is read exactly, and 9223372036854775808, one
    // above the maximum, is refused instead of wrapping to a negative number.
    int64_t i = 0;
    EXPECT_TRUE(goods::files::ParseIntText("-9223372036854775808", i));
    EXPECT_EQ(i, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(goods::files::ParseIntText("9223372036854775808", i));
    EXPECT_FALSE(goods::files::ParseIntText("+-1", i));
    EXPECT_FALSE(goods::files::ParseIntText("1.0", i));
}

TEST(FileRow, ConversionsKeepTheTableRangesAndNameTheField) {
    texts::SetActiveLang(texts::Lang::Ru);
    struct Case {
        Field f;
        const char* text;
        bool ok;
    };
    // Accepted and refused neighbours mark the limits: Code runs from 1 to 999999, and Tax takes 8
    // but neither 0 nor 9, though an empty text passes. A Boolean text is matched without regard
    // to case, yet "1" is no Boolean here, unlike a numeric cell.
    const Case cases[] = {
        {Field::Code, "1", true},        {Field::Code, "999999", true}, {Field::Code, "0", false},
        {Field::Code, "1000000", false}, {Field::Dep, "64", true},      {Field::Dep, "0", false},
        {Field::Tax, "5", true},         {Field::Tax, "8", true},       {Field::Tax, "9", false},
        {Field::Tax, "0", false},        {Field::Tax, "", true},        {Field::Div, "tRuE", true},
        {Field::Div, "1", false},        {Field::Price, "1,25", true},  {Field::Price, "x", false},
        {Field::Barcode, " 12 ", true},  {Field::ordnum, "junk", true},
    };
    for (const Case& c : cases) {
        GoodsFileRow r;
        std::string why;
        EXPECT_EQ(goods::files::SetFieldText(r, c.f, c.text, &why), c.ok) << c.text;
        if (!c.ok) {
            // rfind with position 0 can match only at the start, so this is a "begins with" check:
            // a refused Code must give a message starting "Code:".
            EXPECT_EQ(why.rfind(std::string(goods::FieldName(c.f)) + ":", 0), 0u) << why;
            EXPECT_EQ(r, GoodsFileRow{});  // unchanged
        }
    }
    GoodsFileRow r;
    std::string why;
    std::string name48, name49;
    // "Ї" takes two bytes in UTF-8, so name48 is 96 bytes long and passes only if the limit counts
    // characters.
    for (int i = 0; i < 48; ++i) name48 += "Ї";
    name49 = name48 + "x";
    EXPECT_TRUE(goods::files::SetFieldText(r, Field::Name, name48, &why));
    EXPECT_FALSE(goods::files::SetFieldText(r, Field::Name, name49, &why));
    EXPECT_EQ(why, "Name: длиннее 48 символов");
    // The byte FF never occurs in valid UTF-8, so this name is refused for its encoding, not its
    // length.
    EXPECT_FALSE(goods::files::SetFieldText(r, Field::Name, "\xFF", &why));
    // Cells: whole numbers for integer fields, nonzero for Booleans.
    EXPECT_TRUE(goods::files::SetFieldNumber(r, Field::Code, 12.0, &why));
    EXPECT_EQ(r.Code, 12);
    EXPECT_FALSE(goods::files::SetFieldNumber(r, Field::Code, 12.5, &why));
    // 0x1p63 is 9223372036854775808, one past the int64_t maximum. It is a whole number, so the
    // range must be checked before the cast, which would be undefined behaviour.
    EXPECT_FALSE(goods::files::SetFieldNumber(r, Field::Barcode, 0x1p63, &why));
    EXPECT_TRUE(goods::files::SetFieldNumber(r, Field::Price, 89.90000000000001, &why));
    EXPECT_EQ(r.Price, 89.9);
    EXPECT_TRUE(goods::files::SetFieldNumber(r, Field::Name, 123, &why));
    EXPECT_EQ(r.Name, "123");
    EXPECT_TRUE(goods::files::SetFieldNumber(r, Field::Sldsbl, 1, &why));
    EXPECT_TRUE(r.Sldsbl);
    EXPECT_FALSE(goods::files::SetFieldBool(r, Field::Price, true, &why));
    EXPECT_EQ(goods::FindField(goods::files::TrimBlanks(" reCNTdsbl ")), Field::Recntdsbl);
    EXPECT_EQ(goods::FindField(goods::files::TrimBlanks("chqty")), Field::ChQty);
    EXPECT_FALSE(goods::FindField(goods::files::TrimBlanks("Код")));
}

TEST(FileText, TextFilesAndLines) {
    // With no signature the bytes are read as Windows-1251, where C0 E1 B2 BF are the four letters
    // expected.
    EXPECT_EQ(goods::files::DecodeTextFile("\xC0\xE1\xB2\xBF"), "АбІї");
    EXPECT_EQ(goods::files::DecodeTextFile("\xEF\xBB\xBF\xD0\x90"), "А");
    // The explicit length keeps the zero byte in the string. After the big-endian signature 04 10
    // is one letter, and the odd last byte is dropped.
    EXPECT_EQ(goods::files::DecodeTextFile(std::string("\xFE\xFF\x04\x10\x00", 5)), "А");
    // Little-endian 3D D8 00 DE is the surrogate pair D83D DE00, which must join into one
    // four-byte UTF-8 character.
    EXPECT_EQ(goods::files::DecodeTextFile(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)),
              "\xF0\x9F\x98\x80");
    // A file that says UTF-8 and is not: each malformed byte becomes U+FFFD.
    EXPECT_EQ(goods::files::DecodeTextFile("\xEF\xBB\xBF\xBB"), "\xEF\xBF\xBD");
    // The literal is split because "\xBFa" would be read as one longer hex escape. D0 lacks its
    // second byte and gives one U+FFFD without swallowing the ";", while C0 and 80 give one each.
    EXPECT_EQ(goods::files::DecodeTextFile("\xEF\xBB\xBF"
                                           "a\xD0;\xC0\x80"),
              "a\xEF\xBF\xBD;\xEF\xBF\xBD\xEF\xBF\xBD");
    using V = std::vector<std::string_view>;
    EXPECT_EQ(goods::files::SplitTextLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    // A final line break ends its line and opens no new one, so two breaks give "a" and one empty
    // line, not two.
    EXPECT_EQ(goods::files::SplitTextLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(goods::files::SplitTextLines(""), V{});
    EXPECT_TRUE(goods::files::EqualNoCase("ЁЛКА Ґ", "ёлка ґ"));
    EXPECT_FALSE(goods::files::EqualNoCase("abc", "abcd"));
    // UTF-16 units are counted: 1 for "a", 2 for the surrogate pair and 1 for "Ж", against 7 bytes
    // in UTF-8.
    EXPECT_EQ(goods::files::Utf16Length("a\xF0\x9F\x98\x80Ж"), 4u);
}

// Tokens as "S:name[attr]", "E:name", "T:text".
std::vector<std::string> Tokens(std::string_view doc, bool* error = nullptr) {
    goods::files::XmlStream xml(doc);
    std::vector<std::string> out;
    for (;;) {
        const auto t = xml.next();
        using T = goods::files::XmlStream::Token;
        if (t == T::Eof) break;
        if (t == T::Error) {
            if (error) *error = true;
            break;
        }
        // A missing "r" shows as "-", which keeps it apart from an attribute that is present but
        // empty.
        if (t == T::Start)
            out.push_back("S:" + std::string(xml.name()) + "[" + xml.attr("r").value_or("-") + "]");
        if (t == T::End) out.push_back("E:" + std::string(xml.name()));
        if (t == T::Text) out.push_back("T:" + xml.text());
    }
    return out;
}

TEST(XmlStream, TokensEntitiesAndSkippedParts) {
    // The signature, declaration, DOCTYPE with its inner subset and comment yield no tokens. The
    // prefix of x:a is dropped, decimal 1046 and hex 416 name the same letter, and the self-closed
    // b still yields both a start and an end.
    const auto t = Tokens(
        "\xEF\xBB\xBF"
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><!-- c --><x:a r='1&amp;2'>"
        "&lt;&#1046;&#x416;&gt;<b r=\"&quot;\"/><![CDATA[<raw>]]></x:a>");
    EXPECT_EQ(t,
              (std::vector<std::string>{"S:a[1&2]", "T:<ЖЖ>", "S:b[\"]", "E:b", "T:<raw>", "E:a"}));
}

TEST(XmlStream, MalformedMarkupEndsWithErrorNeverPastTheText) {
    // Some of these fail only at the end of the text, such as an element left open or a comment
    // without its end after a complete root. &#0; and &#xD800; are well formed as references but
    // name no character that XML allows.
    const char* bad[] = {
        "<a><b></a>", "<a>",     "<a x=1/>", "<a>&nope;</a>", "<a>&#0;</a>",     "<a x=\"<\"/>",
        "<a",         "<a>text", "</a>",     "x<a/>",         "<a/><!-- no end", "<a>&#xD800;</a>",
        "<a b=\"1\"",
    };
    for (const char* doc : bad) {
        bool error = false;
        // A copy of exactly the document's bytes, so a read past it shows under the sanitizer.
        const std::string copy(doc);
        Tokens(std::string_view(copy.data(), copy.size()), &error);
        EXPECT_TRUE(error) << doc;
    }
}

TEST(XmlStream, MarkupCasesAndBounds) {
    using goods::files::XmlStream;
    // The tokens as letters: S start, E end, T text, and the end: . (Eof) or ! (Error).
    auto tokens = [](const std::string& doc) {
        XmlStream xml(doc);
        std::string out;
        for (;;) {
            const auto t = xml.next();
            if (t == XmlStream::Token::Eof) return out + ".";
            if (t == XmlStream::Token::Error) return out + "!";
            out += t == XmlStream::Token::Start ? "S" : t == XmlStream::Token::End ? "E" : "T";
        }
    };
    const std::string deep = [] {
        std::string d;
        for (int i = 0; i < 256; ++i) d += "<a>";
        for (int i = 0; i < 256; ++i) d += "</a>";
        return d;
    }();
    std::string wide = "<a";
    for (int i = 0; i < 1024; ++i) wide += " b" + std::to_string(i) + "=\"\"";
    // The limits are met exactly and then passed by one. In "<b>" + deep the b and 255 a's make
    // 256 starts, and the next a is the error. The 1025th attribute fails before its element is
    // reported, so not even one S appears. Adjacent references form a single text token.
    const struct {
        std::string doc;
        std::string want;
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY x 'y'>]><a>t</a>", "STE."},
        {"<!x><!y><a/>", "SE."},
        {"<!x", "!"},
        {"<a>&amp;&#x41;&#66;</a>", "STE."},
        {"<a>&" + std::string(20, 'a') + ";</a>", "S!"},
        {"<a>&&&&&&&&</a>", "S!"},
        {deep, std::string(256, 'S') + std::string(256, 'E') + "."},
        {"<b>" + deep + "</b>", std::string(256, 'S') + "!"},
        {wide + "/>", "SE."},
        {wide + " c=\"\"/>", "!"},
    };
    for (const auto& c : cases) {
        // The trace is cut to 60 characters because the nested and the wide documents run to
        // thousands.
        SCOPED_TRACE(c.doc.substr(0, 60));
        EXPECT_EQ(tokens(c.doc), c.want);
    }
}

}  // namespace
