// read_table and write_table against the simulated register: round trips per table, the reply
// length checks, the record addressing, and what is refused before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs.h"
#include "ecr_link.h"
#include "families.h"
#include "link_replies.h"
#include "reg_tables.h"
#include "sim_fixture.h"
#include "sim_register.h"

namespace {

using testing_support::req;
using testing_support::SimLinkTest;

// Counts the fields after the result code. The closing semicolon adds no item, so "0;11;-22;"
// splits into three and gives 2, while a bare "304;" gives 0.
size_t fieldCount(const std::string& reply) {
    ecr::TStringDynArray items;
    ecr::SplitStr(";", reply, items);
    return items.size() - 1;
}

class Tables : public SimLinkTest {};

// A write changes what a later read of the same record returns.
TEST_F(Tables, WritesAreReadBack) {
    struct Case {
        const char* write;
        const char* read;
        std::string reply;
    };
    // Some replies differ from what was typed. Table 4 comes back without a closing semicolon,
    // table 13 is padded with spaces to 19 characters (3 + 16 for "ABC"), and table 10 keeps its
    // leading spaces. In tables 6 and 7 record 3 is read back through -1.
    const Case cases[] = {
        {"write_table;1;64;Hardware;", "read_table;1;64", "0;Hardware;"},
        {"write_table;2;8;-42;", "read_table;2;8", "0;-42;"},
        {"write_table;3;8;Olena;", "read_table;3;8", "0;Olena;"},
        {"write_table;4;1;5;", "read_table;4;1;", "0;5"},
        {"write_table;5;1;777", "read_table;5;1", "0;777;"},
        {"write_table;6;2;250;", "read_table;6;2", "0;250;"},
        {"write_table;6;3;11;-22;", "read_table;6;-1", "0;11;-22;"},
        {"write_table;7;3;0;1;", "read_table;7;-1", "0;0;1;"},
        {"write_table;8;36;LAST LINE;2;1;", "read_table;8;36", "0;LAST LINE;2;1;"},
        {"write_table;9;8;Bonus;1;0;1;0;3;4;", "read_table;9;8", "0;Bonus;1;0;1;0;3;4;"},
        {"write_table;10;10;   centred;", "read_table;10;10", "0;   centred;"},
        {"write_table;11;1;3;", "read_table;11;1;", "0;3;"},
        {"write_table;12;4;2;", "read_table;12;4", "0;2;"},
        {"write_table;13;8;ABC;", "read_table;13;8", "0;ABC" + std::string(16, ' ') + ";"},
        {"write_table;14;1;9;", "read_table;14;1", "0;9;"},
        {"write_table;15;0;1;", "read_table;15;0", "0;1;"},
        {"write_table;18;1;1;", "read_table;18;1", "0;1;"},
        {"write_table;19;2;1;", "read_table;19;2", "0;1;"},
        {"write_table;26;1;100;200;", "read_table;26;1", "0;100;200;"},
        {"write_table;30;1;4;", "read_table;30;1", "0;4;"},
        {"write_table;33;1;4321;", "read_table;33;1", "0;4321;"},
        {"write_table;34;2;1;", "read_table;34;2", "0;1;"},
        {"write_table;36;8;6;", "read_table;36;8", "0;6;"},
        {"write_table;38;2;1;", "read_table;38;2", "0;1;"},
        {"write_table;39;1;0;", "read_table;39;1", "0;0;"},
        {"write_table;40;1;1;2;3;4;5;", "read_table;40;1", "0;1;2;3;4;5;"},
        {"write_table;41;3;7;9;", "read_table;41;3", "0;7;9;"},
        {"write_table;44;1;12.34;", "read_table;44;1", "0;12.34;"},
    };
    // All cases run against one register, so what an earlier case wrote is still there. The cases
    // stay independent because no two of them write the same record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        EXPECT_EQ(exec(c.write), "0;");
        EXPECT_EQ(exec(c.read), c.reply);
    }
}

