// The journal dialog's results, the "58" request built from them, and the request sent on the
// bulk path to the simulated register with its answer rendered.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ej_request.h"
#include "journal_render.h"
#include "reg_journal.h"
#include "report_fixture.h"
#include "sim_register.h"
#include "switches_left.h"

using reports::EjChoice;
using reports::EjFlags;
using reports::EjRange;
using testing_support::shown;

namespace {

// The flags byte is a sum: 1 for a receipts range, 2 for a records range, 0 for the whole journal,
// plus 0x20 for barcodes, 0x40 for names and 0x80 for receipts only. So records with all three
// boxes give 2 + 0x20 + 0x40 + 0x80 = 0xE2, the 226 below.
TEST(EjFlagsDialog, ResultsOfTheChoices) {
    struct Case {
        const char* name;
        EjChoice choice;
        int flags;
        bool whole;
        const char* from;
        const char* to;
    };
    // EjChoice is filled by position: range, barcodes, names, receipts only, from, to. The three
    // booleans can be swapped without a compile error, and only the expected flags would show it.
    const Case cases[] = {
        {"unchanged", {}, 0, true, "0", "0"},
        {"records with all three boxes",
         {EjRange::Records, true, true, true, 0, 0},
         226,
         false,
         "0",
         "0"},
        {"receipts with names and barcodes",
         {EjRange::Receipts, true, true, false, 5, 9},
         97,
         false,
         "5",
         "9"},
        {"receipts only, by receipts",
         {EjRange::Receipts, false, false, true, 5, 9},
         0x81,
         false,
         "5",
         "9"},
        // The whole journal ignores the numbers, so their order does not matter.
        {"whole journal with names",
         {EjRange::Whole, false, true, false, 9, 5},
         0x40,
         true,
         "9",
         "5"},
        {"a range of one", {EjRange::Records, false, false, false, 7, 7}, 2, false, "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EjFlags r;
        ASSERT_TRUE(reports::EjFlagsAccept(c.choice, r));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.whole, c.whole);
        // The mode travels as decimal text, so 0x81 becomes "129", the form EjRequestFromTexts
        // reads back.
        EXPECT_EQ(r.rangeMode, std::to_string(c.flags));
        EXPECT_EQ(r.rangeFrom, c.from);
        EXPECT_EQ(r.rangeTo, c.to);
    }
}

// A refused choice must leave the earlier accepted result untouched, its ok mark included.
// Cancelling clears ok but keeps the range texts and the mode.
TEST(EjFlagsDialog, StartAfterEndIsRefusedAndExitKeepsTheResults) {
    EjFlags r;
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Receipts, false, false, false, 5, 9}, r));
    const EjFlags before = r;
    EXPECT_FALSE(reports::EjFlagsAccept({EjRange::Receipts, false, false, false, 9, 5}, r));
    // Records 1 to 0 is the smallest reversed range; equal ends are accepted, as the range of one
    // above shows.
    EXPECT_FALSE(reports::EjFlagsAccept({EjRange::Records, true, true, true, 1, 0}, r));
    EXPECT_EQ(r.rangeFrom, before.rangeFrom);
    EXPECT_EQ(r.rangeMode, before.rangeMode);
    EXPECT_TRUE(r.ok);
    reports::EjFlagsCancel(r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rangeFrom, "5");
    EXPECT_EQ(r.rangeTo, "9");
    EXPECT_EQ(r.rangeMode, "1");
}

// A whole-journal request carries the flags byte alone. A range adds its start and end as four
// bytes each, lowest byte first, so 5 goes out as 05 00 00 00.
TEST(EjRequest, PacketsForTheWholeJournalAndForRanges) {
    EjFlags r;
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Whole, false, true, false, 0, 0}, r));
    EXPECT_EQ(shown(reports::EjRequestPayload(r)), "58@");  // 58 then the byte 40h
    // The body is the payload without its leading "58"; the fetch tests hand this part to
    // FetchJournal.
    EXPECT_EQ(reports::EjRequestBody(r), std::string(1, '\x40'));

    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Receipts, false, false, false, 5, 9}, r));
    EXPECT_EQ(shown(reports::EjRequestPayload(r)), "58<01><05><00><00><00><09><00><00><00>");

    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Receipts, false, false, true, 5, 9}, r));
    EXPECT_EQ(shown(reports::EjRequestPayload(r)), "58<81><05><00><00><00><09><00><00><00>");

    // 2147483647 is the largest signed 32-bit value, 7FFFFFFF in hex, so its last byte on the wire
    // is 7f.
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Records, true, true, true, 0, 2147483647}, r));
    EXPECT_EQ(shown(reports::EjRequestPayload(r)), "58<e2><00><00><00><00><ff><ff><ff><7f>");
}

// The mode is parsed even for the whole journal, so "get" fails there, while the range texts "x"
// and "y" pass unread. An unreadable text gives 302 and is returned in bad; a reversed range also
// gives 302 but leaves bad empty, since both numbers parse. 2147483648 counts as unreadable
// because it is one past the signed 32-bit range, whereas -1 is taken and sent as four ff bytes.
TEST(EjRequest, FromTheDialogTexts) {
    struct Case {
        const char* mode;
        bool whole;
        const char* from;
        const char* to;
        int code;
        const char* body;  // as shown()
        const char* bad;
    };
    const Case cases[] = {
        {"64", true, "x", "y", 0, "@", ""},  // the range texts are not read for the whole journal
        {"129", false, "5", "9", 0, "<81><05><00><00><00><09><00><00><00>", ""},
        {"1", false, "-1", "-1", 0, "<01><ff><ff><ff><ff><ff><ff><ff><ff>", ""},
        {"get", true, "0", "0", 302, "", "get"},
        {"1", false, "5", "nine", 302, "", "nine"},
        {"1", false, "2147483648", "1", 302, "", "2147483648"},
        {"1", false, "9", "5", 302, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.from + " " + c.to);
        // Both outputs start with a value no case expects, so a call that fails to clear one of
        // them is caught.
        std::string body = "stale";
        std::string bad = "stale";
        EXPECT_EQ(reports::EjRequestFromTexts(c.mode, c.whole, c.from, c.to, body, &bad), c.code);
        EXPECT_EQ(shown(body), c.body);
        EXPECT_EQ(bad, c.bad);
    }
}

