// The register behind the engine: dispatch, the identity family, and its state file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "families.h"
#include "pty_client.h"
#include "reg_identity.h"
#include "sim_register.h"
#include "simulator.h"

using namespace simtest;
using sim::Answer;
using sim::Register;

namespace {

// Tests the register in three ways: payloads handed straight to Register::handle(), commands sent
// to a running simulator over its terminal, and state text saved and loaded again. A bare Register
// answers what was registered with on(), and gets its identity section from registerFamilies(),
// which therefore comes before loading. Tests reach family state through locked(), while handlers
// use the register passed to them. Table reads share one 10-byte payload: the code 01, then table
// and index as 32-bit numbers.
Bytes tableRead(std::int32_t table, std::int32_t index) {
    Bytes p = bytes("01");
    sim::appendI32(p, table);
    sim::appendI32(p, index);
    return p;
}

// Strips both ends, counting each byte up to 0x20 as blank, zero included. The comparison is
// unsigned because code page bytes above 0x7F would be negative as signed char and be cut as well.
// Text of nothing but blanks gives an empty string.
std::string trimmed(const Bytes& b) {
    std::string s(b.begin(), b.end());
    const auto isBlank = [](unsigned char c) { return c <= ' '; };
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && isBlank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

struct Counter {
    int n = 0;
};
// Starts at 100 so that a mix-up with Counter, which starts at 0, shows in the result.
struct Other {
    int n = 100;
};

}  // namespace

TEST(Dispatch, LongestPrefixWinsAndUnknownFormsAreRefused) {
    Register r;
    r.on("AB", [](Register&, const Bytes&) { return Answer::ok(bytes("code")); });
    // Matches the code followed by table number 7, so ab7 lands here in spite of its extra byte 9,
    // while ab8 falls back to the plain AB handler.
    r.on(Register::key("AB", 7),
         [](Register&, const Bytes&) { return Answer::ok(bytes("seven")); });
    r.on(Register::key("CD", 1), [](Register&, const Bytes&) { return Answer::ok(bytes("one")); });

    Bytes ab7 = bytes("AB");
    sim::appendI32(ab7, 7);
    ab7.push_back(9);
    Bytes ab8 = bytes("AB");
    sim::appendI32(ab8, 8);
    Bytes cd2 = bytes("CD");
    sim::appendI32(cd2, 2);
    struct Case {
        Bytes payload;
        Bytes data;
        // Left empty for a command that must succeed. CD has a handler for table 1 alone, so CD
        // with no table is refused with 2, while A, a mere part of AB, gets 3.
        std::optional<int> nak;
    } cases[] = {
        {bytes("AB"), bytes("code"), {}},
        {ab7, bytes("seven"), {}},
        {ab8, bytes("code"), {}},
        {cd2, {}, 2},  // the code is known, this table is not
        {bytes("CD"), {}, 2},
        {bytes("ZZ"), {}, 3},
        {bytes("A"), {}, 3},
        {{}, {}, 3},
    };
    for (const auto& c : cases) {
        const Answer a = r.handle(c.payload);
        const std::string what(c.payload.begin(), c.payload.end());
        if (c.nak) {
            ASSERT_TRUE(a.refusal) << what;
            EXPECT_EQ(a.refusal->type, 0x15) << what;
            EXPECT_EQ(a.refusal->code, *c.nak) << what;
        } else {
            EXPECT_FALSE(a.refusal) << what;
            EXPECT_EQ(a.data, c.data) << what;
        }
    }
}

TEST(Dispatch, FamilyStateIsKeptPerType) {
    Register r;
    r.on("IN", [](Register& reg, const Bytes&) {
        // Two calls bring Counter to 2, so its state outlives a command, while Other still reads
        // 100.
        ++reg.state<Counter>().n;
        return Answer::ok(Bytes{static_cast<std::uint8_t>(reg.state<Other>().n)});
    });
    r.handle(bytes("IN"));
    const Answer a = r.handle(bytes("IN"));
    EXPECT_EQ(a.data, Bytes{100});
    EXPECT_EQ(r.locked([](Register& reg) { return reg.state<Counter>().n; }), 2);
}

TEST(Identity, ConnectQueriesOverThePty) {
    sim::Simulator s;
    s.start();
    PtyClient c(s.slavePath());

    c.sendFrame("V0");
    const auto v = c.readPacket();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type(), 0x06);
    const Bytes version = v->data();
    ASSERT_EQ(version.size(), 32u);
    for (auto b : version) {
        EXPECT_NE(b, ';');
        EXPECT_NE(b, 0);
    }

    c.sendFrame("GM");
    const auto gm = c.readPacket();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->type(), 0x06);
    EXPECT_GE(gm->data().size(), 4u);

    for (int model : {1, 2, 3, 4, 0}) {
        // Changes the model while the simulator runs; the next read must show it. Models count
        // from 1 and rows from 0, and model 0 must give a text found in no row.
        sim::setModel(s.reg(), model);
        // The index must make no difference to the identity text.
        for (std::int32_t index : {0, 1, -1}) {
            c.sendFrame(tableRead(0, index));
            const auto p = c.readPacket();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->type(), 0x06);
            const Bytes rec = p->data();
            ASSERT_GE(rec.size(), 33u);
            const std::string text = trimmed(Bytes(rec.begin(), rec.begin() + 33));
            if (model == 0) {
                for (auto row : sim::kModelRows) EXPECT_NE(text, row);
            } else {
                EXPECT_EQ(text, sim::kModelRows[model - 1]);
            }
        }
    }

    // Table 0 with a record index missing or one byte too many.
    Bytes shortRead = bytes("01");
    // 6 bytes instead of 10 are refused with code 5; the 11 bytes of longRead get code 4.
    sim::appendI32(shortRead, 0);
    c.sendFrame(shortRead);
    EXPECT_EQ(c.readPacket()->raw, packet(0x15, {5}));
    Bytes longRead = tableRead(0, 0);
    longRead.push_back(0);
    c.sendFrame(longRead);
    EXPECT_EQ(c.readPacket()->raw, packet(0x15, {4}));
}

