// The register's clock through the date and time commands, against the simulated register.
#include <gtest/gtest.h>

#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "link_replies.h"
#include "sim_fixture.h"

namespace {

using testing_support::items;
using testing_support::SimLinkTest;

class DateTime : public SimLinkTest {};

TEST_F(DateTime, SetDateAndTimeAreReadBack) {
    ASSERT_EQ(exec("set_date;5;1;2013;"), "0;");
    EXPECT_EQ(payloads().back(), std::string("92\x05\x01", 4) + ecr::WordToBin2(2013));
    ASSERT_EQ(exec("set_time;23;59;;"), "0;");
    // The payload runs second, minute, hour, the reverse of the command line: 0, 0x3B = 59, 0x17 =
    // 23, with the empty last field sent as 0. The length 5 is given because the zero byte would
    // otherwise end the literal early.
    EXPECT_EQ(payloads().back(), std::string("90\x00\x3B\x17", 5));
    const auto sep = items(exec("get_date_time_sep"));
    ASSERT_EQ(sep.size(), 7u);
    EXPECT_EQ(sep[0], "0");
    // The clock runs: within a second of 23:59:00 it is still the same minute.
    EXPECT_EQ(sep[1] + sep[2] + sep[3] + sep[4] + sep[5], "050120132359");
    EXPECT_EQ(sep[6].size(), 2u);
    // The separators shape the combined reply when it is built, so changing them on an open link
    // affects the very next command.
    link->DateSep = '/';
    link->TimeSep = '-';
    const auto both = items(exec("Get_date_time;"));
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[1], "05/01/2013");
    EXPECT_EQ(both[2].substr(0, 6), "23-59-");
}

TEST_F(DateTime, TheRegisterJudgesTheDate) {
    // The link checks widths only.
    EXPECT_EQ(exec("set_date;31;2;2024;"), "21;");
    EXPECT_EQ(payloads().back(), std::string("92\x1F\x02", 4) + ecr::WordToBin2(2024));
    // 2024 is a leap year, so the month that refused day 31 takes day 29.
    EXPECT_EQ(exec("set_date;29;2;2024;"), "0;");
    // Hour 24 passes the link; this register's day ends at 23.
    EXPECT_EQ(exec("set_time;24;0;0;"), "21;");
    EXPECT_EQ(payloads().back(), std::string("90\x00\x00\x18", 5));
}

TEST_F(DateTime, SetTimeWithoutParametersSendsThePcTime) {
    ASSERT_EQ(exec("set_time;"), "0;");
    const std::string p = payloads().back();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.substr(0, 2), "90");
    // Without the cast, a byte of 128 or more could read as a negative char and slip under the
    // limit.
    EXPECT_LT(static_cast<uint8_t>(p[2]), 60);
    EXPECT_LT(static_cast<uint8_t>(p[3]), 60);
    EXPECT_LT(static_cast<uint8_t>(p[4]), 24);
}

TEST_F(DateTime, ShortClockReply) {
    // Six bytes are one short of a full clock reply. A scripted answer stays in place, so it
    // serves both commands.
    simulator->script("91", sim::Answer::ok(sim::Bytes(6, 1)));
    EXPECT_EQ(exec("Get_date_time;"), "304;");
    EXPECT_EQ(exec("Get_date_time_Sep;"), "304;");
    // The bytes are second, minute, hour, day, month, then the year with its low byte first: 0xE8,
    // 0x07 is 0x07E8 = 2024.
    simulator->script("91", sim::Answer::ok(sim::Bytes{1, 2, 3, 4, 5, 0xE8, 0x07}));
    EXPECT_EQ(exec("Get_date_time_Sep;"), "0;04;05;2024;03;02;01;");
    EXPECT_EQ(exec("Get_date_time;"), "0;04.05.2024;03:02:01;");
}

TEST_F(DateTime, RefusedBeforeSending) {
    // Hour 25 stops in the link although 24 is sent on, and an empty hour is refused although
    // empty seconds count as 0.
    const testing_support::Refusal cases[] = {
        {"Get_date_time;1;", "303;", "Incorrect Number of parameters "},
        {"get_date_time_sep;1;", "303;", "Incorrect Number of parameters "},
        {"set_date;1;1;", "303;", "Incorrect Number of parameters "},
        {"set_date;256;1;2020;", "302;", "Wrong  parameters 256"},
        {"set_date;1;x;2020;", "302;", "Wrong  parameters x"},
        {"set_date;1;1;40000;", "302;", "Wrong  parameters 40000"},
        {"set_time;1;2;", "303;", "Incorrect Number of parameters "},
        {"set_time;25;0;0;", "302;", "Wrong  parameters 25"},
        {"set_time;1;60;0;", "302;", "Wrong  parameters 60"},
        {"set_time;1;0;60;", "302;", "Wrong  parameters 60"},
        {"set_time;;0;0;", "302;", "Wrong  parameters "},
    };
    expectRefusedBeforeSending(cases);
}

}  // namespace