TEST_F(Tables, WholeTablesReturnEveryRecord) {
    ASSERT_EQ(exec("write_table;1;2;Dairy;"), "0;");
    // The number one past the last record stands for the whole table: 65 for the 64 departments, 9
    // for a table of eight.
    const std::string depts = exec("read_table;1;65");
    EXPECT_EQ(fieldCount(depts), 64u);
    // The semicolons on both sides make sure that the name fills a whole field and is not part of
    // another.
    EXPECT_NE(depts.find(";Dairy;"), std::string::npos);
    EXPECT_EQ(fieldCount(exec("read_table;2;9")), 8u);
    EXPECT_EQ(fieldCount(exec("read_table;3;9")), 8u);
    // Table 9 has eight records of seven fields each, so 8 * 7 = 56.
    EXPECT_EQ(fieldCount(exec("read_table;9;9")), 56u);
    EXPECT_EQ(fieldCount(exec("read_table;10;11")), 10u);
    EXPECT_EQ(fieldCount(exec("read_table;12;11")), 10u);
    EXPECT_EQ(fieldCount(exec("read_table;13;9")), 8u);
    // Records outside 1..9 of table 13 ask for every template.
    EXPECT_EQ(fieldCount(exec("read_table;13;20")), 8u);
    EXPECT_EQ(payloads().back(), req("01", 13, -1));
    // Ten sizes at once go with the whole-table index.
    ASSERT_EQ(exec("write_table;12;11;1;2;3;4;5;6;7;8;9;10;"), "0;");
    // Record 11 goes out as index 10, one past the last valid index 9, followed by one byte for
    // each size.
    EXPECT_EQ(payloads().back(), req("00", 12, 10) + "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A");
    EXPECT_EQ(exec("read_table;12;11"), "0;1;2;3;4;5;6;7;8;9;10;");
}

TEST_F(Tables, RegisterSideTablesDecode) {
    // Tables the link cannot write, as the register of the first model row holds them.
    EXPECT_EQ(exec("read_table;16;1"), "0;01.09.2026;");
    EXPECT_EQ(exec("read_table;17;1"), "0;0735000117000001;");
    EXPECT_EQ(exec("read_table;22;1"), "0;100;200;300;1;2;3;");
    EXPECT_EQ(exec("read_table;45;1"), "0;KV0735000117 4000123456;");
    EXPECT_EQ(exec("read_table;35;1;"), "0;KOVA-R 735QX FW 3.12 07.03.2023;");
    EXPECT_EQ(exec("read_table;0;1;"), "0;KOVA-R 735QX  7351-1;");
    // The date of table 16 is put together with the link's separator at each read, so the change
    // shows without a new connection.
    link->DateSep = '/';
    EXPECT_EQ(exec("read_table;16;1"), "0;01/09/2026;");
}

// What goes out for the addressing rules of the tables.
TEST_F(Tables, RecordAddressing) {
    struct Case {
        const char* line;
        std::string payload;
    };
    // A record number normally goes out less one: 5;0 sends -1 and 6;-1 sends -2. Writes to table
    // 4 ignore the number and use index 0, and table 19 keeps 2 (index 1) but sends 5 to index 0.
    // An amount is sent in hundredths as 64 bits, 12.34 as 1234, and the comment is filled with
    // zero bytes to 56.
    const Case cases[] = {
        {"read_table;6;-1", req("01", 6, -2)},
        {"read_table;5;0", req("01", 5, -1)},
        {"write_table;4;7;3;", req("00", 4, 0) + "\x03"},
        {"write_table;15;0;1;", req("00", 15, -1) + "\x01"},
        {"write_table;19;5;1;", req("00", 19, 0) + "\x01"},
        {"write_table;19;2;1;", req("00", 19, 1) + "\x01"},
        {"write_table;6;3;1;2;", req("00", 6, 2) + ecr::IntToBin(1) + ecr::IntToBin(2)},
        {"write_table;44;1;12.34;", req("00", 44, 0) + ecr::Int64ToBin(1234)},
        {"write_table;29;1;Hi;", req("00", 29, 0) + "Hi" + std::string(54, '\0')},
        {"write_table;8;1;A;;;", ""},  // empty size and flag are not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Counted before each command, since the register keeps the frames of the earlier cases
        // and the test needs to see exactly what this one added.
        const size_t before = payloads().size();
        exec(c.line);
        if (c.payload.empty()) {
            EXPECT_EQ(payloads().size(), before);
        } else {
            // The count is asserted first; without a new frame, back() would compare the payload
            // of the previous case.
            ASSERT_EQ(payloads().size(), before + 1);
            EXPECT_EQ(payloads().back(), c.payload);
        }
    }
}