// A receipt (open, one named sale with barcode, close) and a report outside it.
class EjTransferTest : public testing_support::WorkDirTest {
  protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        auto& reg = simulator->reg();
        sim::journalAppend(reg, {0xFA, 0, 5, true, {5, 0}});
        // Little-endian fields, as the rendered line shows them: 01 00 is 1, DC 05 00 00 is 1500
        // shown as 1.500, 01 02 03 is 197121, and E2 04 00 00 is 1250 shown as 12.50.
        sim::Bytes sale = {1, 0, 0xDC, 0x05, 0, 0, 2, 0x01, 0x02, 0x03, 0x04, 0xE2, 0x04, 0, 0, 3};
        for (int i = 0; i < 8; ++i) sale.push_back(i == 0 ? 7 : 0);  // barcode 7
        // The name is padded with spaces to twelve characters; rendering drops the padding and
        // gives "Bread".
        for (char c : std::string("Bread       ")) sale.push_back(static_cast<uint8_t>(c));
        sim::journalAppend(reg, {0xF0, 0, 5, true, sale});
        sim::journalAppend(reg, {0xF5, 0, 0, false, sim::Bytes(10, 0)});
    }

    // Sends the request on the bulk path into "ej.bin" and renders the file.
    std::vector<std::string> fetch(const EjFlags& r) {
        // The checks here are EXPECT rather than ASSERT because a fatal assertion returns without
        // a value, which does not compile in a function returning a vector.
        const ecr::BulkResult result = reports::FetchJournal(*link, reports::EjRequestBody(r), {});
        EXPECT_EQ(result.code, 0);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(reports::LoadFileBytes(reports::kEjFileName, bytes));
        // The file and the returned data must hold the same bytes, so rendering the file also
        // covers the data in the result.
        EXPECT_EQ(bytes, result.data);
        reports::JournalLines lines;
        EXPECT_EQ(reports::RenderJournal(bytes, {}, lines).end, reports::JournalEnd::Complete);
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
        return out;
    }
};

TEST_F(EjTransferTest, TheRegistersAnswerRendersWhole) {
    EjFlags r;
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Whole, true, true, false, 0, 0}, r));
    EXPECT_EQ(fetch(r), (std::vector<std::string>{"60; Flags(Hex)", "FA;0;5;",
                                                  "F0;0;1;1.500;2;197121;4;12.50;3;7;Bread;",
                                                  "F5;0;0;0; 01.01.2000;00:00:00;0;"}));
    // With neither names nor barcodes asked for, the sale line ends after its 3, and the F5 record
    // outside the receipt is left out.
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Receipts, false, false, true, 5, 5}, r));
    EXPECT_EQ(fetch(r), (std::vector<std::string>{"81; Flags(Hex)", "FA;0;5;",
                                                  "F0;0;1;1.500;2;197121;4;12.50;3;"}));
    // The first request shows as a backquote because its flags, 0x20 + 0x40 = 0x60, are that
    // printable character.
    EXPECT_EQ(sent(), (std::vector<std::string>{"58`", "58<81><05><00><00><00><05><00><00><00>"}));
}

}  // namespace

namespace {

// The journal request writes "ej.bin" and keeps its answer whatever the command before left in
// the link's switches (a status read drops its data, a report names another file).
TEST_F(EjTransferTest, TheJournalKeepsItsFileAndDataAfterAnyCommand) {
    const auto befores = testing_support::switchesLeftBy(
        [this](const std::string& line) { exec(line); }, *link);
    EjFlags r;
    ASSERT_TRUE(reports::EjFlagsAccept({EjRange::Whole, true, true, false, 0, 0}, r));
    std::vector<uint8_t> first;
    for (const testing_support::SwitchesLeft& b : befores) {
        SCOPED_TRACE(b.what);
        // The file goes before each round, so one left by the previous round cannot stand in for a
        // file this request failed to write.
        std::filesystem::remove(reports::kEjFileName);
        b.run();
        std::vector<size_t> seen;
        const ecr::BulkResult out = reports::FetchJournal(
            *link, reports::EjRequestBody(r),
            [&](size_t bytes, const std::string&) { seen.push_back(bytes); },
            std::chrono::milliseconds(0));
        EXPECT_EQ(out.code, 0);
        EXPECT_GT(out.received, 0u);
        EXPECT_EQ(out.data.size(), out.received);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(reports::LoadFileBytes(reports::kEjFileName, bytes));
        EXPECT_EQ(bytes, out.data);
        // The first round's bytes become the reference: the journal does not change between
        // rounds, so each later answer must match them whatever command ran before.
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first);
        // This has to be fatal, since calling back() on an empty vector is undefined. The last
        // progress count must equal the total received.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), out.received);
        // The journal's bytes belong in the result and the file; none may stay behind in the
        // link's own receive data.
        EXPECT_TRUE(link->RcvData.empty());
    }
}

}  // namespace
