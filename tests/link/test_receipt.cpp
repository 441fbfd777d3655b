// Receipt and cash commands against the simulated register.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codecs.h"
#include "reg_goods.h"
#include "reg_receipt.h"
#include "sim_fixture.h"
#include "work_dir.h"

namespace {

using testing_support::SimLinkTest;

// Builds a byte string from numbers. Zero bytes survive this way, whereas a plain literal
// converted to std::string ends at its first zero: b({0}) has length 1, "\0" would have length 0.
std::string b(std::initializer_list<int> bytes) {
    std::string s;
    for (int v : bytes) s += static_cast<char>(v);
    return s;
}

// Starts each test with ten goods. Goods 5 therefore costs 1.05 in tax group 0 and goods 2 costs
// 1.02 in tax group 2, while a code such as 99 does not exist; the expected sums and refusals
// below depend on this.
class Receipt : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        sim::fillGoods(simulator->reg(), 10);  // goods n: price 1.00 + n/100, tax group n % 5
    }
    // Returns a copy of the state made inside locked(), so later commands do not alter what a test
    // already holds.
    sim::ReceiptState receiptState() {
        return simulator->reg().locked(
            [](sim::Register& r) { return r.state<sim::ReceiptState>(); });
    }
    testing_support::WorkDir dir;
};

// 303 stands for a wrong number of fields and 302 for a value that cannot be taken. The price of
// Sale_PLU may be left out, but once its field is present it must be above zero. Quantities take
// three decimals and sums two, so 1.0001 and 10.005 are refused, not rounded.
TEST_F(Receipt, ParameterErrorsSendNothing) {
    struct Case {
        const char* line;
        const char* reply;
    };
    const Case cases[] = {
        {"Sale_PLU;0;1;5;0;", "302;"},     // a given price of zero
        {"Sale_PLU;0;1;5;0.00;", "302;"},  // however it is written
        {"Sale_PLU;0;1;5;;", "302;"},
        {"Sale_PLU;x;1;5;10;", "302;"},
        {"Sale_PLU;0;1.0001;5;", "302;"},
        {"Sale_PLU;0;1;1000000;", "302;"},
        {"Sale_PLU;2;1;12a;", "302;"},
        {"Sale_PLU;0;1;", "303;"},
        {"Sale_PLU;0;1;5;1;1;", "303;"},
        {"pay;8;10;", "302;"},
        {"pay;1;10.005;", "302;"},
        {"pay;1;", "303;"},
        {"discount_surcharge;256;1;", "302;"},
        {"discount_surcharge;0;1.001;", "302;"},
        {"comment;0;;", "302;"},
        {"comment;x;text;", "302;"},
        {"comment;0;", "303;"},
        {"print_qrcode;", "303;"},
        {"in_out;1;", "303;"},
        {"in_out;0;1;a;b;", "303;"},
        {"in_out;32;5;;", "302;"},
        {"in_out;0;1.234;", "302;"},
        {"Cashier_registration;9;1234;", "302;"},
        {"Cashier_registration;1;x;", "302;"},
        {"Cashier_registration;1;", "303;"},
        {"open_receipt;", "303;"},
        {"open_receipt;256;", "302;"},
        {"cancel_receipt;1;", "303;"},
        {"print_receipt_copy;1;", "303;"},
        {"Get_cashbox_sum;1;", "303;"},
        {"show_subtotal;1;", "303;"},
        {"Open_cashbox;1;", "303;"},
    };
    for (const auto& c : cases) EXPECT_EQ(exec(c.line), c.reply) << c.line;
    EXPECT_TRUE(simulator->frames().empty());
}

