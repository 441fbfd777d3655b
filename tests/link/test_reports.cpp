// Report commands against the simulated register: what goes out, what is refused before
// anything goes out, and the reply files of get_report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "reg_reports.h"
#include "report_fixture.h"
#include "sim_register.h"

using sim::Answer;
using sim::Fault;
using testing_support::le;
using testing_support::readFile;
using testing_support::WorkDirTest;
using testing_support::writeFile;

namespace {

class ReportsTest : public WorkDirTest {
  protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        // Printing still sends a SYN packet or two, but the tests need not wait for paper.
        simulator->reg().locked([](sim::Register& r) {
            auto& st = r.state<sim::ReportsState>();
            st.printX = st.printZ = std::chrono::milliseconds(60);
        });
    }
};

// Numbers in the payload are little-endian, so -5 in 32 bits reads <fb><ff><ff><ff>. The first
// byte after OC selects the report: x3 gives <0a>, then come the password and the two bounds.
// Report names are taken in either letter case.
struct Sent {
    const char* line;
    const char* payload;  // as shown()
};

// Password 1 is <01><00><00><00>; the access code 71594 is <aa><17><01><00>.
const Sent kSent[] = {
    {"Execute_report;X1;1;", "OC<00><01><00><00><00>"},
    {"execute_report;z10;1;", "OC<09><01><00><00><00>"},
    {"Execute_report;x3;1;5;9;", "OC<0a><01><00><00><00><05><00><00><00><09><00><00><00>"},
    {"Execute_report;Z4;1;7;7;", "OC<0d><01><00><00><00><07><00><00><00><07><00><00><00>"},
    {"Execute_report;x9;1;-5;5;", "OC<0e><01><00><00><00><fb><ff><ff><ff><05><00><00><00>"},
    {"Execute_report;701;71594;", "OC<0f><aa><17><01><00>"},
    // The 16-bit forms keep the order they were given.
    {"Execute_report;702;71594;9;5;", "OC<10><aa><17><01><00><09><00><05><00>"},
    {"Execute_report;705;71594;5;9;", "OC<13><aa><17><01><00><05><00><00><00><09><00><00><00>"},
    {"Execute_X_report;1;", "OC<00><01><00><00><00>"},
    {"clear_report;x2;", "71<00>"},
    {"clear_report;X3;1;5;", "71<01><01><00><00><00><05><00><00><00>"},
    {"clear_report;x6;", "71<03>"},
    {"clear_report;All;", "71<04>"},
    {"zero_all_reports;", "71<04>"},
    {"print_settings;", "OG"},
};

}  // namespace

TEST_F(ReportsTest, CommandsSendTheirPayloads) {
    for (const auto& c : kSent) {
        SCOPED_TRACE(c.line);
        simulator->clearFault();
        // Payloads pile up over the whole loop, so the count before the command is needed to show
        // that it sent exactly one more.
        const size_t before = payloads().size();
        EXPECT_EQ(exec(c.line), "0;");
        const auto s = sent();
        ASSERT_EQ(s.size(), before + 1);
        EXPECT_EQ(s.back(), c.payload);
    }
}