TEST(StateFile, EscapesEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    all += "  ";  // trailing blanks survive too
    const std::string text = sim::escapeValue(all);
    for (char ch : text) {
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
        EXPECT_LT(static_cast<unsigned char>(ch), 0x7F);
    }
    // A final blank has to be written as an escape, or trimming the line would lose it.
    EXPECT_NE(text.back(), ' ');
    EXPECT_EQ(sim::unescapeValue(text), all);
}

class StateFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and test name keep tests that run side by side out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("simstate_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(StateFiles, RoundTripThroughAFile) {
    const std::string idText = " \xCA\xCE\xC2\xC0 back\\slash  ";  // code page 1251 bytes
    {
        Register r;
        sim::registerFamilies(r);
        r.locked([&](Register& reg) {
            auto& s = reg.state<sim::IdentityState>();
            s.idText = idText;
            s.version = "TEST VERSION 1";
            s.monitor = -7;
            // The length is given because construction from a plain literal would stop at the
            // leading zero byte.
            s.monitorExtra = std::string("\x00\x01", 2);
        });
        r.saveFile(path("reg.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(path("reg.txt.tmp")));

    sim::Simulator s;
    s.reg().loadFile(path("reg.txt"));
    s.start();
    PtyClient c(s.slavePath());
    c.sendFrame(tableRead(0, 0));
    const Bytes rec = c.readPacket()->data();
    // Compared untrimmed over the 18 bytes of idText, since its outer blanks must survive too.
    EXPECT_EQ(std::string(rec.begin(), rec.begin() + static_cast<long>(idText.size())), idText);
    c.sendFrame("V0");
    const Bytes v = c.readPacket()->data();
    EXPECT_EQ(trimmed(v), "TEST VERSION 1");
    c.sendFrame("GM");
    Bytes gm;
    // -7 as four bytes, then the two extra bytes: a GM answer of 6.
    sim::appendI32(gm, -7);
    gm.push_back(0);
    gm.push_back(1);
    EXPECT_EQ(c.readPacket()->data(), gm);

    // Saving again gives the same text.
    Register again;
    sim::registerFamilies(again);
    again.loadFile(path("reg.txt"));
    EXPECT_EQ(again.saveText(), s.reg().saveText());
}

TEST_F(StateFiles, MissingSectionGivesTheDefaults) {
    Register r;
    sim::registerFamilies(r);
    // Moves the state off its default, so the check below can tell a reset from a load that
    // changed nothing.
    sim::setModel(r, 3);
    r.loadText("# nothing\n");
    EXPECT_EQ(r.locked([](Register& reg) { return reg.state<sim::IdentityState>().idText; }),
              sim::kModelRows[0]);
}

TEST_F(StateFiles, BadFilesChangeNothing) {
    // The monitor=12x entry has a good id_text ahead of the bad line, so values applied while
    // parsing would show. The last version has 33 characters, one more than the 32 bytes of a V0
    // answer.
    const char* bad[] = {
        "[nosuch]\nx=1\n",
        "[identity]\ncolour=red\n",
        "[identity]\nid_text=KOVA\nmonitor=12x\n",
        "[identity]\nmonitor=99999999999\n",
        "[identity]\nid_text=\\q\n",
        "[identity]\njust words\n",
        "id_text=outside\n",
        "[identity\n",
        "[identity]\n[identity]\n",
        "[identity]\nversion=a;b\n",
        "[identity]\nversion=a\\x00b\n",
        "[identity]\nversion=123456789012345678901234567890123\n",
    };
    Register r;
    sim::registerFamilies(r);
    // A model other than the default, so falling back to defaults would be noticed too.
    sim::setModel(r, 2);
    const std::string before = r.saveText();
    for (const char* text : bad) {
        EXPECT_THROW(r.loadText(text), std::runtime_error) << text;
        EXPECT_EQ(r.saveText(), before) << text;
    }
    EXPECT_THROW(r.loadFile(path("absent.txt")), std::runtime_error);
    EXPECT_EQ(r.saveText(), before);
}

TEST_F(StateFiles, LaterSectionFailingPutsEarlierOnesBack) {
    Register r;
    sim::registerFamilies(r);
    r.persist(
        "second",
        [](Register& reg, sim::StateSection& s) { s.addInt("n", reg.state<Counter>().n); },
        [](Register& reg, const sim::StateSection& s) {
            s.requireKnown({"n"});
            // n is 0 when absent and must lie in 0 to 10: 11 fails below, 4 loads.
            reg.state<Counter>().n = static_cast<int>(s.getInt("n", 0, 0, 10));
        });
    const std::string before = r.saveText();
    // The identity section is good and comes first, so its change has to be undone when n=11
    // fails.
    EXPECT_THROW(r.loadText("[identity]\nid_text=changed\n[second]\nn=11\n"), std::runtime_error);
    EXPECT_EQ(r.saveText(), before);
    r.loadText("[identity]\nid_text=changed\n[second]\nn=4\n");
    EXPECT_EQ(r.locked([](Register& reg) { return reg.state<Counter>().n; }), 4);
    EXPECT_EQ(r.locked([](Register& reg) { return reg.state<sim::IdentityState>().idText; }),
              "changed");
}
