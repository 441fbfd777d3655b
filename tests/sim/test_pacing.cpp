// Pacing: at a set baud rate the line takes its wire time, 10 bits a byte, both ways.
// Only lower bounds are checked: a loaded machine may always be slower.
#include <gtest/gtest.h>

#include "pty_client.h"
#include "simulator.h"

using namespace simtest;
using sim::Answer;

namespace {

std::chrono::microseconds wire(std::size_t bytes, int baud) {
    return std::chrono::microseconds(bytes * 10 * 1'000'000 / static_cast<std::size_t>(baud));
}

}  // namespace

TEST(Pacing, AnswerTakesAtLeastItsWireTime) {
    constexpr int kBaud = 19200;
    sim::Options o;
    o.baud = kBaud;
    o.packetData = 200;
    sim::Simulator s(o);
    s.script("PC", Answer::ok(Bytes(500, 0x5A)));
    s.start();
    PtyClient c(s.slavePath());

    const Bytes f = frame(bytes("PC"));
    const auto t0 = Clock::now();
    c.write(f);
    Bytes data;
    int partials = 0;
    const auto last = c.readAnswer(data, &partials);
    const auto took = Clock::now() - t0;
    ASSERT_TRUE(last);
    ASSERT_EQ(data.size(), 500u);
    ASSERT_EQ(partials, 2);
    // The frame in, three packets out and two acknowledge frames in, one after another.
    const std::size_t bytesOnLine = f.size() + (500 + 3 * 6) + 2 * 4;
    EXPECT_GE(took, wire(bytesOnLine, kBaud));
}

TEST(Pacing, NoAnswerBeforeTheFrameHasArrived) {
    constexpr int kBaud = 9600;
    sim::Options o;
    o.baud = kBaud;
    sim::Simulator s(o);
    s.script("PF", Answer::ok());
    s.start();
    PtyClient c(s.slavePath());

    Bytes payload = bytes("PF");
    payload.resize(240, 0x01);
    const Bytes f = frame(payload);
    const auto t0 = Clock::now();
    c.write(f);
    const auto p = c.readPacket();
    const auto took = Clock::now() - t0;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->raw[3], 0x18);
    EXPECT_GE(took, wire(f.size() + 6, kBaud));
}

TEST(Pacing, SynCadenceDoesNotShortenTheWire) {
    // A slow line: one SYN packet takes longer than the cadence, so SYNs queue back to back.
    constexpr int kBaud = 1200;
    sim::Options o;
    o.baud = kBaud;
    o.synInterval = 5ms;
    sim::Simulator s(o);
    s.script("SY", Answer::ok(bytes("x")).withWork(100ms));
    s.start();
    PtyClient c(s.slavePath());
    const Bytes f = frame(bytes("SY"));
    const auto t0 = Clock::now();
    c.write(f);
    Bytes data;
    int syns = 0;
    ASSERT_TRUE(c.readAnswer(data, nullptr, &syns));
    const auto took = Clock::now() - t0;
    EXPECT_GE(took, wire(f.size() + syns * 6 + 7, kBaud));
}
