// The goods-base parameters block's command lines (tables 15 and 26) and their replies.
#include <gtest/gtest.h>

#include "base_params.h"
#include "ecr_link.h"

namespace {

using goods::GdbpStatus;

// Pins the exact text of the lock and range commands and the decoding of their replies. Reply text
// goes through the link's own SplitResult before it reaches a parser, so a change in how a line is
// cut into items shows up here as well.
std::vector<std::string> Split(const std::string& line) {
    ecr::TStringDynArray items;
    ecr::SplitResult(line, items);
    return items;
}

TEST(GoodsBaseParams, CommandLines) {
    EXPECT_EQ(goods::kGdbpReadLockLine, "read_table;15;1");
    EXPECT_EQ(goods::kGdbpReadRangeLine, "read_table;26;1");
    EXPECT_EQ(goods::GdbpWriteLockLine(true), "write_table;15;0;1;");
    // Setting the lock ends in a semicolon and clearing it does not. The comparison is exact, so
    // the two forms must not be unified.
    EXPECT_EQ(goods::GdbpWriteLockLine(false), "write_table;15;0;0");
    EXPECT_EQ(goods::GdbpWriteRangeLine(0, 0), "write_table;26;1;0;0;");
    EXPECT_EQ(goods::GdbpWriteRangeLine(100, 999999), "write_table;26;1;100;999999;");
}

TEST(GoodsBaseParams, LockReply) {
    struct {
        const char* line;
        GdbpStatus status;
        bool locked;
        const char* error;
    } cases[] = {
        {"0;1;", GdbpStatus::Ok, true, ""},
        {"0;0;", GdbpStatus::Ok, false, ""},
        {"0;2;", GdbpStatus::Ok, true, ""},
        {"305;", GdbpStatus::Refused, false, ""},
        {"", GdbpStatus::Refused, false, ""},
        {"0;", GdbpStatus::BadReply, false, "'' не является целым числом"},
    };
    // A flag of 2 counts as locked too. A lone nonzero code or an empty line is Refused with no
    // error text, while code 0 with an empty flag is BadReply.
    for (const auto& c : cases) {
        const auto r = goods::ParseGdbpLockReply(Split(c.line));
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(r.locked, c.locked) << c.line;
        EXPECT_EQ(r.error, c.error) << c.line;
    }
}

TEST(GoodsBaseParams, RangeReply) {
    auto r = goods::ParseGdbpRangeReply(Split("0;100;200;"));
    EXPECT_EQ(r.status, GdbpStatus::Ok);
    EXPECT_EQ(r.lowest, 100);
    EXPECT_EQ(r.highest, 200);
    // Code 0 alone does not make the reply Ok: a limit that is no number, or is absent, gives
    // BadReply.
    r = goods::ParseGdbpRangeReply(Split("0;100;x2;"));
    EXPECT_EQ(r.status, GdbpStatus::BadReply);
    EXPECT_EQ(r.error, "'x2' не является целым числом");
    r = goods::ParseGdbpRangeReply(Split("0;100;"));
    EXPECT_EQ(r.status, GdbpStatus::BadReply);
    r = goods::ParseGdbpRangeReply(Split("302;"));
    EXPECT_EQ(r.status, GdbpStatus::Refused);
}

}  // namespace
