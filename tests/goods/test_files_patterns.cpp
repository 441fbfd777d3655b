// File names and dialog filters without regard to case, and the packet form told by its bytes.
#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "file_patterns.h"
#include "messages.h"
#include "packet_form.h"
#include "work_dir.h"

namespace {

using goods::files::MatchPattern;

TEST(Patterns, NamesMatchTheirPatternsWhateverTheCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The pattern has to cover the whole name: "a.csv.bak" fails "*.csv". A star may stand for
    // nothing, as in "Goods.bin" against "goods*.bin", while "x12.bin" has one character too many
    // for "x?.bin". Case is folded for Cyrillic letters too, the Ukrainian ones included.
    const Case cases[] = {
        {"Goods.bin", "goods*.bin", true},
        {"GOODS_1.BIN", "goods*.bin", true},
        {"data.csv", "*.CSV", true},
        {"Goods_out7.txt", "Goods_out*.TXT", true},
        {"Товары.CSV", "товары*.csv", true},
        {"ЇЖАК.csv", "їжак.CSV", true},
        {"Ґуля.dat", "ґ*.DAT", true},
        {"goods.cds", "Goodstmp.cds", false},
        {"goodstmp.cds", "Goodstmp.cds", true},
        {"a.csv.bak", "*.csv", false},
        {"x1.bin", "x?.bin", true},
        {"x12.bin", "x?.bin", false},
        {"", "*", true},
        {"abc", "a*b*c*", true},
        {"aXbXc", "a*b*d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    // Patterns are separated by semicolons; a blank after one is ignored, and the empty piece
    // after a trailing one matches nothing.
    EXPECT_TRUE(goods::files::MatchAnyPattern("GOODS_IN1.DAT", "*.txt; Goods_in*.dat"));
    EXPECT_FALSE(goods::files::MatchAnyPattern("goods.xml", "*.txt;*.dat;"));
}

TEST(Patterns, DialogFiltersAndCaseFreeGlobs) {
    // Labels and pattern lists alternate between the bars, so four parts make two filters.
    const auto f = goods::files::ParseDialogFilter(
        "Text files (Goods_out*.txt)|Goods_out*.TXT|All Text files (*.txt)|*.TXT;*.lst");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].label, "Text files (Goods_out*.txt)");
    EXPECT_EQ(f[0].patterns, std::vector<std::string>{"Goods_out*.TXT"});
    EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.TXT", "*.lst"}));
    // Letters become a pair in brackets, lower case first; wildcards, digits and punctuation stay
    // as they are.
    EXPECT_EQ(goods::files::NoCaseGlob("*.CSV"), "*.[cC][sS][vV]");
    EXPECT_EQ(goods::files::NoCaseGlob("Я_1?"), "[яЯ]_1?");
}

TEST(Patterns, ExtensionsAndExistingNamesIgnoreCase) {
    EXPECT_EQ(goods::files::WithExtension("DATA.CSV", ".csv"), "DATA.CSV");
    EXPECT_EQ(goods::files::WithExtension("data", ".csv"), "data.csv");
    // The dot belongs to the folder, so the name itself has no extension yet and gets one.
    EXPECT_EQ(goods::files::WithExtension("dir.v2/data", ".csv"), "dir.v2/data.csv");
    EXPECT_EQ(goods::files::WithExtension("goods.xls", ".xlsx"), "goods.xlsx");
    testing_support::WorkDir dir;
    testing_support::writeFile("Goodstmp.cds", "<x/>");
    // The answer is the spelling on disk; a name that is not found comes back as given.
    EXPECT_EQ(goods::files::FindNoCase("goodstmp.cds"), "Goodstmp.cds");
    EXPECT_EQ(goods::files::FindNoCase(dir.path() / "GOODSTMP.CDS"), dir.path() / "Goodstmp.cds");
    EXPECT_EQ(goods::files::FindNoCase("none.cds"), "none.cds");
}

TEST(Packet, TheFormIsToldByItsFirstBytes) {
    using goods::files::PacketForm;
    EXPECT_EQ(goods::files::DetectPacketForm("\x96\x19\xE0\xBD\x01\x00\x00\x00"),
              PacketForm::Binary);
    // A UTF-8 signature, blanks and line ends may come before the XML declaration.
    EXPECT_EQ(goods::files::DetectPacketForm("\xEF\xBB\xBF \r\n<?xml version=\"1.0\"?>"),
              PacketForm::Xml);
    EXPECT_EQ(goods::files::DetectPacketForm(""), PacketForm::Other);
    EXPECT_EQ(goods::files::DetectPacketForm("Code;Name"), PacketForm::Other);
}

}  // namespace