// Decimals travel as whole numbers: quantity 1.5 becomes 1500 and the sum 12.34 becomes 1234. An
// empty quantity or payment type goes out as 0. With a first field of 2, Sale_PLU sends its number
// in 64 bits instead of 32. For in_out the value 32 adds a text field of 56 bytes and 96 one of
// 224, filled up with zeros; with 0 the text is dropped.
TEST_F(Receipt, PayloadsAsTheRegisterTakesThem) {
    struct Case {
        const char* line;
        std::string payload;
    };
    const Case cases[] = {
        {"Sale_PLU;0;;123;", "O1" + b({0}) + ecr::IntToBin(0) + ecr::IntToBin(123)},
        {"Sale_PLU;2;1.5;777;", "O1" + b({2}) + ecr::IntToBin(1500) + ecr::Int64ToBin(777)},
        {"Sale_PLU;0;2;5;3.10;",
         "O1" + b({0}) + ecr::IntToBin(2000) + ecr::IntToBin(5) + ecr::IntToBin(310)},
        {"pay;;12.34;", "O2" + b({0}) + ecr::Int40ToBin(1234)},
        {"discount_surcharge;3;-1;", "O3" + b({3}) + ecr::Int40ToBin(-100)},
        {"comment;1;\xCF\xF0\xE8\xE2\xB3\xF2;", "O5" + b({6, 1}) + "\xCF\xF0\xE8\xE2\xB3\xF2"},
        {"print_qrcode;;", "QR" + b({1, 0}) + " "},
        {"in_out;32;5;text;",
         "O6" + b({32}) + ecr::Int40ToBin(500) + "text" + std::string(52, '\0')},
        {"in_out;96;5;t;", "O6" + b({96}) + ecr::Int40ToBin(500) + "t" + std::string(223, '\0')},
        {"in_out;0;5;t;", "O6" + b({0}) + ecr::Int40ToBin(500)},
        {"Cashier_registration;", "OB" + b({0}) + ecr::IntToBin(0)},
        {"Cashier_registration;8;1234;", "OB" + b({8}) + ecr::IntToBin(1234)},
        {"Get_cashbox_sum;", "70" + b({1})},
        {"show_subtotal;", "PS"},
        {"Open_cashbox;", "DO"},
        {"cancel_receipt;", "O4"},
        {"print_receipt_copy;", "OF"},
        {"open_receipt;1;", "O8" + b({1})},
    };
    for (const auto& c : cases) {
        // The reply is ignored here: the register may refuse the command, for instance because no
        // receipt is open, and the payload is still the one to compare.
        exec(c.line);
        ASSERT_FALSE(payloads().empty()) << c.line;
        EXPECT_EQ(payloads().back(), c.payload) << c.line;
    }
    // The text is cut to 240 bytes.
    exec("comment;0;" + std::string(300, 'x') + ";");
    // The four bytes before the text are "O5", the text length and the first parameter of the
    // command.
    EXPECT_EQ(payloads().back().size(), 4u + 240);
}

// One receipt is followed through its phases, so the order of the lines matters: 2.10 + 1.07 -
// 0.17 = 3.00 to pay, then 1.00 by type 1 and 5.00 in cash, which leaves 3.00 of change.
TEST_F(Receipt, SaleReceiptFromOpenToClose) {
    EXPECT_EQ(exec("open_receipt;0;"), "0;");
    EXPECT_EQ(link->LastMsg, "open_receipt");
    EXPECT_EQ(exec("Sale_PLU;0;2;5;"), "0;1;2.10;");  // 2 x 1.05
    EXPECT_EQ(exec("Sale_PLU;2;1;4820000000007;"), "0;2;1.07;");
    // A positive value with type 0 lowers the sum. It applies to the last line, 1.07 - 0.17 =
    // 0.90, which is why tax group 2 ends at 90 and group 0 keeps its 210.
    EXPECT_EQ(exec("discount_surcharge;0;0.17;"), "0;");  // on the last line
    EXPECT_EQ(exec("show_subtotal;"), "0;3.00;");
    EXPECT_EQ(exec("comment;0;thanks;"), "0;");
    // The result is what remains to be paid; below zero it is the change.
    EXPECT_EQ(exec("pay;1;1;"), "0;2.00;");     // still due
    EXPECT_EQ(exec("Sale_PLU;0;1;5;"), "14;");  // payment only now
    EXPECT_EQ(exec("pay;0;5;"), "0;-3.00;");    // closed, change in cash
    const auto s = receiptState();
    EXPECT_EQ(s.phase, sim::ReceiptPhase::Closed);
    EXPECT_EQ(s.lastReceipt, 1);
    EXPECT_EQ(s.shift.salesReceipts, 1);
    EXPECT_EQ(s.shift.salesByTax[0], 210);
    EXPECT_EQ(s.shift.salesByTax[2], 90);
    // Cash counts net of change: 5.00 given less 3.00 returned is 200, the same amount the drawer
    // holds.
    EXPECT_EQ(s.shift.salesByPay[0], 200);
    EXPECT_EQ(s.shift.salesByPay[1], 100);
    EXPECT_EQ(s.drawer[0], 200);
    ASSERT_EQ(s.closed.size(), 1u);
    EXPECT_EQ(s.closed[0].lines.size(), 2u);
    EXPECT_EQ(s.closed[0].comments.at(0), "thanks");
    EXPECT_EQ(exec("Get_cashbox_sum;"), "0;2.00;1.00;0.00;0.00;0.00;0.00;0.00;0.00;");
    // Stock went down by what was sold.
    const auto line = exec("Get_PLU_info;5;");
    // The quantity is the last field of the line, and "3.000;" is six characters long. Goods 5
    // began with 5 pieces and two were sold.
    EXPECT_EQ(line.substr(line.size() - 6), "3.000;");
}

