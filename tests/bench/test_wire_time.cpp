// The benchmarks' reference time: the bytes on the line and how the pause after the frame
// overlaps the answer.
#include <gtest/gtest.h>

#include "wire_time.h"

using bench_support::Exchange;
using bench_support::referenceSeconds;

TEST(WireTime, BytesOnTheLine) {
    struct Case {
        Exchange e;
        std::size_t packets, first, rest;
    };
    const Case cases[] = {
        {{2, 0}, 1, 6, 0},            // an acknowledge without data
        {{2, 32}, 1, 38, 0},          // the version text
        {{10, 253}, 1, 259, 0},       // exactly one full packet
        {{10, 254}, 2, 259, 1 + 10},  // one byte over: an acknowledge frame and a packet more
        {{10, 506}, 2, 259, 253 + 10},
        {{2, 500, 200}, 3, 206, 300 + 20},
        {{10, 5120 * 70}, 1417, 259, 358400 - 253 + 1416 * 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.e.payload) + " " + std::to_string(c.e.data));
        EXPECT_EQ(c.e.packets(), c.packets);
        EXPECT_EQ(c.e.frameBytes(), c.e.payload + 4);
        EXPECT_EQ(c.e.firstPacketBytes(), c.first);
        EXPECT_EQ(c.e.restBytes(), c.rest);
        EXPECT_EQ(c.e.lineBytes(), c.e.payload + 4 + c.first + c.rest);
    }
}

TEST(WireTime, PauseOverlapsTheFrameAndFirstPacket) {
    // A short answer is in before the pause ends: the pause is all it costs.
    EXPECT_DOUBLE_EQ(referenceSeconds({2, 32}, 115200), 0.050);
    // A full base at 115200 baud: frame and first packet (273 bytes, 23.7 ms) within the pause,
    // then 1416 acknowledge frames and packets.
    EXPECT_NEAR(referenceSeconds({10, 5120 * 70}, 115200), 0.050 + 372307 * 10.0 / 115200, 1e-9);
    // At 9600 baud frame and first packet take 284 ms, longer than the pause, which is hidden.
    EXPECT_NEAR(referenceSeconds({10, 3 * 253}, 9600), (14 + 259 + 506 + 20) * 10.0 / 9600, 1e-9);
    // Exactly at the pause: 240 bytes at 48000 baud.
    EXPECT_NEAR(referenceSeconds({2, 228}, 48000), 0.050, 1e-12);
}

TEST(WireTime, NeverBelowTheWireNorAbovePauseAndWire) {
    for (const int baud : {1200, 9600, 19200, 115200}) {
        for (const std::size_t data : {0, 1, 252, 253, 254, 1000, 100000}) {
            const Exchange e{11, data};
            const double wire = bench_support::wireSeconds(e.lineBytes(), baud);
            EXPECT_GE(referenceSeconds(e, baud), wire) << baud << " " << data;
            EXPECT_LE(referenceSeconds(e, baud), wire + 0.050 + 1e-12) << baud << " " << data;
        }
    }
}
