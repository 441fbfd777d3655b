// Each fault switch puts its own bytes on the line.
#include <gtest/gtest.h>

#include "pty_client.h"
#include "simulator.h"

using namespace simtest;
using sim::Answer;
using sim::Fault;

namespace {

// Sets one fault at a time on a simulator, sends scripted commands through a pseudo-terminal
// client and compares the raw bytes that come back. The fixture scripts FD to answer with five
// data bytes and FE with none. In the table tests an FE follows the faulty command, and its clean
// answer marks where the damage ends. Tests that need an answer split over several packets build
// their own simulator with two data bytes a packet.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// n must not exceed b.size(). kAckData is 11 bytes, 5 of data and 6 of framing, so a cut at 4 + 6
// leaves out just the last byte.
Bytes head(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + n);
}

class Faults : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Options o;
        o.synInterval = 20ms;
        sim_ = std::make_unique<sim::Simulator>(o);
        sim_->script("FD", Answer::ok(bytes("12345")));
        sim_->script("FE", Answer::ok());
        sim_->start();
        client_ = std::make_unique<PtyClient>(sim_->slavePath());
    }
    std::unique_ptr<sim::Simulator> sim_;
    // Declared after sim_, so it is destroyed first, while the simulator still exists.
    std::unique_ptr<PtyClient> client_;
};

const Bytes kData = bytes("12345");
const Bytes kAckData = packet(0x06, kData);
const Bytes kAckEmpty = packet(0x06, {}, 0x18);

// The answer to "FE" follows whatever the fault put on the line, so the test reads an exact
// count instead of waiting for the line to go quiet.
Bytes withSentinel(const Bytes& expected) {
    return cat({expected, kAckEmpty});
}

}  // namespace

// truncated(n) keeps 4 header bytes and n more: 3 gives 7 bytes, while 99 stops at 10, so the
// packet stays incomplete. The one-short and one-long answers are expected as well-formed packets
// around the wrong amount of data.
TEST_F(Faults, ShapeOfTheAnswer) {
    struct Case {
        const char* name;
        Fault fault;
        const char* cmd;
        Bytes expected;
    } cases[] = {
        {"silence", Fault::silence(), "FD", {}},
        {"leading zero", Fault::leadingZero(), "FD", cat({{0x00}, kAckData})},
        {"leading zero, no data", Fault::leadingZero(), "FE", cat({{0x00}, kAckEmpty})},
        {"unknown type", Fault::unknownType(0x55), "FD", packet(0x55, kData)},
        {"truncated", Fault::truncated(3), "FD", head(kAckData, 7)},
        {"truncated to the header", Fault::truncated(0), "FD", head(kAckData, 4)},
        {"truncated asks too much", Fault::truncated(99), "FD", head(kAckData, 4 + 6)},
        {"short header 1", Fault::shortHeader(1), "FD", head(kAckData, 1)},
        {"short header 3", Fault::shortHeader(3), "FD", head(kAckData, 3)},
        {"zero length", Fault::zeroLength(), "FD", {0x06, 0x00, 0xD0, 0x54}},
        {"nak", Fault::nak(36), "FD", packet(0x15, {36})},
        {"eot", Fault::eot(97), "FE", packet(0x04, {97})},
        {"nak with code 0", Fault::zeroCode(), "FD", packet(0x15, {0})},
        {"eot with code 0", Fault::zeroCode(0x04), "FE", packet(0x04, {0})},
        {"nak without a code", Fault::noCode(), "FD", packet(0x15, {})},
        {"eot without a code", Fault::noCode(0x04), "FE", packet(0x04, {})},
        {"garbage", Fault::garbage({0x55, 0x13}), "FD", cat({{0x55, 0x13}, kAckData})},
        {"one short", Fault::oneShort(), "FD", packet(0x06, bytes("1234"))},
        {"one long", Fault::oneLong(), "FD", packet(0x06, Bytes{'1', '2', '3', '4', '5', 0x00})},
        {"one long, no data", Fault::oneLong(), "FE", packet(0x06, {0x00})},
    };
    for (const auto& c : cases) {
        sim_->setFault(c.fault);
        client_->sendFrame(c.cmd);
        // Sent before anything is read: after silence or a cut packet nothing else would tell
        // where the output ends. For silence the wanted bytes are the 6 of this answer alone.
        client_->sendFrame("FE");
        const Bytes want = withSentinel(c.expected);
        EXPECT_EQ(client_->read(want.size()), want) << c.name;
    }
    // Each was a one-shot.
    client_->sendFrame("FD");
    EXPECT_EQ(client_->read(kAckData.size()), kAckData);
    EXPECT_TRUE(client_->drain(50ms).empty());
}

