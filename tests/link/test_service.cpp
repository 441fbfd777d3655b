// Device status and service commands against the simulated register.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "codecs.h"
#include "cp1251.h"
#include "reg_identity.h"
#include "reg_status.h"
#include "sim_fixture.h"
#include "work_dir.h"

namespace {

using testing_support::SimLinkTest;
using testing_support::WorkDir;

// A status record: flags A and B, then the fields of the fixed layout.
sim::Bytes status(uint8_t a, uint8_t b, uint16_t date, uint16_t time, size_t size = 29) {
    // Nearly every number put in is the offset of its field: 12 sits at bytes 12-15 and 25 at
    // 25-28, while -6 at 6-9 also proves the sign. A field read from the wrong place therefore
    // shows up as a wrong number. The widths 2+2+2+4+2+4+4+2+2+1+4 make the default 29 bytes.
    sim::Bytes s{a, b};
    sim::appendU16(s, date);
    sim::appendU16(s, time);
    sim::appendI32(s, -6);  // 6-9
    sim::appendU16(s, 10);  // shift number
    sim::appendI32(s, 12);  // last receipt
    sim::appendI32(s, 16);  // last of the previous shift
    sim::appendU16(s, 20);
    sim::appendU16(s, 22);
    s.push_back(24);
    sim::appendI32(s, 25);
    // A smaller size cuts the tail off and a larger one appends bytes of value 7, so an extra byte
    // that matters must be set by the caller.
    s.resize(size, 7);
    return s;
}

class Service : public SimLinkTest {
  protected:
    WorkDir dir;
};

TEST_F(Service, StatusRecordDecoding) {
    // The packed date is day-1 + 31*(month-1) + 372*(year-2000), here 4 + 62 + 8928 = 8994. Time
    // counts steps of two seconds, so 100 reads as 00:03:20.
    const uint16_t date = 4 + 31 * 2 + 372 * 24;  // 05.03.2024
    struct Case {
        const char* what;
        int model;
        sim::Bytes answer;
        std::string reply;
    };
    const std::string tail = "-6;10;12;16;20;22;24;25;";
    // In flag A the low four bits are the cashier on model 1, 0x80 is the open shift, and 0x20 and
    // 0x40 give the receipt state: 0xA3 is cashier 3, shift 1, receipt 1. Adding 0x10 to 0x20
    // makes a return (3), 0x40 alone gives payment (2), both bits give an empty field, and without
    // 0x80 the state is 0. Six bits of flag B follow as 0 or 1, so 0xCF gives six ones. A date or
    // time of 0xFFFF falls back to 01.01.2000 or 00:00:00.
    const Case cases[] = {
        {"cashier 3, shift open, receipt open", 1, status(0xA3, 0x00, date, 100),
         "0;3;1;1;0;0;0;0;0;0;05.03.2024;00:03:20;" + tail},
        {"no shift: no receipt state", 1, status(0x23, 0xCF, date, 100),
         "0;3;0;0;1;1;1;1;1;1;05.03.2024;00:03:20;" + tail},
        {"return receipt", 1, status(0xB0, 0, 0xFFFF, 0xFFFF),
         "0;0;1;3;0;0;0;0;0;0;01.01.2000;00:00:00;" + tail},
        {"payment", 1, status(0xD0, 0, date, 0xFFFF),
         "0;0;1;2;0;0;0;0;0;0;05.03.2024;00:00:00;" + tail},
        {"both bits: no text", 1, status(0xF0, 0, date, 0),
         "0;0;1;;0;0;0;0;0;0;05.03.2024;00:00:00;" + tail},
        {"closed", 1, status(0x80, 0, date, 0), "0;0;1;0;0;0;0;0;0;0;05.03.2024;00:00:00;" + tail},
        {"model 2: cashier at 29, blocking bits", 2,
         [&] {
             // On model 2 the cashier comes from byte 29, and the low bits of flag A become two
             // extra fields at the end: 0x82 has bit 0 clear and bit 1 set, hence "0;1;".
             auto s = status(0x82, 0, date, 0, 30);
             s[29] = 5;
             return s;
         }(),
         "0;5;1;0;0;0;0;0;0;0;05.03.2024;00:00:00;" + tail + "0;1;"},
        {"model 2 with 29 bytes: no cashier", 2, status(0x81, 0, date, 0),
         "0;0;1;0;0;0;0;0;0;0;05.03.2024;00:00:00;" + tail + "1;0;"},
    };
    for (const auto& c : cases) {
        link->ModelIdx = static_cast<uint8_t>(c.model);
        simulator->script("GS", sim::Answer::ok(c.answer));
        EXPECT_EQ(exec("get_status;"), c.reply) << c.what;
        // The status bytes are used up by the decoding and do not stay in RcvData, unlike those of
        // read_table.
        EXPECT_TRUE(link->RcvData.empty());
        EXPECT_EQ(link->GdsSelMode, 31);
    }
}

TEST_F(Service, DatesAndTimesUseThePcSeparators) {
    link->DateSep = '/';
    link->TimeSep = '-';
    const uint16_t date = 4 + 31 * 2 + 372 * 24;  // 05.03.2024
    simulator->script("GS", sim::Answer::ok(status(0x80, 0, date, 100)));
    EXPECT_EQ(exec("get_status;"),
              "0;0;1;0;0;0;0;0;0;0;05/03/2024;00-03-20;-6;10;12;16;20;22;24;25;");
    // The serial number reply carries a date too and follows the same DateSep.
    EXPECT_EQ(exec("get_serial_num;"), "0;1;17/03/2023;KV0735000117;");
}

TEST_F(Service, ShortStatusIs304WithTheTableText) {
    // One byte less than the layout needs, which cuts into the last number at 25-28.
    simulator->script("GS", sim::Answer::ok(status(0x80, 0, 0, 0, 28)));
    EXPECT_EQ(exec("get_status;"), "304;");
    EXPECT_EQ(ecr::Cp1251ToUtf8(link->LastMsg), "Ошибка в данных");
    // The receipt number at bytes 12-15 is present even in 28 bytes, yet the command refuses the
    // record: the length is checked as a whole before a single field is taken.
    EXPECT_EQ(exec("get_last_receipt_number;"), "304;");
    simulator->script("GS", sim::Answer::ok(status(0x80, 0, 0, 0, 29)));
    EXPECT_EQ(exec("get_last_receipt_number;"), "0;12;");
}

TEST_F(Service, StatusFollowsTheRegister) {
    // The model has to be set on both sides, because the link picks the status layout by ModelIdx
    // while the simulator builds its answer from its own model.
    link->ModelIdx = 1;
    sim::setModel(simulator->reg(), 1);
    EXPECT_EQ(exec("get_status;").substr(0, 8), "0;0;0;0;");
    exec("add_plu;5;0;1;1;0;n;0;");
    exec("Cashier_registration;4;0;");
    exec("open_receipt;0;");
    exec("Sale_PLU;0;1;5;");
    EXPECT_EQ(exec("get_status;").substr(0, 8), "0;4;1;1;");
    exec("pay;0;1;");
    const std::string s = exec("get_status;");
    // Sixteen characters are eight one-digit fields: the result code, cashier 4, shift open, no
    // receipt, then the first four bits of flag B.
    EXPECT_EQ(s.substr(0, 16), "0;4;1;0;1;1;1;1;");  // closed; the reports hold data
    ecr::TStringDynArray f;
    ecr::SplitStr(";", s, f);
    // Code, cashier, shift and receipt state, six flag B bits, date and time, and eight numbers
    // make 20 fields, so f[12] is the first of the numbers and f[14] the last receipt.
    ASSERT_EQ(f.size(), 20u);
    EXPECT_EQ(f[12], "1");  // goods in the base
    EXPECT_EQ(f[14], "1");  // last receipt
    EXPECT_EQ(exec("get_last_receipt_number;"), "0;1;");
}

TEST_F(Service, DevIdBlocks) {
    // A block number out of range or empty is a wrong value (302), a missing one is a wrong count
    // (303). Both are found before a frame goes out.
    EXPECT_EQ(exec("get_dev_id;4;"), "302;");
    EXPECT_EQ(exec("get_dev_id;;"), "302;");
    EXPECT_EQ(exec("get_dev_id;"), "303;");
    EXPECT_TRUE(simulator->frames().empty());
    EXPECT_EQ(exec("get_dev_id;0;"), "0;0;");
    EXPECT_EQ(exec("get_dev_id;1;"), "0;1;KV0735000117;");
    EXPECT_EQ(exec("get_dev_id;2;"), "0;2;735 2 12 5120 ;");
    EXPECT_EQ(exec("get_dev_id;3;"), "0;3;KV0735000117;735 2 12 5120 ;");
    // An answer of the wrong length is the register's fault: 304.
    simulator->script("ID", sim::Answer::ok(sim::Bytes(16, 0x41)));
    EXPECT_EQ(exec("get_dev_id;1;"), "304;");
    // Block 0 shows no data in its reply, but its answer still has a length to meet, so an empty
    // one is refused as well.
    simulator->script("ID", sim::Answer::ok());
    EXPECT_EQ(exec("get_dev_id;0;"), "304;");
}

TEST_F(Service, SerialVersionAndMonitor) {
    EXPECT_EQ(exec("get_serial_num;"), "0;1;17.03.2023;KV0735000117;");
    // The request is the two-character command followed by two binary numbers, 0 and 1.
    EXPECT_EQ(payloads()[0], "04" + ecr::IntToBin(0) + ecr::IntToBin(1));
    EXPECT_EQ(exec("get_soft_version;"), "0;KOVA-R 735QX FW 3.12 07.03.2023 ");
    EXPECT_EQ(exec("get_sys_monitor;"), "0;1;0;2;1;0;");
    EXPECT_EQ(link->GmResult, "1");
    simulator->script("04", sim::Answer::ok(sim::Bytes(23, 0x30)));
    EXPECT_EQ(exec("get_serial_num;"), "304;");
    simulator->script("GM", sim::Answer::ok(sim::Bytes(3, 0)));
    // On failure the reply carries -1 after the code, and GmResult is overwritten too, so the "1"
    // of the earlier success cannot be mistaken for a current value.
    EXPECT_EQ(exec("get_sys_monitor;"), "304;-1;");
    EXPECT_EQ(link->GmResult, "-1");
    simulator->script("GM", sim::Answer::nak(8));
    EXPECT_EQ(exec("get_sys_monitor;"), "8;-1;");
    simulator->script("V0", sim::Answer::ok());
    EXPECT_EQ(exec("get_soft_version;"), "304;");
}

TEST_F(Service, SimpleOrdersAndTheirPayloads) {
    struct Case {
        const char* line;
        std::string payload;
    };
    // Payloads with a zero byte need the explicit length, or the string would end at that byte.
    // The indicator text is preceded by its length and cut to ten characters; its literal is split
    // after \x0A because the hex escape would otherwise swallow the digits that follow.
    const Case cases[] = {
        {"Cancel_Command;", "BC"},
        {"restart;", "RS"},
        {"paper_cut;", "PT"},
        {"paper_feed;3;", std::string("LF\x03", 3)},
        {"indicate;", "CI"},
        {"indicate;;", std::string("CI\x01\x00", 4)},
        {"indicate;0123456789ABC;",
         "CI\x0A"
         "0123456789"},
        {"reset_ecr_error;7;", "OA\x07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exec(c.line).substr(0, 2), "0;") << c.line;
        EXPECT_EQ(payloads().back(), c.payload) << c.line;
    }
    EXPECT_EQ(exec("indicate;a;b;"), "303;");
    EXPECT_EQ(exec("paper_feed;256;"), "302;");
    // The first byte is the error number, the rest its text: outer spaces are trimmed and the
    // double space inside becomes one.
    simulator->script("OA", sim::Answer::ok(ecr::Bytes{5, ' ', 'P', 'a', 'p', 'e', 'r', ' ', ' ',
                                                       'o', 'u', 't', ' '}));
    EXPECT_EQ(exec("reset_ecr_error;5;"), "0;5;Paper out;");
    EXPECT_EQ(link->LastMsg, "Err5 Paper out");
}

TEST_F(Service, PrinterCharTable) {
    EXPECT_EQ(exec("printer_char_table;65;"), "0;");
    // After the command come the length of the text as two bytes, low byte first (5, 0), and then
    // the five characters "65: A".
    EXPECT_EQ(payloads()[0], std::string("O5\x05\x00", 4) + "65: A");
    EXPECT_EQ(exec("printer_char_table;31;"), "302;");
    EXPECT_EQ(exec("printer_char_table;x;"), "302;");
    EXPECT_EQ(exec("printer_char_table;1;2;"), "303;");
    EXPECT_EQ(payloads().size(), 1u);

    EXPECT_EQ(exec("printer_char_table;"), "0;");
    const auto p = payloads();
    ASSERT_EQ(p.size(), 3u);
    // Skips the two command characters and the two length bytes, leaving the printed text.
    const std::string first = p[1].substr(4);
    const std::string second = p[2].substr(4);
    // A new row starts at each code that leaves 15 when divided by 16. Codes 32-127 take 7 rows:
    // 7*5 for the labels, 96 characters and 6*2 for the line breaks give 143. Codes 128-255 take 9
    // rows: 45 + 128 + 16 = 189.
    ASSERT_EQ(first.size(), 143u);
    ASSERT_EQ(second.size(), 189u);
    EXPECT_EQ(static_cast<uint8_t>(p[1][2]), first.size());
    EXPECT_EQ(first.substr(0, 20), "032:  !\"#$%&'()*+,-.");
    EXPECT_EQ(first.substr(20, 8),
              "\x0A\x0D"
              "047: /");
    EXPECT_EQ(first.substr(first.size() - 8),
              "\x0A\x0D"
              "127: \x7F");
    EXPECT_EQ(second.substr(0, 5), "128: ");
    EXPECT_EQ(second.substr(second.size() - 8),
              "\x0A\x0D"
              "255: \xFF");

    // A refused first half is not followed by the second.
    simulator->setFault(sim::Fault::nak(97));
    EXPECT_EQ(exec("printer_char_table;"), "97;");
    // One frame for the single character, two for the full table and one for the refused half.
    EXPECT_EQ(payloads().size(), 4u);
}

TEST_F(Service, FlashDumpWritesTheFileAndReportsTheOutcome) {
    EXPECT_EQ(exec("get_flash;4096;256;"), "0;");
    EXPECT_EQ(payloads()[0], "02" + ecr::IntToBin(4096) + ecr::IntToBin(256));
    const std::string file = WorkDir::read("mem4096_256.bin");
    ASSERT_EQ(file.size(), 256u);
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(file[i]), sim::memoryByte(static_cast<uint32_t>(4096 + i)));
    EXPECT_EQ(link->LastMsg, "get_flash 4096 256");
    EXPECT_TRUE(link->PortReady);

    // A refused dump is not a success and leaves no file.
    EXPECT_EQ(exec("get_flash;0;" + std::to_string(sim::kMemorySize + 1) + ";"), "21;");
    EXPECT_FALSE(WorkDir::exists("mem0_" + std::to_string(sim::kMemorySize + 1) + ".bin"));
    EXPECT_EQ(exec("get_flash;-1;10;"), "302;");
    EXPECT_EQ(exec("get_flash;0;0;"), "302;");
    EXPECT_EQ(exec("get_flash;0;x;"), "302;");
    EXPECT_EQ(exec("get_flash;0;"), "303;");
    // Just the good dump and the one the register refused were sent; the four parameter errors
    // stopped in the link.
    EXPECT_EQ(payloads().size(), 2u);
}

TEST_F(Service, OtherCommandsGetBusyWhileTheDumpRuns) {
    // A dump of 1 MiB keeps the register working for about a second before the data come.
    std::string dumpReply;
    std::thread worker([&] {
        link->CmdLine = "get_flash;0;1048576;";
        link->ExecCmd(dumpReply);
    });
    // The frame must have reached the register before the checks below, or they could run before
    // the worker has taken the line.
    ASSERT_TRUE(simulator->waitFrames(1, std::chrono::seconds(5)));
    ecr::EcrLink& l = *link;
    EXPECT_FALSE(l.PortReady);
    EXPECT_FALSE(l.CheckReady());
    EXPECT_EQ(l.LastErr, 308);
    worker.join();
    EXPECT_EQ(dumpReply, "0;");  // the refused check did not replace the dump's outcome
    EXPECT_EQ(WorkDir::read("mem0_1048576.bin").size(), 1048576u);
    EXPECT_EQ(exec("get_status;").substr(0, 2), "0;");
}

}  // namespace
