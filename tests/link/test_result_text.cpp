// Register text in result fields: a ";" or "\" in it must not split or join the fields of the
// result line, so every such field reads back whole through SplitResult.
#include <gtest/gtest.h>

#include <string>

#include "codecs.h"
#include "cp1251.h"
#include "good_rec.h"
#include "link_replies.h"
#include "sim_fixture.h"

namespace {

using testing_support::req;
using testing_support::SimLinkTest;

// Goes by the length of the string, so zero bytes inside a scripted answer are kept.
sim::Bytes bytes(const std::string& s) {
    return sim::Bytes(s.begin(), s.end());
}

// Gives a field its fixed width. resize would also cut a longer text, so the samples are kept
// within their fields.
std::string padded(std::string s, size_t n, char fill = ' ') {
    s.resize(n, fill);
    return s;
}

// Day 0x11 = 17, month 3, then the year low byte first, 0x07E7 = 2023. No byte is zero, so the
// plain literal keeps all four.
const std::string kDate = "\x11\x03\xE7\x07";  // 17.03.2023 in a fiscal-memory record

class ResultText : public SimLinkTest {};

TEST_F(ResultText, RegisterTextWithSeparatorsReadsBackWhole) {
    ecr::GoodRec good;
    good.Code = 5;
    good.Addinf = 0;
    good.Deptmnt = 0;
    good.Price = 100;
    good.Barcode = 0;
    good.Qty = 0;
    ecr::SetGoodName(good, "tea;green\\");

    std::string header;
    // 36 lines of 32 characters, each followed by two more bytes. The explicit length 2 keeps the
    // zero byte, which would otherwise end the literal.
    for (int i = 0; i < 36; ++i)
        header += padded(i ? "" : "Shop; \\", 32, '\0') + std::string("\x01\x00", 2);

    std::string taxes = ecr::IntToBin(1) + kDate + std::string(4, '\0');
    // Five tax groups, of which the first has a name with both special characters; the others stay
    // blank to show that the fields after it keep their places.
    for (int g = 0; g < 5; ++g) taxes += std::string(4, '\0') + padded(g ? "" : "levy;A\\", 16);
    taxes += std::string(4, '\0');

    struct Case {
        std::string line;
        std::string prefix;
        std::string answer;
        size_t count;  // fields of the result line, the code first
        size_t index;
        std::string field;
    };
    const std::string serial = ecr::IntToBin(1) + kDate + "KV;0735\\0001" + std::string(4, '\0');
    // Record numbers in the commands start at 1 and in the requests at 0, so record 1 is scripted
    // as 0. Blanks or zeros that fill up a text are cut from the result: "a;b" comes back without
    // its padding.
    const Case cases[] = {
        {"Get_PLU_info;5;", "57", ecr::GoodRecToBin(good), 8, 6, "tea;green\\"},
        {"get_dev_id;1;", "ID", "\x01" + padded("KV07;35\\", 16), 3, 2, "KV07;35\\"},
        {"get_dev_id;3;", "ID", "\x03" + padded("a;b", 16) + std::string(16, '\0'), 4, 2, "a;b"},
        {"get_serial_num;", "04", serial, 4, 3, "KV;0735\\0001"},
        {"get_soft_version;", "V0", "FW;3.12\\", 2, 1, "FW;3.12\\"},
        {"reset_ecr_error;1;", "OA", "\x07 bad;state\\ ", 3, 2, "bad;state\\"},
        {"read_fm_table;0;1;", req("04", 0, 0), serial, 4, 3, "KV;0735\\0001"},
        {"read_fm_table;1;1;", req("04", 1, 0),
         ecr::IntToBin(1) + kDate + std::string(1, '\0') + "1234;67890\\1" + "98;6543\\10" +
             std::string(5, '\0'),
         6, 5, "98;6543\\10"},
        {"read_fm_table;5;1;", req("04", 5, 0),
         ecr::IntToBin(1) + kDate + "pers;one\\ " + std::string(10, '\0'), 6, 3, "pers;one\\"},
        {"get_taxes;", req("04", 2, -1), taxes, 21, 8, "levy;A\\"},
        {"read_table;1;1;", req("01", 1, 0), padded("dept;one\\", 24), 2, 1, "dept;one\\"},
        // Header lines keep their own form for ";" ("##"), but a backslash is escaped too.
        {"get_header;", "01", header, 37, 1, "Shop## \\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        simulator->clearScript();
        simulator->script(c.prefix, sim::Answer::ok(bytes(c.answer)));
        ecr::TStringDynArray items;
        ecr::SplitResult(exec(c.line), items);
        // An unescaped ";" would add a field and an unescaped "\" could join two, so the count is
        // checked first. It also has to hold before items[c.index] is read.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items[0], "0");
        EXPECT_EQ(items[c.index], c.field);
    }
}

// The number field is 12 characters wide. Here it keeps its blanks, so "12;4" comes back after the
// prefix with all eight of them, and the ";" does not split it. The 15 zeros fill the field behind
// it.
TEST_F(ResultText, RegistrationNumberKeepsItsPrefix) {
    simulator->script(req("04", 1, 0),
                      sim::Answer::ok(bytes(ecr::IntToBin(1) + kDate + std::string(1, '\0') +
                                            "12;4" + std::string(8, ' ') + std::string(15, '0'))));
    ecr::TStringDynArray items;
    ecr::SplitResult(exec("read_fm_table;1;1;"), items);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(ecr::Cp1251ToUtf8(items[4]), "ПН 12;4        ");
}

}  // namespace
