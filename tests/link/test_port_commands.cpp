// open_port, port_open, close_port, reconnect and model identification against the
// simulated register.
#include <gtest/gtest.h>

#include "sim_fixture.h"

using testing_support::SimLinkTest;

namespace {

// Runs CloseCom after the base setup, so a port found open in a test was opened by the test
// itself, through a command or through open().
class PortCommandTest : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        link->CloseCom();
    }
};

}  // namespace

TEST_F(PortCommandTest, OpenPortAnswersTheVersionText) {
    // The outcome of the port commands is read from LastErr, not from a leading code in the reply:
    // port_open replies with an empty string on success too, so an empty reply alone does not mean
    // failure.
    const std::string reply = exec("open_port;1;115200;");
    EXPECT_EQ(link->LastErr, 0);
    EXPECT_EQ(reply.size(), 32u);
    EXPECT_TRUE(link->PortOpened);
    EXPECT_EQ(link->SavedPort, 1);
    // BaudIdx holds an index, not the rate: 115200 is stored as 16.
    EXPECT_EQ(link->PortCfg.BaudIdx, 16);
    EXPECT_EQ(link->PortCfg.Time3000, 300);
    EXPECT_TRUE(link->PortCfg.DtrOn);
    EXPECT_TRUE(link->PortCfg.RtsOn);
    EXPECT_FALSE(link->PortCfg.RtsCts);
    EXPECT_EQ(record.beeps.back(), std::make_pair(1600, 100));
    // The version query is the last thing sent, so its answer becomes the reply.
    EXPECT_EQ(payloads().back(), "V0");
}

TEST_F(PortCommandTest, ParameterErrors) {
    struct Case {
        std::string line;
        int32_t code;
        int32_t port_after;
    } cases[] = {
        {"open_port;3;14400;", 302, 3},  // the number is taken before the rate is checked
        {"open_port;x;9600;", 302, 0},
        {"port_open;1;", 303, 0},
        {"open_port;1;9600;1;", 303, 0},
    };
    for (const auto& c : cases) {
        // The first case leaves 3 in both fields; without this reset the later cases, which expect
        // 0, would still see it.
        link->PortCfg.PortNo = 0;
        link->SavedPort = 0;
        EXPECT_EQ(exec(c.line), "") << c.line;
        EXPECT_EQ(link->LastErr, c.code) << c.line;
        EXPECT_FALSE(link->PortOpened) << c.line;
        EXPECT_EQ(link->PortCfg.PortNo, c.port_after) << c.line;
        EXPECT_EQ(link->SavedPort, c.port_after) << c.line;
    }
    // None of the bad lines may reach the register, not even the one whose port number was stored.
    EXPECT_TRUE(simulator->frames().empty());
}

// The second open_port names port 5 at 9600, yet the number and rate of the open port stay and the
// version text is answered again. Had 5 been stored, close_port would have nothing to tell it that
// port 1 is the one to close.
TEST_F(PortCommandTest, OpenPortWhileOpenKeepsTheOpenPort) {
    ASSERT_EQ(exec("port_open;1;115200;"), "");
    ASSERT_TRUE(link->PortOpened);
    // Another number while the port is open must not strand the open port.
    const std::string reply = exec("open_port;5;9600;");
    EXPECT_EQ(reply.size(), 32u);
    EXPECT_EQ(link->PortCfg.PortNo, 1);
    EXPECT_EQ(link->SavedPort, 1);
    EXPECT_EQ(link->PortCfg.BaudIdx, 16);
    exec("close_port;");
    EXPECT_FALSE(link->sio.isOpen(1));
    EXPECT_EQ(link->LastMsg, "ClosePort");
}

TEST_F(PortCommandTest, FailuresGive301WithTheLowBeep) {
    EXPECT_EQ(exec("open_port;2;9600;"), "");  // COM2 names no device
    EXPECT_EQ(link->LastErr, 301);
    EXPECT_EQ(record.beeps.back(), std::make_pair(300, 500));

    // A register that does not answer the version query: the port opens, the query fails.
    simulator->setFault(sim::Fault::silence());
    link->PortCfg.Time3000 = 0;
    EXPECT_EQ(exec("open_port;1;115200;"), "");
    EXPECT_EQ(link->LastErr, 301);
}

TEST_F(PortCommandTest, Reconnect) {
    // A connection made by the window (no open_port) has no saved port.
    ASSERT_TRUE(open());
    // reconnect works from SavedPort, which open_port and port_open fill. Without it the command
    // ends in 301 and leaves the port closed.
    EXPECT_EQ(exec("reconnect;"), "");
    EXPECT_EQ(link->LastErr, 301);
    EXPECT_FALSE(link->PortOpened);

    exec("port_open;1;115200;");
    ASSERT_TRUE(link->PortOpened);
    EXPECT_EQ(exec("reconnect;"), "");
    EXPECT_EQ(link->LastErr, 0);
    EXPECT_TRUE(link->PortOpened);
    EXPECT_EQ(record.sleeps.back(), 300);
    EXPECT_EQ(exec("reconnect;1;"), "");
    EXPECT_EQ(link->LastErr, 303);
}

TEST_F(PortCommandTest, HandlerlessNamesProbeTheRegister) {
    ASSERT_TRUE(open());
    const std::string reply = exec("x3byone;");
    EXPECT_EQ(link->LastErr, 300);
    EXPECT_EQ(link->LastMsg, "x3byone");
    EXPECT_EQ(reply, "300;" + link->GmResult + ";");
    // The reply check above would also hold with "-1" in GmResult, so that value is ruled out
    // separately.
    EXPECT_NE(link->GmResult, "-1");
    EXPECT_EQ(payloads().back(), "GM");
}

// The whole text must match, blanks included, but letter case is ignored. No match gives 0, and
// LastModelIdx takes that 0 as well instead of keeping the index of the row before.
TEST(ModelIdx, Rows) {
    ecr::EcrLink l;
    struct Case {
        std::string text;
        int idx;
    } cases[] = {
        {"KOVA-R 735QX  7351-1", 1},
        {"kova-r 735qx  7351-2", 2},
        {"KOVA-R 735QX -73-51", 3},
        {"KOVA-R58      8351-1", 4},
        {"KOVA-R 735QX 7351-2", 0},    // one blank fewer
        {"KOVA-R 735QX  7351-2 ", 0},  // a trailing blank
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(l.GetModelIdx(c.text), c.idx) << c.text;
        EXPECT_EQ(l.LastModelIdx, c.idx) << c.text;
    }
}