// The same command can be refused with different codes as the register's state changes, so the
// steps build on one another: no receipt, an open one, then a cancelled one with an empty drawer.
TEST_F(Receipt, RegisterRefusalsArriveAsTheirCodes) {
    EXPECT_EQ(exec("Sale_PLU;0;1;5;"), "1;");  // no receipt open
    EXPECT_EQ(exec("pay;0;1;"), "1;");
    exec("open_receipt;0;");
    EXPECT_EQ(exec("Sale_PLU;0;;5;"), "17;");     // quantity 0
    EXPECT_EQ(exec("Sale_PLU;0;1.5;5;"), "28;");  // piece goods
    EXPECT_EQ(exec("Sale_PLU;0;1;99;"), "27;");
    EXPECT_EQ(exec("in_out;0;5;"), "14;");  // not while a receipt is open
    EXPECT_EQ(exec("cancel_receipt;"), "0;");
    // With 1 in the first field money is taken out; 33 is the same with the text added, 32 + 1.
    EXPECT_EQ(exec("in_out;1;5;"), "34;");  // the drawer is empty
    EXPECT_EQ(exec("in_out;0;5;"), "0;");
    EXPECT_EQ(exec("in_out;33;2;withdrawn;"), "0;");
    // 5.00 paid in less 2.00 withdrawn.
    EXPECT_EQ(receiptState().drawer[0], 300);
}

// Goods 4 had 4 pieces, three were sold and all are back after the cancelling. The receipt is
// still kept in the closed list, marked as cancelled, but does not count as a sale.
TEST_F(Receipt, CancelledReceiptPutsTheGoodsBack) {
    exec("open_receipt;0;");
    exec("Sale_PLU;0;3;4;");
    EXPECT_EQ(exec("cancel_receipt;"), "0;");
    const auto line = exec("Get_PLU_info;4;");
    EXPECT_EQ(line.substr(line.size() - 6), "4.000;");
    const auto s = receiptState();
    EXPECT_EQ(s.shift.cancelledReceipts, 1);
    EXPECT_EQ(s.shift.salesReceipts, 0);
    EXPECT_EQ(s.closed.back().kind, sim::ReceiptKind::Cancelled);
}

// A sale or payment the register has taken stays a success whatever the length of its
// answer (a failure would invite the caller to sell again); the result is then empty. The
// other commands give 304.
TEST_F(Receipt, WrongAnswerLengths) {
    exec("open_receipt;0;");
    struct Case {
        const char* line;
        const char* prefix;
        sim::Bytes answer;
        const char* reply;
    };
    // The lengths lie on both sides of the right one: 9 bytes for a sale, 8 for a payment. The
    // subtotal of 8 bytes shows a good answer for contrast: B5 04 read low byte first is 0x04B5 =
    // 1205, so 12.05.
    const Case cases[] = {
        {"Sale_PLU;0;1;5;", "O1", sim::Bytes(8, 0), "0;"},
        {"Sale_PLU;0;1;5;", "O1", sim::Bytes(10, 0), "0;"},
        {"Sale_PLU;0;1;5;", "O1", {}, "0;"},
        {"pay;0;1;", "O2", sim::Bytes(7, 0), "0;"},
        {"pay;0;1;", "O2", sim::Bytes(9, 0), "0;"},
        {"pay;0;1;", "O2", {}, "0;"},
        {"show_subtotal;", "PS", sim::Bytes(9, 0), "304;"},
        {"show_subtotal;", "PS", {0xB5, 0x04, 0, 0, 0, 0, 0, 0}, "0;12.05;"},
        {"Get_cashbox_sum;", "70", sim::Bytes(63, 0), "304;"},
        {"Get_cashbox_sum;", "70", {}, "304;"},
    };
    for (const auto& c : cases) {
        // Several cases script the same prefix, so the previous answer is removed before the next
        // one is set.
        simulator->clearScript();
        simulator->script(c.prefix, sim::Answer::ok(c.answer));
        EXPECT_EQ(exec(c.line), c.reply) << c.line << " answer " << c.answer.size();
    }
    simulator->clearScript();
    simulator->setFault(sim::Fault::nak(12));
    EXPECT_EQ(exec("discount_surcharge;0;1;"), "12;");
}

