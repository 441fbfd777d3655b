// Pacing: at a set baud rate the line takes its wire time, 10 bits a byte, both ways.
// Only lower bounds are checked: a loaded machine may always be slower.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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

// What came in is stamped on the wire: a frame's first and last byte, then the acknowledge the
// client sent after a pause of its own, no earlier than that pause after the frame.
TEST(Pacing, ArrivalsStampFramesAndAcknowledgesOnTheWire) {
    constexpr int kBaud = 19200;
    sim::Options o;
    o.baud = kBaud;
    o.packetData = 100;
    sim::Simulator s(o);
    s.script("PA", Answer::ok(Bytes(150, 0x33)));
    s.start();
    PtyClient c(s.slavePath());

    const Bytes f = frame(bytes("PA"));
    const auto t0 = Clock::now();
    c.write(f);
    const auto first = c.readPacket();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->raw[0], 0x1D);
    std::this_thread::sleep_until(t0 + 40ms);
    c.write(kAckFrame);
    const auto last = c.readPacket();
    ASSERT_TRUE(last);
    ASSERT_EQ(last->raw[0], 0x06);

    const auto seen = s.arrivals();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].ack);
    EXPECT_TRUE(seen[1].ack);
    EXPECT_GE(seen[0].start, t0);
    const auto tick = std::chrono::microseconds(1);
    EXPECT_NEAR((seen[0].end - seen[0].start) / tick, wire(f.size(), kBaud) / tick, 1);
    EXPECT_NEAR((seen[1].end - seen[1].start) / tick, wire(4, kBaud) / tick, 1);
    EXPECT_GE(seen[1].start - seen[0].start, 40ms - (seen[0].start - t0));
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

TEST(Pacing, LateWakeUpsDoNotAddUp) {
    // Every chunk written 3 ms after its moment, as on a loaded machine: each chunk still
    // follows the one before it on the wire, so the delay stays 3 ms instead of growing by 3 ms
    // a chunk. Across an acknowledge frame the next packet may only start later.
    constexpr int kBaud = 19200;
    constexpr auto kLate = 3ms;
    struct Chunk {
        Clock::time_point due;
        std::size_t bytes;
    };
    std::vector<Chunk> chunks;
    sim::Options o;
    o.baud = kBaud;
    o.packetData = 200;
    o.onPaced = [&](Clock::time_point due, std::size_t n) {
        chunks.push_back({due, n});
        std::this_thread::sleep_until(due + kLate);
    };
    sim::Simulator s(o);
    s.script("PL", Answer::ok(Bytes(500, 0x5A)));
    s.start();
    PtyClient c(s.slavePath());

    c.sendFrame("PL");
    Bytes data;
    ASSERT_TRUE(c.readAnswer(data));
    ASSERT_EQ(data.size(), 500u);
    s.stop();  // the schedule is complete and no longer written to

    const std::vector<std::size_t> packets{206, 206, 106};
    std::size_t total = 0;
    for (const auto& ch : chunks) total += ch.bytes;
    ASSERT_EQ(total, 518u);
    std::size_t packet = 0;
    std::size_t inPacket = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        if (i > 0) {
            const double gapUs =
                std::chrono::duration<double, std::micro>(chunks[i].due - chunks[i - 1].due)
                    .count();
            const double wireUs = static_cast<double>(chunks[i].bytes) * 10e6 / kBaud;
            if (inPacket == 0)
                EXPECT_GE(gapUs, wireUs - 1.0);  // after the acknowledge frame
            else
                EXPECT_NEAR(gapUs, wireUs, 1.0);
        }
        inPacket += chunks[i].bytes;
        ASSERT_LE(inPacket, packets[packet]);
        if (inPacket == packets[packet]) {
            ++packet;
            inPacket = 0;
        }
    }
    EXPECT_EQ(packet, packets.size());
}