namespace {

// The checks differ by report. x3 takes goods codes, so -1, 1000000 and a range of 9 to 5 are
// refused, while x9 accepts negative bounds. 702 has 16-bit fields and refuses 70000, yet takes 9
// and 5 in falling order, which 704 does not. A blank after "x1" belongs to the name, so no report
// matches it. get_report shows both number and command for 6, but the bare item for 256, which
// does not fit in a byte.
const testing_support::Refusal kRefused[] = {
    {"Execute_report;x1 ;1;", "302;", "Wrong  parameters Execute_report x1 "},
    {"Execute_report;x7;1;", "302;", "Wrong  parameters Execute_report x7"},
    {"Execute_report;x1;1;2;3;", "303;", "Incorrect Number of parameters "},
    {"Execute_report;x1;", "303;", "Incorrect Number of parameters "},
    {"Execute_report;x1;1;2;3;4;5;6;", "303;", "Incorrect Number of parameters "},
    {"Execute_report;x1;pw;", "302;", "Wrong  parameters pw"},
    {"Execute_report;x3;1;5;", "303;", "Incorrect Number of parameters "},
    {"Execute_report;x3;1;9;5;", "302;", nullptr},
    {"Execute_report;x3;1;1;1000000;", "302;", nullptr},
    {"Execute_report;x3;1;-1;5;", "302;", nullptr},
    {"Execute_report;x9;1;a;5;", "302;", "Wrong  parameters"},
    {"Execute_report;x9;1;5;b;", "302;", "Wrong  parameters b"},
    {"Execute_report;704;1;9;5;", "302;", "Wrong  parameters"},
    {"Execute_report;702;1;70000;5;", "302;", "Wrong  parameters"},
    {"Execute_X_report;", "303;", "Incorrect Number of parameters "},
    {"Execute_X_report;1.5;", "302;", "Wrong  parameters 1.5"},
    {"Execute_Z_report;1;2;", "303;", nullptr},
    {"Execute_Z_report;x;", "302;", nullptr},
    {"get_report;6;", "302;", "Wrong  parameters get_report 6"},
    {"get_report;256;", "302;", "Wrong  parameters 256"},
    {"get_report;3;1;2;", "303;", "Incorrect Number of parameters "},
    {"get_report;3;x;1;2;", "302;", "Wrong  parameters x"},
    {"get_report;3;7;1;z;", "302;", "Wrong  parameters z"},
    {"clear_report;", "303;", "Incorrect Number of parameters "},
    {"clear_report;x2;1;", "303;", "Incorrect Number of parameters "},
    {"clear_report;x4;", "302;", nullptr},
    {"clear_report;x3;5;", "303;", "Incorrect Number of parameters "},
    {"clear_report;x3;5;3;", "302;", "Wrong  parameters 5 3"},
    {"clear_report;x3;q;3;", "302;", "Wrong  parameters q"},
    {"zero_all_reports;1;", "303;", "Incorrect Number of parameters "},
    {"print_settings;1;", "303;", "Incorrect Number of parameters "},
};

}  // namespace

// None of the lines in the table may put a frame on the wire, whichever check turns it down.
TEST_F(ReportsTest, BadParametersSendNothing) {
    expectRefusedBeforeSending(kRefused);
}

// The command is carried out as two reports, <09> and then <01>, with the same password in both
// and a pause of 500 recorded. The order matters because a refusal of the first has to stop the
// second.
TEST_F(ReportsTest, ZReportIsZ10ThenZ1WithTheSameValue) {
    EXPECT_EQ(exec("Execute_Z_report;1;"), "0;");
    const auto s = sent();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], "OC<09><01><00><00><00>");
    EXPECT_EQ(s[1], "OC<01><01><00><00><00>");
    // The recorder has its own mutex, which is held while its list of pauses is searched.
    std::lock_guard g(record.mutex);
    EXPECT_NE(std::find(record.sleeps.begin(), record.sleeps.end(), 500), record.sleeps.end());
}

TEST_F(ReportsTest, RefusedZ10SendsNoZ1) {
    simulator->setFault(Fault::nak(57));
    EXPECT_EQ(exec("Execute_Z_report;1;"), "57;");
    // Gives a wrongly sent second frame up to 100 ms to arrive; counting at once could pass before
    // it was seen.
    simulator->waitFrames(2, std::chrono::milliseconds(100));
    EXPECT_EQ(payloads().size(), 1u);
}

