// Header lines, the number of cashiers and the tax rates against the simulated register.
#include <gtest/gtest.h>

#include <string>

#include "codecs.h"
#include "ecr_link.h"
#include "link_replies.h"
#include "reg_receipt.h"
#include "sim_fixture.h"

namespace {

using testing_support::items;
using testing_support::req;
using testing_support::SimLinkTest;

class HeaderTaxes : public SimLinkTest {};

TEST_F(HeaderTaxes, HeaderLinesRoundTrip) {
    // A ";" of a line comes back as "##", which the command line turns into ";" again.
    ASSERT_EQ(exec("set_header;3;Tea##Coffee;1;1;"), "0;");
    EXPECT_EQ(payloads().back(),
              req("00", 8, 2) + "Tea;Coffee" + std::string(22, '\0') + "\x01\x01");
    const auto h = items(exec("get_header;"));
    ASSERT_EQ(h.size(), 1u + 36);
    EXPECT_EQ(h[0], "0");
    EXPECT_EQ(payloads().back(), req("01", 8, 36));
    // Leading blanks centre a line and are kept.
    EXPECT_EQ(h[1], std::string(6, ' ') + "\xCC\xE0\xE3\xE0\xE7\xE8\xED \xB9 1");
    EXPECT_EQ(h[3], "1");
    EXPECT_EQ(h[7], "Tea##Coffee");
    EXPECT_EQ(h[8], "1");
    ASSERT_EQ(exec("set_header;3;" + h[7] + ";" + h[8] + ";" + h[9] + ";"), "0;");
    EXPECT_EQ(items(exec("get_header;"))[7], "Tea##Coffee");
    // Line 13 and beyond are the register's but not the header's.
    ASSERT_EQ(exec("set_header;36;Far;;;"), "0;");
    EXPECT_EQ(payloads().back(), req("00", 8, 35) + "Far" + std::string(29, '\0') + '\0' + '\0');
    EXPECT_EQ(exec("read_table;8;36"), "0;Far;0;0;");
}

// Twelve rows of the 34 bytes that set_header sends would cover the lines get_header returns, yet
// this length is refused, as is an empty reply.
TEST_F(HeaderTaxes, WrongHeaderReplyIsAnError) {
    simulator->script(req("01", 8, 36), sim::Answer::ok(sim::Bytes(34 * 12, 'a')));
    EXPECT_EQ(exec("get_header;"), "304;");
    simulator->script(req("01", 8, 36), sim::Answer::ok());
    EXPECT_EQ(exec("get_header;"), "304;");
}

// The number is one byte in row 0 of table 4. Table 3 is read as well, to show that the cashiers'
// own records were not overwritten.
TEST_F(HeaderTaxes, CashiersNumberGoesToItsOwnTable) {
    ASSERT_EQ(exec("set_cashiers_number;30;"), "0;");
    EXPECT_EQ(payloads().back(), req("00", 4, 0) + "\x1E");
    EXPECT_EQ(exec("read_table;4;1;"), "0;30");
    // The first cashier keeps the name.
    EXPECT_EQ(exec("read_table;3;1"), "0;\xCA\xE0\xF1\xE8\xF0 1;");
}

// After the first number come four groups of two rates and a name. Each takes 2 + 2 + 16 bytes, so
// the payload is 3 + 4 * 20 = 83 and group 2 starts at 23. Rates are in hundredths: 7.05 is 705.
TEST_F(HeaderTaxes, TaxRatesGoToTheFiscalMemory) {
    const std::string line = "set_taxes;3;20;0;;7.05;0;;0;0;;20;5.5;\xC0\xCA\xD6\xC8\xC7;";
    ASSERT_EQ(exec(line), "0;");
    const std::string sent = payloads().back();
    ASSERT_EQ(sent.size(), 83u);
    EXPECT_EQ(sent.substr(0, 3), "10\x03");
    EXPECT_EQ(sent.substr(3, 4), ecr::WordToBin(2000) + ecr::WordToBin(0));
    EXPECT_EQ(sent.substr(7, 16), " " + std::string(15, '\0'));  // empty name: one blank
    EXPECT_EQ(sent.substr(23, 4), ecr::WordToBin(705) + ecr::WordToBin(0));
    const auto t = items(exec("get_taxes;"));
    // The result code, five leading items and five groups of three. Group g starts at item 6 + 3(g
    // - 1), so group 4 is at 15 and group 5, which set_taxes does not send, at 18.
    ASSERT_EQ(t.size(), 1u + 5 + 15);
    EXPECT_EQ(t[0], "0");
    EXPECT_EQ(t[1], "2");  // the second tax-rate record
    EXPECT_EQ(t[3], "3");
    EXPECT_EQ(t[6], "20.00");
    EXPECT_EQ(t[9], "7.05");
    EXPECT_EQ(t[15], "20.00");
    EXPECT_EQ(t[16], "5.50");
    EXPECT_EQ(t[17], "\xC0\xCA\xD6\xC8\xC7");
    // Group 5 keeps what it had.
    EXPECT_EQ(t[18], "0.00");
    EXPECT_EQ(payloads().back(), req("04", 2, -1));
}

// The parameters are valid, so the refusal depends on the shift alone. The flag is set directly in
// the simulator's state, which spares the test a sale.
TEST_F(HeaderTaxes, TaxesWaitForTheZReport) {
    simulator->reg().locked(
        [](sim::Register& r) { r.state<sim::ReceiptState>().shiftOpen = true; });
    EXPECT_EQ(exec("set_taxes;1;20;0;A;0;0;B;0;0;C;0;0;D;"), "11;");
}

TEST_F(HeaderTaxes, WrongTaxReplyLength) {
    simulator->script(req("04", 2, -1), sim::Answer::ok(sim::Bytes(232, 0)));
    EXPECT_EQ(exec("get_taxes;"), "304;");
    EXPECT_EQ(link->LastMsg, "get_taxes");
}

TEST_F(HeaderTaxes, RefusedBeforeSending) {
    // The third field is the expected LastMsg, usually ending with the refused text; 31 cashiers
    // is the case without it. 100 is above the rate limit, and 1.001 has more decimals than
    // hundredths can hold.
    const testing_support::Refusal cases[] = {
        {"get_header;1;", "303;", "Incorrect Number of parameters "},
        {"set_header;1;A;0;", "303;", "Incorrect Number of parameters "},
        {"set_header;0;A;0;0;", "302;", "Wrong  parameters 0"},
        {"set_header;37;A;0;0;", "302;", "Wrong  parameters 37"},
        {"set_header;1;;0;0;", "302;", "Wrong  parameters "},
        {"set_header;1;A;256;0;", "302;", "Wrong  parameters 256"},
        {"set_header;1;A;0;x;", "302;", "Wrong  parameters x"},
        {"set_cashiers_number;", "303;", "Incorrect Number of parameters "},
        {"set_cashiers_number;31;", "302;", "Wrong  parameters"},
        {"set_cashiers_number;-;", "302;", "Wrong  parameters -"},
        {"set_taxes;1;20;0;A;0;0;B;0;0;C;0;0;", "303;", "Incorrect Number of parameters "},
        {"set_taxes;256;20;0;A;0;0;B;0;0;C;0;0;D;", "302;", "Wrong  parameters 256"},
        {"set_taxes;1;100;0;A;0;0;B;0;0;C;0;0;D;", "302;", "Wrong  parameters 100"},
        {"set_taxes;1;20;0;A;0;0;B;0;0;C;0;1.001;D;", "302;", "Wrong  parameters 1.001"},
        {"get_taxes;x;", "303;", "Incorrect Number of parameters "},
    };
    expectRefusedBeforeSending(cases);
}

}  // namespace