TEST_F(Faults, ZeroLengthCarriesTheCrcOfItsTwoBytes) {
    sim_->setFault(Fault::zeroLength());
    client_->sendFrame("FD");
    const Bytes got = client_->read(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1], 0x00);
    // The CRC arrives low byte first: 0xD0 and 0x54 read as 0x54D0, taken over the type and length
    // bytes.
    EXPECT_EQ(kermit(got, 2), got[2] | got[3] << 8);
}

// The third case gives the fault its own data, since FE is scripted with none.
TEST_F(Faults, DataThenRefusal) {
    struct Case {
        Fault fault;
        const char* cmd;
        Bytes data;
        Bytes refusal;
    } cases[] = {
        {Fault::dataThenNak(36), "FD", kData, packet(0x15, {36})},
        {Fault::dataThenEot(97), "FD", kData, packet(0x04, {97})},
        {Fault::dataThenNak(5, bytes("xyz")), "FE", bytes("xyz"), packet(0x15, {5})},
    };
    for (const auto& c : cases) {
        sim_->setFault(c.fault);
        client_->sendFrame(c.cmd);
        const auto gs = client_->readPacket();
        ASSERT_TRUE(gs);
        EXPECT_EQ(gs->raw, packet(0x1D, c.data));
        // The refusal comes after this acknowledge, in the place of the next packet of a split
        // answer.
        client_->sendAck();
        client_->sendFrame("FE");
        const Bytes want = withSentinel(c.refusal);
        EXPECT_EQ(client_->read(want.size()), want);
    }
}

TEST_F(Faults, SynOnlyUntilTheNextCommand) {
    sim_->setFault(Fault::synOnly());
    client_->sendFrame("FD");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(client_->readPacket()->raw, packet(0x16, {}));
    // A new command ends the SYN stream and gets its normal answer.
    client_->sendFrame("FD");
    // Any SYN still on its way, then the answer.
    Bytes data;
    const auto last = client_->readAnswer(data);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->raw, kAckData);
}

TEST_F(Faults, LeadingZeroInFrontOfEveryPacket) {
    sim::Options o;
    o.packetData = 2;
    sim::Simulator s(o);
    s.script("LZ", Answer::ok(bytes("abc")));
    s.setFault(Fault::leadingZero());
    s.start();
    PtyClient c(s.slavePath());
    c.sendFrame("LZ");
    // One fault covers the whole answer: abc splits into ab and c, giving 1 + 2 + 6 = 9 bytes here
    // and 1 + 1 + 6 = 8 for the last packet.
    EXPECT_EQ(c.read(9), cat({{0x00}, packet(0x1D, bytes("ab"))}));
    c.sendAck();
    EXPECT_EQ(c.read(8), cat({{0x00}, packet(0x06, bytes("c"))}));
}

TEST_F(Faults, UnknownTypeAfterPartialData) {
    sim::Options o;
    o.packetData = 2;
    sim::Simulator s(o);
    s.script("UT", Answer::ok(bytes("abc")));
    s.setFault(Fault::unknownType(0x07));
    s.start();
    PtyClient c(s.slavePath());
    c.sendFrame("UT");
    // The changed type lands on the final packet; the partial one before it keeps 0x1D.
    EXPECT_EQ(c.readPacket()->raw, packet(0x1D, bytes("ab")));
    c.sendAck();
    EXPECT_EQ(c.read(7), packet(0x07, bytes("c")));
}

TEST_F(Faults, StickyUntilCleared) {
    sim_->setFault(Fault::nak(1), sim::FaultMode::Always);
    for (int i = 0; i < 3; ++i) {
        client_->sendFrame("FD");
        EXPECT_EQ(client_->read(7), packet(0x15, {1}));
    }
    sim_->clearFault();
    client_->sendFrame("FD");
    EXPECT_EQ(client_->read(kAckData.size()), kAckData);
}

TEST_F(Faults, BadCrcFrameDoesNotUseUpAOneShotFault) {
    sim_->setFault(Fault::nak(44));
    Bytes bad = frame(bytes("FD"));
    // Flips one bit of the finished frame, so its CRC no longer matches. That frame is refused
    // with code 6, and the fault's code 44 is still there for the next good one.
    bad[2] ^= 0x20;
    client_->write(bad);
    EXPECT_EQ(client_->read(7), packet(0x15, {6}));
    client_->sendFrame("FD");
    EXPECT_EQ(client_->read(7), packet(0x15, {44}));
}