// Parameter errors: nothing is sent.
TEST_F(Tables, RefusedBeforeSending) {
    // A wrong number of fields gives 303, a bad value or record 302, and a table that cannot be
    // written 310. Reading allows one record more than writing where the whole table can be asked
    // for: table 1 reads 65 but not 66 and writes up to 64. Table 8 has no such extra number, so
    // 37 is refused both ways. Table 12 ties the count to the record: ten sizes belong to record
    // 11 and one size to the others.
    const testing_support::Refusal cases[] = {
        {"read_table;1;", "303;", "Incorrect Number of parameters "},
        {"read_table;1;2;3;", "303;", "Incorrect Number of parameters "},
        {"read_table;x;1;", "302;", "Wrong  parameters x"},
        {"read_table;1;1.5;", "302;", "Wrong  parameters 1.5"},
        {"read_table;1;66;", "302;", "read_table"},
        {"read_table;1;0;", "302;", "read_table"},
        {"read_table;2;10;", "302;", "read_table"},
        {"read_table;8;37;", "302;", "read_table"},
        {"read_table;10;12;", "302;", "read_table"},
        {"write_table;1;", "303;", "Incorrect Number of parameters "},
        {"write_table;1;65;X;", "302;", nullptr},
        {"write_table;1;1;;", "302;", "Wrong  parameters "},
        {"write_table;2;1;5;6;", "303;", "Incorrect Number of parameters "},
        {"write_table;2;9;5;", "302;", "write_table;2;9;***;"},  // the password masked
        // Record 9 of the cashier names is the whole table, not a ninth cashier.
        {"write_table;3;9;Ivan;", "302;", nullptr},
        {"write_table;4;1;256;", "302;", "Wrong  parameters 256"},
        {"write_table;6;3;1;", "303;", "Incorrect Number of parameters "},
        {"write_table;6;4;1;", "302;", nullptr},
        {"write_table;7;0;1;", "302;", nullptr},
        {"write_table;8;1;A;1;", "303;", "Incorrect Number of parameters "},
        {"write_table;8;37;A;1;1;", "302;", nullptr},
        {"write_table;8;1;A;300;1;", "302;", "Wrong  parameters 300"},
        {"write_table;9;1;Cash;1;1;1;1;1;", "303;", "Incorrect Number of parameters "},
        {"write_table;12;5;1;2;3;4;5;6;7;8;9;10;", "302;", nullptr},
        {"write_table;12;11;1;", "302;", nullptr},
        {"write_table;12;1;1;2;", "303;", "Incorrect Number of parameters "},
        {"write_table;13;9;T;", "302;", nullptr},
        {"write_table;40;1;1;2;3;4;", "303;", "Incorrect Number of parameters "},
        {"write_table;44;1;1.234;", "302;", "Wrong  parameters 1.234"},
        {"write_table;0;1;1;", "310;", nullptr},
        {"write_table;16;1;1;", "310;", nullptr},
        {"write_table;20;1;1;", "310;", nullptr},
        {"write_table;45;1;1;", "310;", nullptr},
        {"write_table;-1;1;1;", "310;", nullptr},
    };
    expectRefusedBeforeSending(cases);
}