namespace {

// One get_report line with the request it must send and the name and exact size of the file it
// must leave.
struct ReportFile {
    const char* line;
    const char* payload;
    const char* file;
    size_t size;
};

// The report number is not the number in the file name: 4 writes x5.bin and 5 writes x6.bin. An
// empty number means 0, and report 0 ignores further fields. For report 3 an empty upper code
// takes the lower one, so 9 with nothing after it asks for 9 to 9.
const ReportFile kFiles[] = {
    {"get_report;", "70<00>", "x1.bin", 339},
    {"get_report;;", "70<00>", "x1.bin", 339},
    {"get_report;0;5;5;", "70<00>", "x1.bin", 339},
    {"get_report;1;", "70<01>", "x1s.bin", 64},
    {"get_report;2;", "70<02>", "x2.bin", 1536},
    {"get_report;4;", "70<04>", "x5.bin", 2112},
    {"get_report;5;", "70<05>", "x6.bin", 288},
    // Empty codes ask for 1 to 1; no sales, so the image is its flags byte alone.
    {"get_report;3;7;;;", "70<03><07><01><00><00><00><01><00><00><00>", "x3.bin", 1},
    {"get_report;3;1;9;;", "70<03><01><09><00><00><00><09><00><00><00>", "x3.bin", 1},
};

}  // namespace

TEST_F(ReportsTest, GetReportWritesTheReplyFile) {
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.line);
        // Several cases write the same name, and a file left by the previous one would hide a
        // command that wrote nothing.
        std::filesystem::remove(c.file);
        EXPECT_EQ(exec(c.line), "0;");
        EXPECT_EQ(sent().back(), c.payload);
        EXPECT_EQ(link->SaveFileName, c.file);
        ASSERT_TRUE(std::filesystem::exists(c.file));
        EXPECT_EQ(std::filesystem::file_size(c.file), c.size);
    }
    // The file of the last case, whose flags were 1; the case before it asked with 7 and wrote to
    // the same name.
    EXPECT_EQ(readFile("x3.bin"), std::string(1, '\x01'));
}

TEST_F(ReportsTest, GetReport3KeepsTheLineAsLastMsg) {
    EXPECT_EQ(exec("get_report;3;7;1;99;"), "0;");
    // The fields are joined by blanks in LastMsg, not by the semicolons of the command line.
    EXPECT_EQ(link->LastMsg, "get_report 3 7 1 99");
}

// A report the register has no data for must not leave an older file to pass for it; a failed
// read leaves the file alone.
TEST_F(ReportsTest, ReplyFileAfterNoDataAndAfterRefusal) {
    writeFile("x2.bin", "old");
    // The third byte is the report number, so the scripted answer is tied to this request and not
    // to the other "70" reports. The answer is a success without data.
    simulator->script(std::string("70\x02", 3), Answer::ok());
    EXPECT_EQ(exec("get_report;2;"), "0;");
    EXPECT_FALSE(std::filesystem::exists("x2.bin"));

    writeFile("x2.bin", "old");
    simulator->script(std::string("70\x02", 3), Answer::nak(14));
    EXPECT_EQ(exec("get_report;2;"), "14;");
    EXPECT_EQ(readFile("x2.bin"), "old");
}

// An answer with data meets a SaveFileName that still points to an existing file, as after an
// earlier get_report. The data must be dropped, not written over that file.
TEST_F(ReportsTest, ReportCommandsKeepNoReplyData) {
    writeFile("x1.bin", "old");
    link->SaveFileName = "x1.bin";
    simulator->script("OC", Answer::ok(sim::Bytes(10, 1)));
    EXPECT_EQ(exec("Execute_X_report;1;"), "0;");
    EXPECT_EQ(readFile("x1.bin"), "old");
}