// Sums go out as signed 40-bit fields: a value outside them would change its sign on the
// wire, so it is refused before anything is sent.
TEST_F(Receipt, SumsOutsideTheFortyBitFieldAreRefused) {
    // In hundredths the field holds -2^39 to 2^39 - 1, that is -5497558138.88 to 5497558138.87, so
    // the values here start one hundredth beyond either end. 10995116277.75 is 2^40 - 1: its 40
    // bits are all ones, which would read as -0.01.
    const testing_support::Refusal refused[] = {
        {"pay;0;5497558138.88;", "302;", "Wrong  parameters 5497558138.88"},
        {"pay;0;10995116277.75;", "302;", "Wrong  parameters 10995116277.75"},
        {"discount_surcharge;0;-5497558138.89;", "302;", "Wrong  parameters -5497558138.89"},
        {"discount_surcharge;0;-90000000000000;", "302;", "Wrong  parameters -90000000000000"},
        {"in_out;0;5497558138.88;", "302;", "Wrong  parameters 5497558138.88"},
        {"in_out;32;-5497558138.89;text;", "302;", "Wrong  parameters -5497558138.89"},
    };
    expectRefusedBeforeSending(refused);
    // The ends of the range go out with their own sign.
    exec("pay;0;5497558138.87;");
    ASSERT_EQ(payloads().size(), 1u);
    // The first byte is the payment type; the rest is 2^39 - 1, low byte first.
    EXPECT_EQ(payloads()[0], "O2" + b({0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    exec("discount_surcharge;0;-5497558138.88;");
    ASSERT_EQ(payloads().size(), 2u);
    // -2^39 has just its sign bit set, which low byte first puts in the last byte.
    EXPECT_EQ(payloads()[1], "O3" + b({0, 0, 0, 0, 0, 0x80}));
}

// One command sends two payloads, the opening and a payment of zero, with a pause of 300 recorded
// on the way. Its parameter has no effect on them.
TEST_F(Receipt, EmptyReceiptIsOpenedAndPaidWithZero) {
    EXPECT_EQ(exec("print_empty_receipt;any;"), "0;");
    const auto p = payloads();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "O8" + b({0}));
    // Six zero bytes: the payment type and the five bytes of the sum.
    EXPECT_EQ(p[1], "O2" + std::string(6, '\0'));
    EXPECT_NE(std::find(record.sleeps.begin(), record.sleeps.end(), 300), record.sleeps.end());
    EXPECT_EQ(receiptState().phase, sim::ReceiptPhase::Closed);

    // A refused opening sends no payment.
    exec("open_receipt;0;");
    EXPECT_EQ(exec("print_empty_receipt;"), "14;");
    // Two payloads from the first empty receipt, one from open_receipt and the refused opening; a
    // payment after the refusal would make five.
    EXPECT_EQ(payloads().size(), 4u);
}

// The identity must be 32 bytes long: an empty one and one of 19 digits both give 307 before
// anything is sent.
TEST_F(Receipt, PersonalizationNeedsTheIdentitySetting) {
    EXPECT_EQ(exec("mk_pers;"), "307;");  // no identity record set up
    link->PersIdentity = "1234567890123456789";
    EXPECT_EQ(exec("mk_pers;"), "307;");
    EXPECT_TRUE(simulator->frames().empty());
    // 20 digits, two letters and 10 digits make the 32 bytes. The literal is split after \xC2
    // because a hex escape takes in all the hex digits that follow it, so the next digits would
    // become part of the escape.
    link->PersIdentity =
        "12345678901234567890\xCA\xC2"
        "0123456789";
    EXPECT_EQ(exec("mk_pers;x;y;"), "0;");  // the register keeps it as a personalization record
    ASSERT_EQ(payloads().size(), 1u);
    const std::string p = payloads()[0];
    // 2 bytes of command, 32 of identity, 2 of date, 2 more, and 32 zeros at the end.
    ASSERT_EQ(p.size(), 70u);
    EXPECT_EQ(p.substr(0, 34), "AU" + link->PersIdentity);
    // The date changes with the day of the run, so it is merely checked to be set.
    EXPECT_NE(ecr::LeToWord(p.substr(34, 2)), 0);  // today, packed
    EXPECT_EQ(p.substr(38), std::string(32, '\0'));
}

}  // namespace
