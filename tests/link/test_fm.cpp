// Fiscal-memory commands against the simulated register: the record tables and their reply
// files, the counters, the fiscal-memory report, and daily records written by Z reports.
#include <gtest/gtest.h>

#include <string>

#include "codecs.h"
#include "cp1251.h"
#include "ecr_link.h"
#include "link_replies.h"
#include "reg_fm.h"
#include "reg_reports.h"
#include "sim_fixture.h"
#include "work_dir.h"

namespace {

using testing_support::items;
using testing_support::req;
using testing_support::SimLinkTest;
using testing_support::WorkDir;

// A tax-rate record with the given VAT rate of group 1.
sim::Bytes taxRecord(int32_t number, int16_t vat) {
    // One record is 4 + 8 + 5 * 20 + 4 = 116 bytes. The eight bytes start with the date
    // 01.02.2023, its year 0x07E7 stored low byte first, and each group holds two 16-bit numbers
    // and a 16-character name.
    sim::Bytes b;
    sim::appendI32(b, number);
    b.insert(b.end(), {1, 2, 0xE7, 0x07, 1, 0, 1, 0});
    for (int g = 0; g < 5; ++g) {
        // Rates are in hundredths of a percent: 2005 is reported as "20.05". Groups 2 to 5 get
        // zero.
        sim::appendU16(b, static_cast<uint16_t>(g == 0 ? vat : 0));
        sim::appendU16(b, 0);
        sim::appendText(b, "  LEVY          ");
    }
    sim::appendI32(b, 0);
    return b;
}

// Reply files are written under relative names, so each test gets its own WorkDir. As a member it
// is constructed before SetUp runs and lives until after TearDown.
class Fm : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        // The register's thread is running: its state is set under its lock.
        simulator->reg().locked([](sim::Register& r) {
            auto& st = r.state<sim::ReportsState>();
            st.printX = st.printZ = std::chrono::milliseconds(60);
        });
    }
    WorkDir dir;
};

TEST_F(Fm, RecordTablesOfTheRegister) {
    EXPECT_EQ(exec("read_fm_table;0;1"), "0;1;17.03.2023;KV0735000117;");
    EXPECT_TRUE(link->RcvData.empty());
    // Replies are in code page 1251 while this source is UTF-8, so the Cyrillic part of the
    // expected text is converted first.
    EXPECT_EQ(exec("read_fm_table;1;1"),
              "0;1;20.03.2023;0;" + ecr::Utf8ToCp1251("ПН ") + "000012345678;3000123456;");
    EXPECT_EQ(exec("read_fm_table;5;1"), "0;1;20.03.2023;4000123456;20.03.2023;10:00:00;");
    const auto tax = items(exec("read_fm_table;2;-1;"));
    EXPECT_EQ(payloads().back(), req("04", 2, -1));
    // Item 0 is the result code. Five fields of the record follow, then three for each of the five
    // groups, so the groups start at items 6, 9, 12, 15 and 18. Items 16 and 17 are thus the
    // second number and the name of group 4.
    ASSERT_EQ(tax.size(), 1u + 5 + 15);
    EXPECT_EQ(tax[6], "20.00");
    EXPECT_EQ(tax[9], "7.00");
    EXPECT_EQ(tax[16], "5.00");
    EXPECT_EQ(tax[17], "\xC0\xCA\xD6\xC8\xC7");
    // One past the last is the whole table; beyond it there is nothing.
    EXPECT_EQ(items(exec("read_fm_table;2;2")).size(), 1u + 20);
    EXPECT_EQ(exec("read_fm_table;2;3"), "55;");
}

TEST_F(Fm, DailyRecords) {
    const auto last = items(exec("read_fm_table;3;0;"));
    // Without a file field, daily records are counted from 1 in the command and from 0 in the
    // request: 1 goes out as 0, and 0, which asks for the latest record, goes out as -1.
    EXPECT_EQ(payloads().back(), req("04", 3, -1));
    ASSERT_EQ(last.size(), 1u + 34);
    EXPECT_EQ(last[1], "2");
    EXPECT_EQ(last[2], "21.03.2023");
    EXPECT_EQ(last[3], "980.50");
    EXPECT_EQ(last[33], "11");
    EXPECT_EQ(last[34], "1");
    EXPECT_TRUE(link->RcvData.empty());
    EXPECT_EQ(items(exec("read_fm_table;3;1;"))[1], "1");
    EXPECT_EQ(payloads().back(), req("04", 3, 0));
    // The model decides how a daily record is reported: with index 2 there are 37 fields instead
    // of 34, the last of them a time.
    link->ModelIdx = 2;
    const auto m2 = items(exec("read_fm_table;3;0;"));
    ASSERT_EQ(m2.size(), 1u + 37);
    EXPECT_EQ(m2[35], "1");
    EXPECT_EQ(m2[37], "10:30:00");
}