// The images follow the receipts of the shift, and each counter starts again when cleared.
TEST_F(ReportsTest, ImagesFollowSalesAndClearing) {
    // Two Bread at 12.50 and one Salt at 1.00 make 26.00; 30.00 is paid and 4.00 goes back. The
    // totals checked below come from these figures.
    for (const char* line :
         {"add_plu;101;0;1;12.50;0;Bread;100;", "add_plu;202;0;3;1.00;0;Salt;10;",
          "Cashier_registration;2;0;", "open_receipt;0;", "Sale_PLU;0;2;101;", "Sale_PLU;0;1;202;",
          "pay;0;30.00;"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(exec(line).starts_with("0;")) << exec("get_last_error;");
    }
    ASSERT_EQ(exec("get_report;3;7;1;999999;"), "0;");
    std::string x3 = readFile("x3.bin");
    // One flags byte and then a record for each goods sold. With flags 7 a record takes 124 bytes,
    // so the second starts at 125; with flags 0, used further down, it takes 64.
    ASSERT_EQ(x3.size(), 1u + 2 * 124);
    EXPECT_EQ(x3[0], '\x07');
    EXPECT_EQ(le(x3, 1, 4), 101);
    EXPECT_EQ(le(x3, 5, 4), 1250);
    EXPECT_EQ(x3.substr(9, 5), "Bread");
    // Quantities are in thousandths, so two pieces read 2000; the turnover is in hundredths, 25.00
    // as 2500.
    EXPECT_EQ(le(x3, 1 + 68, 4), 2000);  // sold quantity
    EXPECT_EQ(le(x3, 1 + 88, 8), 2500);  // sales turnover
    EXPECT_EQ(le(x3, 125, 4), 202);

    ASSERT_EQ(exec("get_report;4;"), "0;");
    const std::string x5 = readFile("x5.bin");
    // 30.00 taken less 4.00 of change.
    EXPECT_EQ(le(x5, 264, 8), 2600);  // cashier 2: cash taken, change given back
    EXPECT_EQ(le(x5, 264 + 256, 4), 1);
    EXPECT_EQ(le(x5, 0, 8), 0);

    ASSERT_EQ(exec("get_report;5;"), "0;");
    const std::string x6 = readFile("x6.bin");
    int64_t turnover = 0, receipts = 0;
    // The sale falls into the hour in which the test happens to run, so all 24 records are added
    // up. A record has 12 bytes, 8 of turnover and 4 of receipt count.
    for (size_t h = 0; h < 24; ++h) {
        turnover += le(x6, h * 12, 8);
        receipts += le(x6, h * 12 + 8, 4);
    }
    EXPECT_EQ(turnover, 2600);
    EXPECT_EQ(receipts, 1);

    // Clearing goods 101 leaves 202.
    ASSERT_EQ(exec("clear_report;x3;101;101;"), "0;");
    ASSERT_EQ(exec("get_report;3;0;1;999999;"), "0;");
    x3 = readFile("x3.bin");
    ASSERT_EQ(x3.size(), 1u + 64);
    EXPECT_EQ(le(x3, 1, 4), 202);

    ASSERT_EQ(exec("get_report;2;"), "0;");
    // The turnover of 25.00 from goods 101 is still here although that goods was cleared above:
    // the two reports keep separate counters.
    EXPECT_EQ(le(readFile("x2.bin"), 0, 8), 2500);
    ASSERT_EQ(exec("clear_report;x2;"), "0;");
    ASSERT_EQ(exec("get_report;2;"), "0;");
    EXPECT_EQ(readFile("x2.bin"), std::string(1536, '\0'));

    // The z form of a report clears its counters as well, which the all-zero image afterwards
    // shows.
    ASSERT_EQ(exec("Execute_report;z5;1;"), "0;");
    ASSERT_EQ(exec("get_report;4;"), "0;");
    EXPECT_EQ(readFile("x5.bin"), std::string(2112, '\0'));

    // X1 keeps the shift's totals until the daily report.
    ASSERT_EQ(exec("get_report;0;"), "0;");
    // The 26.00 has outlived the clearing of the goods, x2 and x5 counters; the daily report below
    // is what sets it to zero.
    EXPECT_EQ(le(readFile("x1.bin"), 91, 8), 2600);
    ASSERT_EQ(exec("Execute_Z_report;1;"), "0;");
    ASSERT_EQ(exec("get_report;0;"), "0;");
    EXPECT_EQ(le(readFile("x1.bin"), 91, 8), 0);
}

// Printing and clearing are refused with 14 while a receipt is open, but reading report 0 changes
// nothing and is still allowed.
TEST_F(ReportsTest, ReportsWaitForAnOpenReceipt) {
    ASSERT_EQ(exec("open_receipt;0;"), "0;");
    EXPECT_EQ(exec("Execute_X_report;0;"), "14;");
    EXPECT_EQ(exec("clear_report;all;"), "14;");
    EXPECT_EQ(exec("get_report;0;"), "0;");
}