// Replies of the wrong length give 304 and no fields; some tables have their own rules.
TEST_F(Tables, ReplyLengthChecks) {
    struct Case {
        const char* line;
        int32_t table;
        sim::Bytes answer;
        std::string reply;
    };
    // A footer line with its text at bytes 2-3 and a line feed at byte 5. The reply "  Hi" shows
    // that the leading spaces stay while the space before the line feed is dropped.
    const sim::Bytes footer = [] {
        sim::Bytes b(64, ' ');
        b[2] = 'H';
        b[3] = 'i';
        b[5] = '\n';
        return b;
    }();
    // Most tables answer a wrong length with 304. Table 16 gives success without a field, table 45
    // gives the text Empty, and tables the link has no decoding for give 307. In table 13 zero
    // bytes turn into spaces, so A, 0, B and 16 zeros read as "A B" and 16 spaces.
    const Case cases[] = {
        {"read_table;1;65", 1, sim::Bytes(25, 'a'), "304;"},
        {"read_table;1;65", 1, {}, "304;"},
        {"read_table;2;9", 2, sim::Bytes(6, 1), "304;"},
        {"read_table;4;1", 4, {}, "304;"},
        {"read_table;5;1", 5, sim::Bytes(3, 1), "304;"},
        {"read_table;6;3", 6, sim::Bytes(6, 0), "304;"},
        {"read_table;7;3", 7, sim::Bytes(3, 0), "304;"},
        {"read_table;8;1", 8, sim::Bytes(33, 'x'), "304;"},
        {"read_table;9;9", 9, sim::Bytes(27, 0), "304;"},
        {"read_table;10;11", 10, footer, "0;  Hi;"},
        {"read_table;12;11", 12, sim::Bytes(9, 0), "304;"},
        {"read_table;13;9", 13, sim::Bytes(20, 'T'), "304;"},
        {"read_table;13;1", 13,
         sim::Bytes{'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "0;A B" + std::string(16, ' ') + ";"},
        {"read_table;16;1", 16, sim::Bytes(3, 0), "0;"},
        {"read_table;16;1", 16, {}, "0;"},
        {"read_table;17;1", 17, sim::Bytes(15, 1), "304;"},
        {"read_table;22;1", 22, sim::Bytes(13, 1), "304;"},
        {"read_table;26;1", 26, sim::Bytes(7, 1), "304;"},
        {"read_table;29;1", 29, sim::Bytes(39, 'c'), "304;"},
        {"read_table;35;1", 35, sim::Bytes(31, 'v'), "304;"},
        {"read_table;40;1", 40, sim::Bytes(6, 1), "304;"},
        {"read_table;44;1", 44, sim::Bytes(7, 1), "304;"},
        {"read_table;45;1", 45, sim::Bytes(31, 'z'), "0;Empty; "},
        {"read_table;45;1", 45, {}, "0;Empty; "},
        {"read_table;20;1", 20, sim::Bytes(4, 0), "307;"},
        {"read_table;46;1", 46, sim::Bytes(1, 0), "307;"},
        {"read_table;-3;1", -3, sim::Bytes(1, 0), "307;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        simulator->clearScript();
        // The key holds the command and the table but not the record, so the prepared answer
        // serves whichever index the link works out. Clearing the script first keeps answers of
        // earlier cases out.
        simulator->script(std::string("01") + ecr::IntToBin(c.table), sim::Answer::ok(c.answer));
        EXPECT_EQ(exec(c.line), c.reply);
        // For these codes the message is the name of the command, not a text about the table.
        if (c.reply == "304;" || c.reply == "307;") {
            EXPECT_EQ(link->LastMsg, "read_table");
        }
    }
}

TEST_F(Tables, LongCommentSurvivesAReadBack) {
    // Fifty characters leave six bytes of the 56-byte record unused. The read must drop that
    // filling and still keep the full text.
    const std::string comment(50, 'k');
    ASSERT_EQ(exec("write_table;29;1;" + comment + ";"), "0;");
    EXPECT_EQ(exec("read_table;29;1"), "0;" + comment + ";");
}

TEST_F(Tables, RegisterRefusals) {
    // The register has no table 46; a refusal is the result and gives no fields.
    EXPECT_EQ(exec("read_table;46;1"), "21;");
    EXPECT_EQ(exec("read_table;5;3"), "21;");
    // The firmware text is the register's own; a byte does not fill its record.
    EXPECT_EQ(exec("write_table;35;1;1;"), "14;");
    simulator->setFault(sim::Fault::nak(21));
    EXPECT_EQ(exec("read_table;5;1"), "21;");
}

TEST_F(Tables, ReadKeepsTheReplyBytes) {
    // The reply shows the decoded number, while RcvData still holds the four raw bytes, lowest
    // first.
    ASSERT_EQ(exec("read_table;5;1"), "0;1;");
    EXPECT_EQ(link->RcvData, (ecr::Bytes{1, 0, 0, 0}));
}

TEST_F(Tables, StateFileKeepsTheTables) {
    ASSERT_EQ(exec("write_table;1;1;Bakery;"), "0;");
    const std::string text = simulator->reg().saveText();
    // A second register is filled from the text alone, so whatever saveText leaves out would be
    // missing there. Its families are registered before loading, as the text refers to their
    // tables.
    sim::Register other;
    sim::registerFamilies(other);
    other.loadText(text);
    const sim::Bytes rec = sim::tableRecord(other, 1, 0);
    ASSERT_EQ(rec.size(), 24u);
    // Comparing seven bytes includes the zero after the six letters, which shows that the name
    // ends there and the old content of the record is gone.
    EXPECT_EQ(std::string(rec.begin(), rec.begin() + 7), std::string("Bakery\0", 7));
    EXPECT_EQ(other.saveText(), text);
    // Neither a value with an odd number of digits nor an unknown table is accepted.
    EXPECT_THROW(other.loadText("[tables]\ntable5=abc\n"), std::runtime_error);
    EXPECT_THROW(other.loadText("[tables]\ntable99=abcd\n"), std::runtime_error);
    // Two failed loads later the state still saves to the same text: a load that throws changes
    // nothing.
    EXPECT_EQ(other.saveText(), text);
}

}  // namespace
