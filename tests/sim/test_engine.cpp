// The simulator's line protocol, seen from a plain termios client on its pty.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pty_client.h"
#include "sim_crc.h"
#include "simulator.h"

using namespace simtest;
using sim::Answer;

namespace {

// Checks the simulator byte by byte: each test scripts an answer or sets an option, sends frames
// through PtyClient and compares what comes back. Served ties the two ends together; it starts the
// simulator first and then opens the slave side of its pty. Scripts may be added while it is
// running, but options are fixed at construction. Silence is tested with drain(), whose quiet time
// has to be longer than the simulator timeout in question.
struct Served {
    explicit Served(sim::Options o = {}) : sim(std::move(o)) {
        sim.start();
        client = std::make_unique<PtyClient>(sim.slavePath());
    }
    sim::Simulator sim;
    // Declared after sim and therefore destroyed first: the client closes its end before the
    // simulator goes down.
    std::unique_ptr<PtyClient> client;
};

// Yields 1, 8, 15 and so on, modulo 256. As 7 is odd, no value repeats within 256 bytes, so a lost
// or swapped packet shows up in the comparison.
Bytes counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

}  // namespace

TEST(Crc, CheckValues) {
    const Bytes nine = bytes("123456789");
    // 0x2189 is the published check value of CRC-16/KERMIT for these nine digits.
    EXPECT_EQ(sim::crc16Kermit(nine.data(), nine.size()), 0x2189);
    EXPECT_EQ(kermit(nine), 0x2189);
    const Bytes ack{0x0C, 0x00};
    // The CRC goes out low byte first, so 0xA9A0 appears as A0 A9 at the end of kAckFrame.
    EXPECT_EQ(sim::crc16Kermit(ack.data(), ack.size()), 0xA9A0);
    EXPECT_EQ(sim::crc16Kermit(nullptr, 0), 0);
    // The two implementations agree on every byte value.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(sim::crc16Kermit(all.data(), all.size()), kermit(all));
}

TEST(Engine, AnswerShapes) {
    Served s;
    s.sim.script("A1", Answer::ok(bytes("hello")));
    s.sim.script("A2", Answer::ok());
    s.sim.script("A3", Answer::nak(36));
    s.sim.script("A4", Answer::eot(97));
    // The length byte counts the data plus two CRC bytes: the refusal with one code byte has 3,
    // the empty success has 2. The empty success is also marked by 0x18 in its fourth byte.
    struct Case {
        const char* cmd;
        Bytes expected;
    } cases[] = {
        {"A1", packet(0x06, bytes("hello"))},
        {"A2", Bytes{0x06, 0x02, 0x00, 0x18, 0xEB, 0x62}},
        {"A3", Bytes{0x15, 0x03, 0x00, 0x00, 0x24, 0xFF, 0xD0}},
        {"A4", packet(0x04, Bytes{97})},
    };
    for (const auto& c : cases) {
        s.client->sendFrame(c.cmd);
        EXPECT_EQ(s.client->read(c.expected.size()), c.expected) << c.cmd;
    }
    // The reads above take exactly the expected number of bytes, so surplus bytes after the last
    // answer would show only here.
    EXPECT_TRUE(s.client->drain(100ms).empty());
    const auto frames = s.sim.frames();
    ASSERT_EQ(frames.size(), 4u);
    // Recorded frames hold the bare payload, without the start byte, length and CRC.
    EXPECT_EQ(frames[2], bytes("A3"));
}

TEST(Engine, LongAnswerInPartialPacketsWaitsForEachAcknowledge) {
    // 253 is the largest size that fits: with the two CRC bytes it makes 255, the limit of the
    // one-byte length.
    for (const std::size_t per : {std::size_t{253}, std::size_t{10}}) {
        sim::Options o;
        o.packetData = per;
        Served s(o);
        // Three full packets and a remainder of 5 bytes; for 253 that is 764 bytes.
        const Bytes data = counting(3 * per + 5);
        s.sim.script("LD", Answer::ok(data));
        s.client->sendFrame("LD");

        Bytes got;
        for (int i = 0; i < 3; ++i) {
            const auto p = s.client->readPacket();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->type(), 0x1D);
            EXPECT_EQ(p->length(), per + 2);
            EXPECT_TRUE(p->crcOk());
            const Bytes d = p->data();
            got.insert(got.end(), d.begin(), d.end());
            // Nothing more until the acknowledge frame.
            EXPECT_TRUE(s.client->drain(100ms).empty());
            s.client->sendAck();
        }
        const auto last = s.client->readPacket();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->type(), 0x06);
        // The 0x18 mark belongs to an answer without data, and this last packet carries the
        // remaining 5 bytes.
        EXPECT_NE(last->raw[3], 0x18);
        const Bytes d = last->data();
        got.insert(got.end(), d.begin(), d.end());
        EXPECT_EQ(got, data);
        EXPECT_EQ(s.sim.ackCount(), 3u);
    }
}

