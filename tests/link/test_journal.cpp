// Journal and control-tape commands against the simulated register.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "families.h"
#include "reg_journal.h"
#include "report_fixture.h"
#include "sim_register.h"

using sim::Answer;
using sim::Bytes;
using sim::JournalEntry;
using testing_support::readFile;
using testing_support::WorkDirTest;
using testing_support::writeFile;

namespace {

// A receipt of one sale (receipt 5), then a report outside any receipt.
class JournalTest : public WorkDirTest {
  protected:
    // Fills the journal with four records: opening, sale and closing, all marked as inside receipt
    // 5, and a report marked as outside. The flag and range cases below rely on this order and
    // these marks.
    void SetUp() override {
        WorkDirTest::SetUp();
        auto& reg = simulator->reg();
        sim::journalAppend(reg, {0xFA, 0, 5, true, {5, 0}});
        // The sale is 16 fixed bytes, 8 of barcode and 12 of name. Each part has its own filling,
        // so a wrongly included or dropped part shows up in the file.
        Bytes sale(16, 0x11);
        sale.insert(sale.end(), 8, 0x22);  // barcode
        sale.insert(sale.end(), {'B', 'r', 'e', 'a', 'd', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        sim::journalAppend(reg, {0xF0, 0, 5, true, sale});
        sim::journalAppend(reg, {0xF8, 0, 5, true, Bytes(18, 0x33)});
        sim::journalAppend(reg, {0xF5, 0, 5, false, Bytes(10, 0x44)});
    }

    static std::string rec(uint8_t kind, size_t n, char fill) {
        return std::string{'\0', static_cast<char>(kind)} + std::string(n, fill);
    }
    static std::string open() { return std::string{'\0', '\xFA', 5, 0}; }
    // The barcode and name are optional because the request flags decide whether the file gets
    // them.
    static std::string sale(bool barcode, bool name) {
        std::string s = rec(0xF0, 16, '\x11');
        if (barcode) s += std::string(8, '\x22');
        if (name) s += "Bread       ";
        return s;
    }
    static std::string closed() { return rec(0xF8, 18, '\x33'); }
    static std::string report() { return rec(0xF5, 10, '\x44'); }
};

struct Request {
    const char* line;
    const char* payload;  // as shown()
    const char* file;
    int from, to;
};

// After "58" come the flags byte and the two range ends, 4 bytes each with the low byte first, so
// -1 is four ff. Flags 97 are 0x61, a printable byte, and are therefore shown as "a". A lone
// parameter is the file name.
const Request kRequests[] = {
    // The whole journal by default: flags 1 with the range 0 to 0.
    {"get_ej;", "58<01><00><00><00><00><00><00><00><00>", "ej.bin", 0, 0},
    {"get_ej;;", "58<01><00><00><00><00><00><00><00><00>", "ej.bin", 0, 0},
    {"get_ej;mine.bin;", "58<01><00><00><00><00><00><00><00><00>", "mine.bin", 0, 0},
    {"get_ej;97;5;9;;", "58a<05><00><00><00><09><00><00><00>", "ej.bin", 5, 9},
    {"get_ej;226;-1;2;r.bin;", "58<e2><ff><ff><ff><ff><02><00><00><00>", "r.bin", -1, 2},
};

}  // namespace

TEST_F(JournalTest, RequestsCarryFlagsRangeAndFile) {
    for (const auto& c : kRequests) {
        SCOPED_TRACE(c.line);
        exec(c.line);
        EXPECT_EQ(link->LastErr, 0);
        EXPECT_EQ(sent().back(), c.payload);
        EXPECT_EQ(link->SaveFileName, c.file);
        EXPECT_EQ(link->EjFrom, c.from);
        EXPECT_EQ(link->EjTo, c.to);
    }
}

TEST_F(JournalTest, TheFileHoldsTheFlagsByteAndTheChosenRecords) {
    struct Case {
        const char* line;
        std::string file;
    };
    // Flag 0x40 adds the name and 0x20 the barcode, so 96 gives both. 1 takes the range as receipt
    // numbers, 2 as record numbers, and 128 leaves out records outside receipts. A range of 0 to 0
    // selects everything.
    const Case cases[] = {
        {"get_ej;", "\x01" + open() + sale(false, false) + closed() + report()},
        {"get_ej;96;0;0;;", "\x60" + open() + sale(true, true) + closed() + report()},
        {"get_ej;64;0;0;;", "\x40" + open() + sale(false, true) + closed() + report()},
        // Record numbers 2 and 3.
        {"get_ej;2;2;3;;", "\x02" + sale(false, false) + closed()},
        // Receipts only: receipt 5 without the report.
        {"get_ej;129;5;5;;", "\x81" + open() + sale(false, false) + closed()},
        {"get_ej;128;0;0;;", "\x80" + open() + sale(false, false) + closed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(exec(c.line), "0;");
        EXPECT_EQ(testing_support::shown(readFile("ej.bin")), testing_support::shown(c.file));
    }
}

// Flag 1 selects receipts 7 to 9 while the journal has only receipt 5. The old file must go, or it
// would pass for the answer.
TEST_F(JournalTest, NoMatchingRecordsLeaveNoFile) {
    writeFile("ej.bin", "old journal");
    EXPECT_EQ(exec("get_ej;1;7;9;;"), "0;");
    EXPECT_FALSE(std::filesystem::exists("ej.bin"));
}

// The command line brings the name as 1251 bytes, and the file must appear under the converted
// name, not under those raw bytes.
TEST_F(JournalTest, FileNameInCodePage1251) {
    EXPECT_EQ(exec("get_ej;\xE6\xF3\xF0\xED\xE0\xEB.bin;"), "0;");
    EXPECT_TRUE(std::filesystem::exists("журнал.bin"));
}

TEST_F(JournalTest, BadParametersSendNothing) {
    // get_ej takes none, one or four parameters and answers other counts with 302, where the
    // get_KSEF commands give 303. 3000000000 does not fit a signed 32-bit number, nor 70000 the
    // two bytes that get_KSEF sends.
    const testing_support::Refusal cases[] = {
        {"get_ej;1;2;", "302;", nullptr},
        {"get_ej;1;2;3;", "302;", nullptr},
        {"get_ej;1;2;3;4;5;", "302;", nullptr},
        {"get_ej;256;0;0;;", "302;", "Wrong  parameters 256"},
        {"get_ej;1;a;0;;", "302;", "Wrong  parameters a"},
        {"get_ej;1;0;3000000000;;", "302;", "Wrong  parameters 3000000000"},
        {"get_KSEF;70000;0;0;", "302;", "Wrong  parameters 70000"},
        {"get_KSEF;0;x;0;", "302;", "Wrong  parameters x"},
        {"get_KSEF;0;0;", "303;", "Incorrect Number of parameters "},
        {"get_KSEF_status;1;", "303;", "Incorrect Number of parameters "},
    };
    expectRefusedBeforeSending(cases);
}

TEST_F(JournalTest, ControlTapeGoesToKsefXml) {
    EXPECT_EQ(exec("get_KSEF;-1;0;0;"), "0;");
    // The first number takes two bytes, so -1 is ff ff; the other two take four bytes each.
    EXPECT_EQ(sent().back(), "62<ff><ff><00><00><00><00><00><00><00><00>");
    const std::string xml = readFile("KSEF.xml");
    EXPECT_TRUE(xml.starts_with("<?xml")) << xml;
}

namespace {

Bytes tapeStatus() {
    Bytes b(80, 0);
    b[0] = 7;
    // Four ff bytes must be read as a signed number, -1.
    std::fill(b.begin() + 16, b.begin() + 20, 0xFF);
    // The date fits ((year - 2000) * 12 + month - 1) * 31 + day - 1: (24 * 12 + 2) * 31 + 14 =
    // 9004. A zero therefore reads as 01.01.2000, as the untouched fields do.
    b[44] = 9004 & 0xFF;  // 15.03.2024
    b[45] = 9004 >> 8;
    // Time is counted in steps of two seconds: 01:01:00 is 3660 seconds, or 1830.
    b[46] = 1830 & 0xFF;  // 01:01:00
    b[47] = 1830 >> 8;
    // Too big for 32 bits, so a reader that takes only four of the eight bytes fails the test.
    const uint64_t big = 123456789012ULL;
    for (int i = 0; i < 8; ++i) b[72 + i] = static_cast<uint8_t>(big >> (8 * i));
    return b;
}

}  // namespace

TEST_F(JournalTest, TapeStatusFields) {
    simulator->script("63", Answer::ok(tapeStatus()));
    EXPECT_EQ(exec("get_KSEF_status;"),
              "0;7;01.01.2000;00:00:00;0;01.01.2000;00:00:00;-1;0;0;0;0;0;0;15.03.2024;01:01:00;"
              "0;01.01.2000;00:00:00;0;01.01.2000;00:00:00;0;01.01.2000;00:00:00;123456789012;");
}

TEST_F(JournalTest, TapeStatusUsesThePcSeparators) {
    link->DateSep = '/';
    link->TimeSep = '-';
    simulator->script("63", Answer::ok(tapeStatus()));
    const std::string r = exec("get_KSEF_status;");
    EXPECT_NE(r.find(";15/03/2024;01-01-00;"), std::string::npos) << r;
    // No dot or colon may remain anywhere, which also covers the dates and times that are zero.
    EXPECT_EQ(r.find('.'), std::string::npos) << r;
    EXPECT_EQ(r.find(':'), std::string::npos) << r;
}

// Lengths 79, 81 and 0 are refused by the link itself with 304, while a refusal by the register
// passes its own code, 5, through.
TEST_F(JournalTest, TapeStatusOfAnotherLengthGives304) {
    Bytes shorter = tapeStatus();
    shorter.pop_back();
    Bytes longer = tapeStatus();
    longer.push_back(0);
    for (const auto& a : {Answer::ok(shorter), Answer::ok(longer), Answer::ok()}) {
        simulator->script("63", a);
        EXPECT_EQ(exec("get_KSEF_status;"), "304;");
    }
    simulator->script("63", Answer::nak(5));
    EXPECT_EQ(exec("get_KSEF_status;"), "5;");
}

TEST_F(JournalTest, TapeStatusOfTheRegister) {
    const std::string r = exec("get_KSEF_status;");
    EXPECT_TRUE(r.starts_with("0;")) << r;
    // The result code and 25 fields, each ended by a semicolon, as in the full reply of
    // TapeStatusFields.
    EXPECT_EQ(std::count(r.begin(), r.end(), ';'), 26);
}

TEST_F(JournalTest, JournalSurvivesTheStateFile) {
    sim::Register copy;
    sim::registerFamilies(copy);
    copy.loadText(simulator->reg().saveText());
    // 0x60 needs the stored barcode and name, and 0x81 the receipt number and the mark of being
    // inside a receipt, so the three images together show that these were all restored.
    for (uint8_t flags : {0x00, 0x60, 0x81}) {
        EXPECT_EQ(sim::journalImage(copy, flags, 0, 0),
                  sim::journalImage(simulator->reg(), flags, 0, 0));
    }
}
