// Goods commands against the simulated register, and the goods record's codecs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "codecs.h"
#include "good_rec.h"
#include "reg_goods.h"
#include "reg_receipt.h"
#include "sim_fixture.h"
#include "work_dir.h"

namespace {

using testing_support::SimLinkTest;
using testing_support::WorkDir;

// Expected record bytes for the payload checks. Price is in hundredths and quantity in
// thousandths, so "2.00" is 200 and "1" is 1000; the department is the wire value, one less than
// the typed one.
std::string rec(int32_t code, uint8_t addinf, uint8_t dept, int32_t price, int64_t barcode,
                const std::string& name, int32_t qty) {
    ecr::GoodRec r;
    r.Code = code;
    r.Addinf = addinf;
    r.Deptmnt = dept;
    r.Price = price;
    r.Barcode = barcode;
    ecr::SetGoodName(r, name);
    r.Qty = qty;
    return ecr::GoodRecToBin(r);
}

// The offsets are code 0, Addinf 4, department 5, price 6, barcode 10, name 18 (48 bytes) and
// quantity 66, which makes 70 bytes. Other tests build their expectations with the same codec, so
// this is where the layout itself is pinned.
TEST(GoodRec, LayoutIsLittleEndianAtTheFixedOffsets) {
    ecr::GoodRec r;
    r.Code = 0x01020304;
    r.Addinf = 0x4B;
    r.Deptmnt = 63;
    r.Price = -2;
    r.Barcode = 0x1122334455667788;
    ecr::SetGoodName(r, "Хліб");
    r.Qty = 1500;
    const std::string b = ecr::GoodRecToBin(r);
    ASSERT_EQ(b.size(), 70u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(static_cast<uint8_t>(b[4]), 0x4B);
    EXPECT_EQ(static_cast<uint8_t>(b[5]), 63);
    EXPECT_EQ(b.substr(6, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(b.substr(10, 8), std::string("\x88\x77\x66\x55\x44\x33\x22\x11", 8));
    EXPECT_EQ(b.substr(66, 4), ecr::IntToBin(1500));
    // Same bytes as the packed struct on this (little-endian) host.
    EXPECT_EQ(std::memcmp(b.data(), &r, 70), 0);

    ecr::GoodRec back;
    ASSERT_TRUE(ecr::BinToGoodRec(b, back));
    // The braces make a copy, because EXPECT_EQ takes references and a reference cannot bind to a
    // field of a packed struct.
    EXPECT_EQ(int32_t{back.Code}, int32_t{r.Code});
    EXPECT_EQ(int64_t{back.Barcode}, int64_t{r.Barcode});
    EXPECT_EQ(ecr::GoodName(back), ecr::GoodName(r));
}

TEST(GoodRec, ShortInputIsRefused) {
    ecr::GoodRec r;
    EXPECT_FALSE(ecr::BinToGoodRec(std::string(69, 'x'), r));
}

TEST(GoodRec, EmptyNameBecomesOneBlank) {
    ecr::GoodRec r;
    ecr::SetGoodName(r, "");
    EXPECT_EQ(ecr::GoodName(r), " ");
    // The name field holds 48 bytes; the remaining 12 characters are cut without an error.
    ecr::SetGoodName(r, std::string(60, 'n'));
    EXPECT_EQ(ecr::GoodName(r), std::string(48, 'n'));
}

class Goods : public SimLinkTest {
  protected:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it covers
    // the whole test.
    WorkDir dir;
};

TEST_F(Goods, AddPluFillsEmptyFieldsAndReadsBack) {
    EXPECT_EQ(exec("add_plu;5;;1;;;;;"), "0;");
    ASSERT_EQ(payloads().size(), 1u);
    // Department 1 goes out as 0, an empty name becomes the code as text ("5"), and the other
    // empty fields become zero.
    EXPECT_EQ(payloads()[0], "30" + rec(5, 0, 0, 0, 0, "5", 0));
    // A price of zero is stored; the register refuses it only at sale.
    EXPECT_EQ(exec("Get_PLU_info;5;"), "0;5;0;1;0.00;0;5;0.000;");
    // One code is asked for as a range whose first and last codes are equal. It is the command
    // get_plus uses, but here the record goes into the reply and no file is written.
    EXPECT_EQ(payloads()[1], "57" + ecr::IntToBin(5) + ecr::IntToBin(5));

    // The blanks around the name are gone when it is read back, and 12.5 returns with two
    // decimals.
    EXPECT_EQ(exec("add_plu;77;9;64;12.5;4820000000017; Батон ;2.5;"), "0;");
    EXPECT_EQ(exec("Get_PLU_info;77;"), "0;77;9;64;12.50;4820000000017;Батон;2.500;");
    EXPECT_FALSE(WorkDir::exists("plu.bin"));
}

TEST_F(Goods, ParameterErrorsSendNothing) {
    struct Case {
        const char* line;
        const char* reply;
    };
    // In this table 303 answers a wrong number of parameters and 302 a bad value, except that
    // "del_complex;1;" without its code gives 302. 1.0005 is refused because a quantity has only
    // three decimals.
    const Case cases[] = {
        {"add_plu;5;0;0;1;0;n;0;", "302;"},        // department 0
        {"add_plu;5;0;65;1;0;n;0;", "302;"},       // department 65
        {"add_plu;1000000;0;1;1;0;n;0;", "302;"},  // code too big
        {"add_plu;5;0;1;1;0;n;", "303;"},          // six parameters
        {"add_plu;5;256;1;1;0;n;0;", "302;"},      // Addinf not a byte
        {"write_PLU;", "303;"},
        {"write_PLU;3;1;", "302;"},              // no such mode
        {"write_PLU;0;5;0;1;x;0;n;0;", "302;"},  // bad price
        {"write_PLU;0;5;;1;1;0;n;0;", "302;"},   // empty Addinf
        {"write_PLU;0;5;0;1;1;0;n;", "303;"},
        {"write_PLU;1;2;5;0;1;1;0;n;", "303;"},
        {"write_PLU;2;x;", "302;"},
        {"get_plus;1;2;", "303;"},
        {"get_plus;a;2;f.bin;", "302;"},
        {"get_plus;1;2;../plu.bin;", "302;"},  // the file stays in the working folder
        {"Get_PLU_info;1000000;", "302;"},
        {"Get_PLU_info;", "303;"},
        {"del_plu;", "303;"},
        {"del_plu;0;", "303;"},
        {"del_plu;2;1;", "303;"},
        {"del_plu;4;1;", "302;"},
        {"del_plu;1;12x;", "302;"},
        {"del_plu;3;10;5;", "302;"},
        {"change_qty;1;0;", "302;"},
        {"change_qty;1;00;", "302;"},
        {"change_qty;1;;", "302;"},
        {"change_qty;1.0005;5;", "302;"},
        {"del_complex;1;", "302;"},
        {"del_complex;3;5;", "302;"},
        {"del_complex;0;1;2;", "303;"},
        {"get_complex_info;1;", "303;"},
    };
    for (const auto& c : cases) EXPECT_EQ(exec(c.line), c.reply) << c.line;
    // Checked once after the loop: a single frame sent by any of the cases fails it.
    EXPECT_TRUE(simulator->frames().empty());
    // Run again because LastMsg holds only the message of the latest command. A range whose first
    // code is above its last is refused with both numbers.
    exec("del_plu;3;10;5;");
    EXPECT_EQ(link->LastMsg, "Wrong  parameters 10 - 5");
}

// Mode 2 only remembers the start position. The first mode 0 record sends it ahead of itself, and
// the second record goes out alone, which makes three payloads for two records.
TEST_F(Goods, WritePluAnnouncesTheStartOnceBeforeTheFirstRecord) {
    EXPECT_EQ(exec("write_PLU;2;100;"), "0;");
    EXPECT_TRUE(simulator->frames().empty());
    EXPECT_EQ(exec("write_PLU;0;11;1;2;1.00;0;A;1;"), "0;");
    EXPECT_EQ(exec("write_PLU;0;12;1;2;2.00;0;B;1;"), "0;");
    const auto p = payloads();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], std::string("32\x02", 3) + ecr::IntToBin(100));
    // The explicit length 3 keeps the zero mode byte; without it the string would end after "32".
    EXPECT_EQ(p[1], std::string("32\x00", 3) + rec(11, 1, 1, 100, 0, "A", 1000));
    EXPECT_EQ(p[2], std::string("32\x00", 3) + rec(12, 1, 1, 200, 0, "B", 1000));
    EXPECT_EQ(exec("Get_PLU_info;12;"), "0;12;1;2;2.00;0;B;1.000;");
}

// The start position may be forgotten only after the register has accepted it. Otherwise a retry
// would write records without a start.
TEST_F(Goods, FailedAnnouncementStopsTheWriteAndStaysArmed) {
    exec("write_PLU;2;1;");
    simulator->setFault(sim::Fault::nak(43));
    EXPECT_EQ(exec("write_PLU;0;11;1;2;1.00;0;A;1;"), "43;");
    // Only the refused announcement went out; the record was held back.
    EXPECT_EQ(payloads().size(), 1u);
    EXPECT_EQ(exec("write_PLU;0;11;1;2;1.00;0;A;1;"), "0;");
    const auto p = payloads();
    // The refused announcement, its repeat and the record.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1], std::string("32\x02", 3) + ecr::IntToBin(1));
}

// A refused mode 2 changes nothing: it does not arm an idle link, and it does not replace a start
// position that was already accepted.
TEST_F(Goods, BadStartPositionKeepsTheArmedState) {
    EXPECT_EQ(exec("write_PLU;2;x;"), "302;");
    EXPECT_EQ(exec("write_PLU;0;11;1;2;1.00;0;A;1;"), "0;");
    EXPECT_EQ(payloads().size(), 1u);  // not armed: no announcement of an empty head
    exec("write_PLU;2;7;");
    EXPECT_EQ(exec("write_PLU;2;1000000;"), "302;");
    exec("write_PLU;0;12;1;2;1.00;0;A;1;");
    // Payload 0 is the first record, so 1 is the announcement, still with 7 and not with the
    // refused 1000000.
    EXPECT_EQ(payloads()[1], std::string("32\x02", 3) + ecr::IntToBin(7));
}

// Mode 1 carries its own position between the mode byte and the record, and it drops the start
// remembered by mode 2.
TEST_F(Goods, ModeOneWritesAtAPositionAndDisarms) {
    exec("write_PLU;2;1;");
    EXPECT_EQ(exec("write_PLU;1;1;11;1;2;1.00;0;A;1;"), "0;");
    EXPECT_EQ(payloads()[0],
              std::string("32\x01", 3) + ecr::IntToBin(1) + rec(11, 1, 1, 100, 0, "A", 1000));
    exec("write_PLU;0;12;1;2;1.00;0;B;1;");
    // Had the start position survived, an announcement would make this three.
    EXPECT_EQ(payloads().size(), 2u);
}

TEST_F(Goods, GetPlusReadsAFullBaseIntoTheFile) {
    sim::fillGoods(simulator->reg(), 5120);
    EXPECT_EQ(exec("get_plus;;999999;;"), "0;");
    EXPECT_EQ(payloads()[0], "57" + ecr::IntToBin(0) + ecr::IntToBin(999999));
    const std::string file = WorkDir::read("plu.bin");
    ASSERT_EQ(file.size(), 5120u * 70);
    std::vector<ecr::GoodRec> recs(file.size() / 70);
    for (size_t i = 0; i < recs.size(); ++i)
        ASSERT_TRUE(ecr::BinToGoodRec(std::string_view(file).substr(i * 70, 70), recs[i]));
    EXPECT_EQ(int32_t{recs.front().Code}, 1);
    EXPECT_EQ(int32_t{recs.back().Code}, 5120);
    EXPECT_EQ(ecr::GoodName(recs.back()).substr(0, 10), "Goods 5120");

    // An empty last code means the first one; parameter 3 names the file, cut to 16.
    EXPECT_EQ(exec("get_plus;7;;GoodsECR_long_name.bin;"), "0;");
    EXPECT_EQ(WorkDir::read("GoodsECR_long_na").size(), 70u);
}

// 5119 goods plus code 6000 fill the base, so a new code 6001 gets 39. Writing 6000 again replaces
// its record and needs no free place.
TEST_F(Goods, BaseHoldsExactly5120Goods) {
    sim::fillGoods(simulator->reg(), 5119);
    EXPECT_EQ(exec("add_plu;6000;0;1;1;0;n;0;"), "0;");
    EXPECT_EQ(exec("add_plu;6001;0;1;1;0;n;0;"), "39;");
    EXPECT_EQ(exec("add_plu;6000;0;1;2;0;n;0;"), "0;");  // an update still fits
}

// An empty range is a success, not an error, so an old file left in place would be taken for its
// result.
TEST_F(Goods, NoGoodsInRangeLeavesNoStaleFile) {
    { std::ofstream("plu.bin") << "old"; }
    EXPECT_EQ(exec("get_plus;1;10;;"), "0;");
    EXPECT_FALSE(WorkDir::exists("plu.bin"));
}

// An unknown code also answers 0, and only LastMsg tells that nothing was found. A reply with data
// must be exactly 70 bytes, so one byte less or more gives 304.
TEST_F(Goods, PluInfoOfUnknownCodeAndWrongLength) {
    EXPECT_EQ(exec("Get_PLU_info;42;"), "0;");
    EXPECT_EQ(link->LastMsg, "No data ");
    simulator->script("57", sim::Answer::ok(sim::Bytes(69, 0x20)));
    EXPECT_EQ(exec("Get_PLU_info;42;"), "304;");
    simulator->script("57", sim::Answer::ok(sim::Bytes(71, 0x20)));
    EXPECT_EQ(exec("Get_PLU_info;42;"), "304;");
}

// An empty mode means 0, delete by code; 1 is by barcode, sent as 8 bytes; 3 is a range of codes;
// ALL is sent as mode 2 with nothing after it.
TEST_F(Goods, DeleteModesAndTheirPayloads) {
    sim::fillGoods(simulator->reg(), 20);
    EXPECT_EQ(exec("del_plu;;3;"), "0;");
    EXPECT_EQ(exec("del_plu;1;4820000000004;"), "0;");
    EXPECT_EQ(exec("del_plu;0;3;"), "27;");  // gone already
    EXPECT_EQ(exec("del_plu;3;10;12;"), "0;");
    EXPECT_EQ(link->RcvData.size(), 15u);  // code and result per deleted goods
    EXPECT_EQ(exec("del_plu;ALL;"), "0;");
    // Of 20 goods, one went by code, one by barcode and three by range, so 15 are left for ALL, at
    // 4 bytes of code and 1 of result each.
    EXPECT_EQ(link->RcvData.size(), 15u * 5);
    const auto p = payloads();
    EXPECT_EQ(p[0], std::string("31\x00", 3) + ecr::IntToBin(3));
    EXPECT_EQ(p[1], std::string("31\x01", 3) + ecr::Int64ToBin(4820000000004));
    EXPECT_EQ(p[3], std::string("31\x03", 3) + ecr::IntToBin(10) + ecr::IntToBin(12));
    EXPECT_EQ(p[4], std::string("31\x02", 3));
    EXPECT_EQ(exec("get_plus;0;999999;;"), "0;");
    EXPECT_FALSE(WorkDir::exists("plu.bin"));
}

TEST_F(Goods, ChangeQtySetsTheStock) {
    sim::fillGoods(simulator->reg(), 5);
    // A comma works as the decimal sign: 2,5 is sent as 2500 thousandths, ahead of the code.
    EXPECT_EQ(exec("change_qty;2,5;5;"), "0;");
    EXPECT_EQ(payloads()[0], "33" + ecr::IntToBin(2500) + ecr::IntToBin(5));
    EXPECT_EQ(exec("Get_PLU_info;5;").substr(0, 4), "0;5;");
    // Compares the last six characters of the reply. Calling exec twice is harmless, because
    // reading the goods does not change them.
    EXPECT_EQ(exec("Get_PLU_info;5;").substr(exec("Get_PLU_info;5;").size() - 6), "2.500;");
    EXPECT_EQ(exec("change_qty;1;99;"), "27;");
}

// Only the goods already sold in the open receipt are locked: code 5 gets 22 for an update and a
// delete, while code 4 can still be written.
TEST_F(Goods, GoodsInAnOpenReceiptCannotBeEdited) {
    sim::fillGoods(simulator->reg(), 5);
    ASSERT_EQ(exec("open_receipt;0;"), "0;");
    ASSERT_EQ(exec("Sale_PLU;0;1;5;").substr(0, 2), "0;");
    EXPECT_EQ(exec("add_plu;5;0;1;1;0;n;0;"), "22;");
    EXPECT_EQ(exec("del_plu;0;5;"), "22;");
    EXPECT_EQ(exec("add_plu;4;0;1;1;0;n;0;"), "0;");
}

TEST_F(Goods, ComplexGoods) {
    EXPECT_EQ(exec("add_renew_complex;1;2;"), "0;");
    const std::string p = payloads().at(0);
    // Three bytes of command and count, code 4, barcode 8, name 48, then five components of 10
    // bytes: 63 + 50 = 113. The fifth component therefore starts at 103.
    ASSERT_EQ(p.size(), 113u);
    EXPECT_EQ(p.substr(0, 3), std::string("40\x05", 3));
    EXPECT_EQ(p.substr(3, 4), ecr::IntToBin(11118));
    EXPECT_EQ(p.substr(7, 8), ecr::Int64ToBin(1111711117));
    EXPECT_EQ(p.substr(15, 11), "Guten Abend");
    EXPECT_EQ(p.substr(63, 10), ecr::IntToBin(260026) + ecr::IntToBin(1000) + ecr::WordToBin(9901));
    EXPECT_EQ(p.substr(103, 10),
              ecr::IntToBin(999901) + ecr::IntToBin(1000) + ecr::WordToBin(1111));

    EXPECT_EQ(exec("get_complex_info;"), "0;");
    // The file is what was sent without the two command characters, so it begins with the byte 5.
    EXPECT_EQ(WorkDir::read("complex_info.bin"), p.substr(2));
    EXPECT_TRUE(link->RcvData.empty());
    EXPECT_EQ(exec("del_complex;0;11118;"), "0;");
    // The delete by code has already removed these goods, so their barcode is not found.
    EXPECT_EQ(exec("del_complex;1;1111711117;"), "42;");
    EXPECT_EQ(exec("get_complex_info;"), "0;");
    EXPECT_EQ(link->LastMsg, "No Data");
    EXPECT_FALSE(WorkDir::exists("complex_info.bin"));
    EXPECT_EQ(exec("del_complex;;"), "302;");  // an empty mode counts as 0 and needs its code
    // Mode 2 needs no code and succeeds even with no complex goods left.
    EXPECT_EQ(exec("del_complex;2;"), "0;");
    EXPECT_EQ(payloads().back(), std::string("41\x02", 3));
}

}  // namespace

// The start position belongs to the open connection. After a reopen the record goes out without an
// announcement, so an abandoned write cannot move a later one to position 100.
TEST_F(Goods, ClosingThePortDisarmsTheWholeBaseWrite) {
    EXPECT_EQ(exec("write_PLU;2;100;"), "0;");
    link->CloseCom();
    ASSERT_TRUE(open());
    EXPECT_EQ(exec("write_PLU;0;11;1;2;1.00;0;A;1;"), "0;");
    const auto p = payloads();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].substr(0, 3), std::string("32\x00", 3));
}