TEST(Engine, PartialAnswerGivenUpWithoutAcknowledgeOrOnANewCommand) {
    sim::Options o;
    // Twelve bytes at four per packet, so the first packet cannot be the whole answer.
    o.packetData = 4;
    o.ackTimeout = 100ms;
    Served s(o);
    s.sim.script("LD", Answer::ok(counting(12)));
    s.sim.script("V9", Answer::ok(bytes("v")));

    s.client->sendFrame("LD");
    ASSERT_EQ(s.client->readPacket()->type(), 0x1D);
    // The quiet time of 300 ms is well beyond the acknowledge timeout of 100 ms.
    EXPECT_TRUE(s.client->drain(300ms).empty());  // timed out, the rest never comes
    s.client->sendAck();                          // too late: belongs to no answer
    s.client->sendFrame("V9");
    // Seven bytes are four of header, one of data and two of CRC.
    EXPECT_EQ(s.client->read(7), packet(0x06, bytes("v")));

    s.client->sendFrame("LD");
    ASSERT_EQ(s.client->readPacket()->type(), 0x1D);
    // This time the new command arrives in place of the acknowledge. It is answered at once, and
    // the rest of the old answer must not follow it.
    s.client->sendFrame("V9");
    EXPECT_EQ(s.client->read(7), packet(0x06, bytes("v")));
    EXPECT_TRUE(s.client->drain(200ms).empty());
}

TEST(Engine, ReceivingSkipsNoiseAndRefusesBadCrc) {
    sim::Options o;
    o.frameGap = 100ms;
    Served s(o);
    s.sim.script("EC", Answer::ok(bytes("e")));
    const Bytes reply = packet(0x06, bytes("e"));

    // Stray bytes, and an acknowledge-frame look-alike, before a frame.
    Bytes noisy{0x00, 0xFF, 0x42, 0x0C, 0x01, 0x99};
    const Bytes f = frame(bytes("EC"));
    noisy.insert(noisy.end(), f.begin(), f.end());
    s.client->write(noisy);
    EXPECT_EQ(s.client->read(reply.size()), reply);

    Bytes bad = frame(bytes("EC"));
    // Only the CRC is damaged; the payload still reads EC, so a simulator that ignored the CRC
    // would answer normally.
    bad.back() ^= 0x01;
    s.client->write(bad);
    EXPECT_EQ(s.client->read(7), packet(0x15, Bytes{6}));

    // A frame start whose frame never completes is dropped after the gap.
    s.client->write(Bytes{0x1B, 0xF0, 0x41});
    EXPECT_TRUE(s.client->drain(250ms).empty());
    s.client->sendFrame("EC");
    EXPECT_EQ(s.client->read(reply.size()), reply);

    // Bytes split across writes still make one frame.
    s.client->write(Bytes(f.begin(), f.begin() + 3));
    s.client->write(Bytes(f.begin() + 3, f.end()));
    EXPECT_EQ(s.client->read(reply.size()), reply);

    // The three are the frame after the noise, the one after the gap and the split one.
    EXPECT_EQ(s.sim.frames().size(), 3u);  // the bad one is not among them
    s.client->sendAck();
    EXPECT_TRUE(s.sim.waitAcks(1, 2s));
}

TEST(Engine, WorkSendsSynFirst) {
    sim::Options o;
    o.synInterval = 20ms;
    Served s(o);
    // 70 ms of work at one SYN every 20 ms leaves room for about three; the test asks for two to
    // allow for timing.
    s.sim.script("WK", Answer::ok(bytes("done")).withWork(70ms));
    s.client->sendFrame("WK");
    Bytes data;
    int syns = 0;
    const auto last = s.client->readAnswer(data, nullptr, &syns);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->type(), 0x06);
    EXPECT_EQ(data, bytes("done"));
    EXPECT_GE(syns, 2);
}

TEST(Engine, ScriptWinsAndTheMostSpecificPrefixWins) {
    Served s;
    Bytes t0 = bytes("01");
    // The key becomes "01" followed by a zero integer, a longer prefix than the plain "01" above.
    sim::appendI32(t0, 0);
    s.sim.script("01", Answer::nak(2));
    s.sim.script(t0, Answer::ok(bytes("table zero")));
    s.sim.script("V0", Answer::eot(43));  // over the register's own version answer

    Bytes t0rec = t0;
    sim::appendI32(t0rec, 0);
    Bytes t5rec = bytes("01");
    sim::appendI32(t5rec, 5);
    sim::appendI32(t5rec, 0);
    s.client->sendFrame(t0rec);
    EXPECT_EQ(s.client->readPacket()->data(), bytes("table zero"));
    // Table 5 does not match the longer key, so the short one answers with its refusal.
    s.client->sendFrame(t5rec);
    EXPECT_EQ(s.client->readPacket()->raw, packet(0x15, Bytes{2}));
    s.client->sendFrame("V0");
    EXPECT_EQ(s.client->readPacket()->raw, packet(0x04, Bytes{43}));

    // With the script gone, the register's own version answer of 32 bytes is back.
    s.sim.clearScript();
    s.client->sendFrame("V0");
    EXPECT_EQ(s.client->readPacket()->data().size(), 32u);
}