TEST_F(Fm, ReplyFiles) {
    struct Case {
        const char* line;
        std::string payload;
        const char* file;
        size_t size;
        const char* reply;  // nullptr: the fields of the record
    };
    // With a file field, even an empty one, table 3 sends the number unchanged, while tables 4 and
    // 5 still send it less one. Spaces around a name are dropped, and table 3 adds its own number
    // and the record's: " days " with record 1 becomes days3_1.bin. The 528 bytes are two daily
    // records of 264.
    const Case cases[] = {
        {"read_fm_table;3;2;;", req("04", 3, 2), "fmtbl33_2.bin", 264, nullptr},
        // A number beyond the last gives every record.
        {"read_fm_table;3;12;;", req("04", 3, 12), "fmtbl33_12.bin", 528, nullptr},
        {"read_fm_table;3;1; days ;", req("04", 3, 1), "days3_1.bin", 264, nullptr},
        {"read_fm_table;4;1;;", req("04", 4, 0), "fmtbl40.bin", 16, "0;"},
        {"read_fm_table;4;1;fmt.bin;", req("04", 4, 0), "fmt.bin", 16, "0;"},
        {"read_fm_table;5;1;;", req("04", 5, 0), "personalization.bin", 28, nullptr},
        {"read_fm_table;5;0;mine;", req("04", 5, -1), "mine.bin", 28, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string reply = exec(c.line);
        EXPECT_EQ(payloads().back(), c.payload);
        if (c.reply)
            EXPECT_EQ(reply, c.reply);
        else
            EXPECT_EQ(reply.substr(0, 2), "0;");
        EXPECT_EQ(link->FmFileName, c.file);
        EXPECT_EQ(WorkDir::read(c.file).size(), c.size);
    }
    // The file holds the raw reply, not the text fields: it opens with the record number as four
    // binary bytes.
    EXPECT_EQ(WorkDir::read("fmtbl33_2.bin").substr(0, 4), ecr::IntToBin(2));
}

TEST_F(Fm, WrongLengthsAndEmptyReplies) {
    // The scripted answer replaces the register's own for exactly this request. An empty success
    // gives a bare "0;", whereas data of the wrong length gives 304.
    simulator->script(req("04", 1, 0), sim::Answer::ok());
    EXPECT_EQ(exec("read_fm_table;1;1"), "0;");
    simulator->script(req("04", 1, 0), sim::Answer::ok(sim::Bytes(35, '1')));
    EXPECT_EQ(exec("read_fm_table;1;1"), "304;");
    simulator->script(req("04", 0, 0), sim::Answer::ok(sim::Bytes(25, '1')));
    EXPECT_EQ(exec("read_fm_table;0;1"), "304;");
    simulator->script(req("04", 5, 0), sim::Answer::ok(sim::Bytes(27, '1')));
    EXPECT_EQ(exec("read_fm_table;5;1"), "304;");
    simulator->script(req("04", 3, -1), sim::Answer::ok());
    EXPECT_EQ(exec("read_fm_table;3;0"), "0;");
    // A bad daily file is not left behind to be read as records.
    simulator->script(req("04", 3, 4), sim::Answer::ok(sim::Bytes(300, 1)));
    EXPECT_EQ(exec("read_fm_table;3;4;;"), "304;");
    EXPECT_FALSE(WorkDir::exists("fmtbl33_4.bin"));
    // Two tax records, the second from byte 116 on.
    sim::Bytes two = taxRecord(1, 2005);
    const sim::Bytes second = taxRecord(2, 700);
    two.insert(two.end(), second.begin(), second.end());
    simulator->script(req("04", 2, -1), sim::Answer::ok(two));
    const auto t = items(exec("read_fm_table;2;-1"));
    // Each record gives 20 fields, so the second starts at item 21 and its first rate is at 21 + 5
    // = 26. The padding around the name is trimmed.
    ASSERT_EQ(t.size(), 1u + 2 * 20);
    EXPECT_EQ(t[2], "01.02.2023");
    EXPECT_EQ(t[6], "20.05");
    EXPECT_EQ(t[8], "LEVY");
    EXPECT_EQ(t[21], "2");
    EXPECT_EQ(t[26], "7.00");
    // One byte more than a whole 116-byte record is refused, not cut down to the record.
    simulator->script(req("04", 2, -1), sim::Answer::ok(sim::Bytes(117, 0)));
    EXPECT_EQ(exec("read_fm_table;2;-1"), "304;");
}

TEST_F(Fm, CountersFollowZReports) {
    EXPECT_EQ(exec("Get_FM_status;"), "0;1;1;14;18;1;1;2;2560;0;1;");
    ASSERT_EQ(exec("Execute_Z_report;1;"), "0;");
    // Item 7 was 2 in the reply above; the Z report raises it by one, and the latest daily record
    // then carries the same number, 3.
    EXPECT_EQ(items(exec("Get_FM_status;"))[7], "3");
    const auto last = items(exec("read_fm_table;3;0;"));
    ASSERT_EQ(last.size(), 1u + 34);
    EXPECT_EQ(last[1], "3");
    simulator->script("03", sim::Answer::ok(sim::Bytes(36, 0)));
    EXPECT_EQ(exec("Get_FM_status;"), "304;");
}

TEST_F(Fm, FiscalMemoryReport) {
    // Dates in the command are split at this separator, while StrToPackDate below is given dots;
    // both must arrive at the same packed value.
    link->DateSep = '/';
    ASSERT_EQ(exec("Execute_fiscal_memory_report;1;1;01/03/2023;31/03/2023;"), "0;");
    uint16_t first = 0;
    uint16_t last = 0;
    ASSERT_TRUE(ecr::StrToPackDate("01.03.2023", first));
    ASSERT_TRUE(ecr::StrToPackDate("31.03.2023", last));
    // The byte after 0x0F is the first parameter and decides the form of the range: with 1 the
    // bounds are dates packed in two bytes each, with 0 they are record numbers in four bytes
    // each.
    EXPECT_EQ(payloads().back(), std::string("OC\x0F\x01", 4) + ecr::IntToBin(1) +
                                     ecr::WordToBin(first) + ecr::WordToBin(last));
    ASSERT_EQ(exec("Execute_fiscal_memory_report;0;1;1;2;"), "0;");
    // The length 4 is needed because this prefix ends in a zero byte, which a plain literal would
    // lose.
    EXPECT_EQ(payloads().back(), std::string("OC\x0F\x00", 4) + ecr::IntToBin(1) +
                                     ecr::IntToBin(1) + ecr::IntToBin(2));
    EXPECT_EQ(exec("Execute_fiscal_memory_report;0;9;1;2;"), "57;");
    // The range runs backwards, from 5 to 2.
    EXPECT_EQ(exec("Execute_fiscal_memory_report;0;1;5;2;"), "21;");
}

TEST_F(Fm, RefusedBeforeSending) {
    // Where a single parameter is at fault, the 302 text repeats it as typed. Record 2 of table 3
    // is refused here for want of a file field; "3;2;;" is accepted in ReplyFiles. The report's
    // first parameter travels as one byte, so 256 would otherwise turn into 0 and select a range
    // by number.
    const testing_support::Refusal cases[] = {
        {"read_fm_table;3;", "303;", "Incorrect Number of parameters "},
        {"read_fm_table;3;1;;;", "303;", "Incorrect Number of parameters "},
        {"read_fm_table;x;1;", "302;", "Wrong  parameters x"},
        {"read_fm_table;1;y;", "302;", "Wrong  parameters y"},
        {"read_fm_table;6;1;", "307;", nullptr},
        {"read_fm_table;-1;1;", "307;", nullptr},
        {"read_fm_table;0;1;f;", "303;", "Incorrect Number of parameters "},
        {"read_fm_table;4;1;", "303;", "Incorrect Number of parameters "},
        {"read_fm_table;3;2;", "302;", "Wrong  parameters 2"},
        // Records the memory cannot hold are not quietly swapped for the latest one.
        {"read_fm_table;1;15;", "302;", "Wrong  parameters 15"},
        {"read_fm_table;2;19;", "302;", "Wrong  parameters 19"},
        {"read_fm_table;5;1;../x;", "302;", "Wrong  parameters ../x"},
        {"read_fm_table;3;1;/tmp/x;", "302;", "Wrong  parameters /tmp/x"},
        {"Get_FM_status;1;", "303;", "Incorrect Number of parameters "},
        {"Execute_fiscal_memory_report;1;1;1.1.2023;", "303;", "Incorrect Number of parameters "},
        {"Execute_fiscal_memory_report;256;1;1;2;", "302;", "Wrong  parameters 256"},
        {"Execute_fiscal_memory_report;0;p;1;2;", "302;", "Wrong  parameters p"},
        {"Execute_fiscal_memory_report;1;1;32.01.2023;1.02.2023;", "302;",
         "Wrong  parameters 32.01.2023"},
        {"Execute_fiscal_memory_report;0;1;1;z;", "302;", "Wrong  parameters z"},
    };
    expectRefusedBeforeSending(cases);
}

}  // namespace