TEST(Engine, DataThenRefusalFromScript) {
    sim::Options o;
    o.packetData = 3;
    Served s(o);
    Answer a = Answer::nak(36);
    // A refusal has no room for data of its own, so the five bytes go ahead in two partial
    // packets, "abc" and "de", and the refusal closes the answer.
    a.data = bytes("abcde");
    s.sim.script("DR", a);
    s.client->sendFrame("DR");
    Bytes data;
    int partials = 0;
    const auto last = s.client->readAnswer(data, &partials);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->raw, packet(0x15, Bytes{36}));
    EXPECT_EQ(data, bytes("abcde"));
    EXPECT_EQ(partials, 2);
}

TEST(Engine, WaitFramesCountsWhatArrived) {
    Served s;
    // Nothing has been sent yet, so the wait has to run out and report failure.
    EXPECT_FALSE(s.sim.waitFrames(1, 50ms));
    s.client->sendFrame("V0");
    // Sent without reading the first answer; both frames must be recorded, in order.
    s.client->sendFrame("GM");
    EXPECT_TRUE(s.sim.waitFrames(2, 2s));
    EXPECT_EQ(s.sim.frames(), (std::vector<Bytes>{bytes("V0"), bytes("GM")}));
}

TEST(Engine, StopsCleanlyWhileBusy) {
    // Stopping must not wait for an endless SYN stream, a missing acknowledge or a full pty.
    sim::Simulator a;
    a.setFault(sim::Fault::synOnly());
    a.start();
    PtyClient ca(a.slavePath());
    ca.sendFrame("V0");
    // Receiving a packet proves that the SYN stream is under way before stop() is called.
    ASSERT_TRUE(ca.readPacket());
    a.stop();
    // A second stop on a stopped simulator has to return as well.
    a.stop();

    sim::Options o;
    o.packetData = 1;
    sim::Simulator b(o);
    b.script("BIG", Answer::ok(Bytes(100000, 0x33)));
    b.start();
    PtyClient cb(b.slavePath());
    cb.sendFrame("BIG");
    // One packet is taken and not acknowledged, so b is left waiting while the rest of the test
    // runs.
    ASSERT_TRUE(cb.readPacket());

    // No client reads: the sim blocks on the full pty buffer.
    sim::Options o2;
    o2.packetData = 253;
    sim::Simulator c(o2);
    // One mebibyte is far more than a pty buffers, so the write cannot finish without a reader.
    c.setFault(sim::Fault::garbage(Bytes(1 << 20, 0x55)));
    c.start();
    PtyClient cc(c.slavePath());
    cc.sendFrame("V0");
    // Waits until the command has arrived, so that stop() meets a simulator already busy with it.
    ASSERT_TRUE(c.waitFrames(1, 2s));
    c.stop();
    // The destructors stop b.
}

TEST(Engine, RestartsAfterStop) {
    sim::Simulator s;
    s.start();
    s.stop();
    s.start();
    // The path is asked for after the second start, and the client opens whatever is current then.
    PtyClient c(s.slavePath());
    c.sendFrame("V0");
    EXPECT_TRUE(c.readPacket());
}

TEST(Engine, SymlinkToTheSlave) {
    namespace fs = std::filesystem;
    // The process id keeps runs in parallel from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("simlink_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path link = dir / "ttyECR";
    {
        sim::Options o;
        o.linkPath = link.string();
        sim::Simulator s(o);
        // The link is in place from construction, before start().
        EXPECT_EQ(fs::read_symlink(link).string(), s.slavePath());
        s.start();
        PtyClient c(link.string());
        c.sendFrame("V0");
        EXPECT_TRUE(c.readPacket());
    }
    // symlink_status looks at the link itself; following it would report a dangling link as
    // absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

    // A stale link is replaced; a real file is never removed.
    fs::create_symlink("/nonexistent", link);
    {
        sim::Options o;
        o.linkPath = link.string();
        sim::Simulator s(o);
        EXPECT_EQ(fs::read_symlink(link).string(), s.slavePath());
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // simulator is built.
    std::ofstream(link) << "keep";
    sim::Options o;
    o.linkPath = link.string();
    // The refusal comes from the constructor, so no start() is needed to see it.
    EXPECT_THROW(sim::Simulator{o}, std::system_error);
    EXPECT_TRUE(fs::is_regular_file(link));
    fs::remove_all(dir);
}
