// The text transaction and the bulk transfer against the simulated register.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "file_bytes.h"
#include "sim_fixture.h"
#include "work_dir.h"

using sim::Answer;
using sim::Bytes;
using sim::Fault;
using testing_support::readFile;
using testing_support::SimLinkTest;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The bytes run 1, 8, 15 and so on and repeat after 256, which does not match the packet size of
// 253. Byte 253 is 236 and not 1, so a lost, doubled or swapped packet changes the data.
Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

class TransactionTest : public SimLinkTest {
  protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        // The process number and the test name keep tests that run at the same time out of each
        // other's folders. Removing the folder first clears what a killed run with the same number
        // may have left.
        dir = std::filesystem::temp_directory_path() /
              ("talvexio-tx-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "reply.bin";
    }
    void TearDown() override {
        // The link and the simulator are taken down before the folder, so that nothing still
        // writes into it while it is removed.
        SimLinkTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Runs one T1 exchange through the text or the bulk transaction and returns its code. The file
    // name is set on each call, but a file is wanted only when save is true. Callers must have the
    // port open unless they test just that.
    int32_t transact(bool bulk, bool save) {
        link->MkCmdFrame(std::string_view("T1"));
        // With 'm' the answer stays in RcvData after the exchange; with a space it would be
        // emptied, as KeepDataAndFilesFollowTheSwitches shows.
        link->KeepData = 'm';
        link->SaveFileName = file.string();
        // Each transaction has its own switch, and it is the negative of save. The switch of the
        // other transaction is left as it was.
        if (bulk)
            link->BulkNoSave = !save;
        else
            link->NoSave = !save;
        return bulk ? link->BulkSendRcv() : link->SendRcv();
    }

    std::filesystem::path dir, file;
};

}  // namespace

// One way for the register to answer, with the result expected from both transactions. The two
// differ just in whether the port survives, hence two columns for it.
struct Shape {
    const char* name;
    Answer answer;
    // Empty means that the answer is played as scripted; otherwise the fault distorts it on the
    // line.
    std::optional<Fault> fault;
    // Expected both as the return value and in LastErr.
    int32_t code;
    size_t data;     // bytes of RcvData afterwards
    bool port_open;  // for the text transaction
    bool bulk_port_open;
    bool file;  // a reply file is written
};

// Three groups of results: the register's own code for a proper refusal, 304 for a refusal with a
// zero or missing code, and 301 when no usable packet arrives. Data received before a refusal
// count as success. An unknown packet type closes the port in the text transaction but not in the
// bulk one. With packets of 253 bytes, 600 bytes make three: 253 + 253 + 94.
static std::vector<Shape> shapes() {
    return {
        {"ack without data", Answer::ok(), {}, 0, 0, true, true, false},
        {"one packet", Answer::ok(pattern(40)), {}, 0, 40, true, true, true},
        {"three packets", Answer::ok(pattern(600)), {}, 0, 600, true, true, true},
        {"wait packets first",
         Answer::ok(pattern(10)).withWork(std::chrono::milliseconds(200)),
         {},
         0,
         10,
         true,
         true,
         true},
        {"refusal", Answer::nak(36), {}, 36, 0, true, true, false},
        {"error packet", Answer::eot(5), {}, 5, 0, true, true, false},
        {"data then refusal", Answer::ok(pattern(300)), Fault::dataThenNak(40), 0, 300, true, true,
         true},
        {"leading zero", Answer::ok(pattern(20)), Fault::leadingZero(), 0, 20, true, true, true},
        // Refusals no register may send are failures, whatever RxBuf held from the packet
        // before (the follow-up exchange of every case leaves data there).
        {"refusal with code 0", Answer::ok(), Fault::zeroCode(), 304, 0, true, true, false},
        {"error packet with code 0", Answer::ok(), Fault::zeroCode(0x04), 304, 0, true, true,
         false},
        {"refusal without a code", Answer::ok(), Fault::noCode(), 304, 0, true, true, false},
        {"error packet without a code", Answer::ok(), Fault::noCode(0x04), 304, 0, true, true,
         false},
        {"zero-length refusal", Answer::nak(36), Fault::zeroLength(), 304, 0, true, true, false},
        {"zero-length error packet", Answer::eot(5), Fault::zeroLength(), 304, 0, true, true,
         false},
        {"data then refusal with code 0", Answer::ok(pattern(300)), Fault::dataThenNak(0), 0, 300,
         true, true, true},
        {"wait packets glued to the answer", Answer::ok(pattern(20)), Fault::garbage([] {
             // Two SYN packets are put directly in front of the answer, so one read can deliver
             // all three. The link has to split them by their lengths and still find the 20 bytes.
             Bytes b = sim::makeSyn();
             const Bytes syn = sim::makeSyn();
             b.insert(b.end(), syn.begin(), syn.end());
             return b;
         }()),
         0, 20, true, true, true},
        {"zero-length packet", Answer::ok(), Fault::zeroLength(), 0, 0, true, true, false},
        {"silence", Answer::ok(), Fault::silence(), 301, 0, false, false, false},
        {"unknown type", Answer::ok(pattern(20)), Fault::unknownType(), 301, 0, false, true, false},
        {"truncated body", Answer::ok(pattern(20)), Fault::truncated(3), 301, 0, false, false,
         false},
        {"short header", Answer::ok(pattern(20)), Fault::shortHeader(2), 301, 0, false, false,
         false},
    };
}

TEST_F(TransactionTest, AnswerShapes) {
    for (bool bulk : {false, true}) {
        for (const Shape& s : shapes()) {
            SCOPED_TRACE(std::string(s.name) + (bulk ? " (bulk)" : " (text)"));
            // A case that ends in 301 may have closed the port, and the next one needs it open.
            if (!link->PortOpened) {
                ASSERT_TRUE(open());
            }
            // The file of the previous case must be gone, or the check for a written file would
            // find the old one.
            std::filesystem::remove(file);
            simulator->clearScript();
            simulator->script("T1", s.answer);
            if (s.fault) simulator->setFault(*s.fault);
            const int32_t rc = transact(bulk, true);
            EXPECT_EQ(rc, s.code);
            EXPECT_EQ(link->LastErr, s.code);
            EXPECT_TRUE(link->PortReady);
            EXPECT_EQ(link->RcvData.size(), s.data);
            EXPECT_EQ(bool(link->PortOpened), bulk ? s.bulk_port_open : s.port_open);
            EXPECT_EQ(std::filesystem::exists(file), s.file);
            EXPECT_FALSE(bulk ? link->BulkNoSave : link->NoSave);
            // The data on file are compared with the scripted answer and not with RcvData, so an
            // error common to both copies cannot hide.
            if (s.file && s.data) {
                Bytes expect = s.answer.data;
                EXPECT_EQ(readFile(file), std::string(expect.begin(), expect.end()));
            }
            simulator->clearFault();
            // The line is usable afterwards: the next exchange works.
            if (!link->PortOpened) {
                ASSERT_TRUE(open());
            }
            simulator->clearScript();
            simulator->script("T1", Answer::ok(pattern(5)));
            // Besides proving the line usable, this leaves five bytes of a good answer behind for
            // the next case to ignore.
            EXPECT_EQ(transact(bulk, false), 0);
            EXPECT_EQ(link->RcvData, pattern(5));
        }
    }
}

TEST_F(TransactionTest, PartialPacketsAreAcknowledgedAndCounted) {
    // 253 * 3 + 10 = 769 bytes travel in four packets. The three full ones are acknowledged, while
    // the closing one is not, so the count is one less than the number of packets.
    simulator->script("T1", Answer::ok(pattern(253 * 3 + 10)));
    ASSERT_EQ(transact(true, false), 0);
    EXPECT_EQ(simulator->ackCount(), 3u);
    EXPECT_EQ(link->RcvData, pattern(253 * 3 + 10));
    std::vector<std::string> panel1;
    // Other panels may get texts of their own; the packet counter goes to panel 1.
    for (auto& [panel, text] : record.status) {
        if (panel == 1) panel1.push_back(text);
    }
    EXPECT_EQ(panel1, (std::vector<std::string>{"#1", "#2", "#3", "#4"}));
}

TEST_F(TransactionTest, BeepsAndLogLines) {
    simulator->script("T1", Answer::eot(7));
    EXPECT_EQ(transact(false, false), 7);
    // An error reported by the register and a failure of the line have different signals: 300 and
    // 50 here, 200 and 50 below.
    EXPECT_EQ(record.beeps.back(), std::make_pair(300, 50));

    simulator->setFault(Fault::truncated(2));
    EXPECT_EQ(transact(false, false), 301);
    EXPECT_EQ(record.beeps.back(), std::make_pair(200, 50));

    // A refusal after data passes as success, but the register's code is never silent.
    ASSERT_TRUE(open());
    simulator->clearScript();
    simulator->script("T1", Answer::ok(pattern(50)));
    simulator->setFault(Fault::dataThenNak(40));
    record.log.clear();
    EXPECT_EQ(transact(false, false), 0);
    ASSERT_EQ(record.log.size(), 1u);
    // rfind with position 0 tests whether the line starts with the code, leaving the text after it
    // open.
    EXPECT_EQ(record.log[0].rfind("40-", 0), 0u);

    record.log.clear();
    simulator->setFault(Fault::unknownType(0x55));
    EXPECT_EQ(transact(true, false), 301);
    ASSERT_FALSE(record.log.empty());
    // The log shows the packet type in decimal: 0x55 is 85.
    EXPECT_EQ(record.log[0], "85 Unknown Error !");
}

TEST_F(TransactionTest, KeepDataAndFilesFollowTheSwitches) {
    simulator->script("T1", Answer::ok(pattern(30)));
    link->MkCmdFrame(std::string_view("T1"));
    link->KeepData = ' ';
    link->NoSave = false;
    link->SaveFileName = file.string();
    EXPECT_EQ(link->SendRcv(), 0);
    EXPECT_TRUE(link->RcvData.empty());
    EXPECT_EQ(readFile(file).size(), 30u);
    // The data dropped still count as the answer they were.
    EXPECT_EQ(link->RcvCount, 30u);

    // An answer without data leaves no old file behind to pass for it.
    simulator->clearScript();
    simulator->script("T1", Answer::ok());
    EXPECT_EQ(transact(false, true), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(link->RcvCount, 0u);

    // With BulkNoSave the data are kept, no file is written and CurFileName stays.
    simulator->clearScript();
    simulator->script("T1", Answer::ok(pattern(30)));
    link->CurFileName = "before";
    EXPECT_EQ(transact(true, false), 0);
    EXPECT_EQ(link->RcvData.size(), 30u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(link->CurFileName, "before");
    EXPECT_EQ(transact(true, true), 0);
    EXPECT_EQ(link->CurFileName, file.string());
}

TEST_F(TransactionTest, SynOnlyTogglesTheSignThenDropsTheLine) {
    simulator->script("T1", Answer::ok());
    simulator->setFault(Fault::synOnly());
    // The register keeps the link alive with SYN packets until it falls silent.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        simulator->stop();
    });
    const int32_t rc = transact(true, false);
    stopper.join();
    EXPECT_EQ(rc, 301);
    EXPECT_FALSE(link->PortOpened);
    // Losing the line in a bulk transfer is reported through the hook once, not again for each
    // further failed read.
    EXPECT_EQ(record.disconnects, 1);
    std::vector<std::string> signs;
    for (auto& [panel, text] : record.status) {
        if (panel == 1) signs.push_back(text);
    }
    // Guards the three accesses below. The sign changes with each waiting packet, starting with a
    // plus.
    ASSERT_GE(signs.size(), 3u);
    EXPECT_EQ(signs[0], "+");
    EXPECT_EQ(signs[1], "-");
    EXPECT_EQ(signs[2], "+");
}

TEST_F(TransactionTest, AfterARefusalAnAckWithoutDataSucceeds) {
    simulator->script("T1", Answer::nak(36));
    EXPECT_EQ(transact(true, false), 36);
    // The refusal leaves OkFlag false, so the second exchange has to set it again by itself,
    // although its answer brings no data.
    EXPECT_FALSE(link->OkFlag);
    simulator->clearScript();
    simulator->script("T1", Answer::ok());
    EXPECT_EQ(transact(true, false), 0);
    EXPECT_TRUE(link->OkFlag);
}

TEST_F(TransactionTest, OneExchangeAtATime) {
    simulator->script("T1", Answer::ok(pattern(10)).withWork(std::chrono::milliseconds(400)));
    simulator->script("T2", Answer::ok(pattern(3)));
    std::thread worker([this] {
        auto exchange = link->LockExchange();
        EXPECT_EQ(transact(true, false), 0);
    });
    // Wait until the worker's exchange holds the line.
    ASSERT_TRUE(simulator->waitFrames(1, std::chrono::milliseconds(2000)));
    // The frame buffer belongs to the running exchange: this thread builds no frame of its own.
    EXPECT_FALSE(link->CheckReady());
    EXPECT_EQ(link->LastErr, 308);
    EXPECT_EQ(exec("pay;1;1;"), "308;");
    EXPECT_EQ(exec("get_dir;"), "308;");
    worker.join();
    EXPECT_TRUE(link->PortReady);
    EXPECT_EQ(simulator->frames().size(), 1u);
}

TEST_F(TransactionTest, ClosedPortAndOversizedPayload) {
    link->CloseCom();
    // PortReady says that no exchange is running, not that the port is open, so it stays true here
    // and after each refusal below.
    EXPECT_TRUE(link->PortReady);
    EXPECT_EQ(transact(false, false), 305);
    EXPECT_EQ(transact(true, false), 305);
    EXPECT_TRUE(link->PortReady);
    ASSERT_TRUE(open());
    // A payload of 300 bytes does not fit a frame. MkCmdFrame reports it, and a send that follows
    // anyway gives 302 instead of sending the frame built before it.
    EXPECT_FALSE(link->MkCmdFrame(std::string(300, 'x')));
    EXPECT_EQ(link->SendRcv(), 302);
    EXPECT_EQ(link->BulkSendRcv(), 302);
    EXPECT_TRUE(simulator->frames().empty());
    EXPECT_TRUE(link->PortReady);
}

// A stop asked while the register finishes a command it has taken waits for the closing
// packet: what the register confirmed is never reported as stopped.
TEST_F(TransactionTest, StopAfterTheFrameTakesTheRegistersConfirmation) {
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "text");
        simulator->clearScript();
        // The stop at 60 ms falls in the middle of the 120 ms of work: after the frame was taken
        // and before the answer.
        simulator->script("T1", Answer::ok(pattern(5)).withWork(120ms));
        std::thread stopper([&] {
            std::this_thread::sleep_for(60ms);
            link->StopReq = true;
        });
        const int32_t rc = transact(bulk, false);
        stopper.join();
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(link->RcvData, pattern(5));
        // The text transaction reports success in CmdOk and the bulk one in OkFlag.
        EXPECT_TRUE(bulk ? bool(link->OkFlag) : link->CmdOk);
        EXPECT_TRUE(link->PortReady);
        // The request stays until it is taken back; left standing, it would make the next round
        // end with 314 before sending.
        link->StopReq = false;
    }
}

TEST_F(TransactionTest, ReplyFileThatCannotBeWrittenIsAWriteError) {
    simulator->script("T1", Answer::ok(pattern(10)));
    // The parent folder does not exist, so the file cannot be created, whatever rights the user
    // running the test has.
    file = dir / "no-such-folder" / "reply.bin";
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "text");
        record.log.clear();
        EXPECT_EQ(transact(bulk, true), 312);
        EXPECT_EQ(link->LastErr, 312);
        EXPECT_FALSE(bulk ? bool(link->OkFlag) : link->CmdOk);
        EXPECT_TRUE(link->PortReady);
        EXPECT_TRUE(link->PortOpened);
        EXPECT_FALSE(bulk ? link->BulkNoSave : link->NoSave);
        // The exchange itself went well: the data are in memory and the port stays open. The 312
        // speaks of the file alone.
        EXPECT_EQ(link->RcvData, pattern(10));
        ASSERT_EQ(record.log.size(), 1u);
        EXPECT_EQ(record.log[0].rfind("312-", 0), 0u) << record.log[0];
        EXPECT_NE(record.log[0].find("reply.bin"), std::string::npos) << record.log[0];
    }
    // Through the dispatcher the result line carries the code.
    testing_support::WorkDir work;
    std::filesystem::create_directory("mem0_16.bin");  // a folder where the dump's file goes
    EXPECT_EQ(exec("get_flash;0;16;"), "312;");
    EXPECT_EQ(link->LastErr, 312);
    EXPECT_TRUE(link->PortReady);
    // Another length gives another file name, which no folder occupies, so the same command now
    // succeeds.
    EXPECT_EQ(exec("get_flash;0;17;"), "0;");
    EXPECT_EQ(testing_support::WorkDir::read("mem0_17.bin").size(), 17u);
}

TEST_F(TransactionTest, AStopEndsAWaitForTheRegister) {
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "text");
        simulator->clearScript();
        simulator->script("T1", Answer::ok(pattern(5)));
        // The register keeps sending SYN packets and no answer, so neither a timeout nor data can
        // end the wait. What ends it has to be the stop.
        simulator->setFault(Fault::synOnly());
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        // Without a stop the wait would never end; the register falls silent after a while,
        // so that a link that misses the stop fails instead of hanging.
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            // The predicate covers a finish before the wait begins: done is already true then, and
            // the thread returns without stopping the simulator.
            if (!cv.wait_for(lock, 5s, [&] { return done; })) simulator->stop();
        });
        Clock::time_point stopped_at;
        std::thread stopper([&] {
            std::this_thread::sleep_for(300ms);
            // The time is taken before the request is made, so the measured delay covers the full
            // reaction of the link. The main thread reads it after the join.
            stopped_at = Clock::now();
            link->StopReq = true;
        });
        const int32_t rc = transact(bulk, false);
        const auto ended_at = Clock::now();
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_all();
        stopper.join();
        watchdog.join();
        EXPECT_EQ(rc, 314);
        EXPECT_EQ(link->LastErr, 314);
        EXPECT_LT(ended_at - stopped_at, 600ms);
        // A stop is no failure of the line: unlike with 301, the port stays open and can be used
        // for the next command.
        EXPECT_TRUE(link->PortOpened);
        EXPECT_TRUE(link->PortReady);
        EXPECT_TRUE(link->RcvData.empty());
        EXPECT_FALSE(bulk ? bool(link->OkFlag) : link->CmdOk);

        // While the request stands, nothing goes out.
        const size_t frames = simulator->frames().size();
        EXPECT_EQ(transact(bulk, false), 314);
        EXPECT_EQ(exec("get_status;"), "314;");
        EXPECT_EQ(simulator->frames().size(), frames);

        // The next job's command gets its own answer.
        link->StopReq = false;
        simulator->clearScript();
        simulator->script("T1", Answer::ok(pattern(9)));
        EXPECT_EQ(transact(bulk, false), 0);
        // Nine bytes instead of five tell this answer from a late one to the stopped command.
        EXPECT_EQ(link->RcvData, pattern(9));
    }
}

TEST_F(TransactionTest, ADeviceThatIsGoneIsClosedAndOpensAnew) {
    // Plays plugging the device in again: a new simulator has a new path, so the resolver must be
    // replaced as well. It knows the path for kPort and gives an empty string for other numbers.
    auto restart = [this] {
        sim::Options o;
        o.synInterval = std::chrono::milliseconds(50);
        simulator = std::make_unique<sim::Simulator>(o);
        simulator->start();
        const std::string path = simulator->slavePath();
        link->sio.setResolver([path](int n) { return n == kPort ? path : std::string(); });
    };
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "text");
        // Gone before the frame goes out: the write fails for good, and the port is closed
        // so that the next open finds the device again.
        simulator.reset();
        record.disconnects = 0;
        EXPECT_EQ(transact(bulk, false), 301);
        EXPECT_FALSE(link->PortOpened);
        EXPECT_FALSE(link->sio.isOpen(kPort));
        EXPECT_TRUE(link->PortReady);
        // The bulk transfer reports the lost line through the disconnect hook, while the text
        // transaction closes the port without that call.
        EXPECT_EQ(record.disconnects, bulk ? 1 : 0);
        restart();
        ASSERT_TRUE(open());
        simulator->script("T1", Answer::ok(pattern(6)));
        EXPECT_EQ(transact(bulk, false), 0);
        EXPECT_EQ(link->RcvData, pattern(6));

        // Gone while the link waits for the answer.
        simulator->script("T1", Answer::ok(pattern(6)).withWork(3s));
        std::thread unplug([this] {
            // The second frame counts from the restart: the first was the good exchange just
            // above. Waiting for it makes sure that the link is already waiting for an answer when
            // the device goes.
            simulator->waitFrames(2, 2s);
            std::this_thread::sleep_for(100ms);
            simulator.reset();
        });
        const auto t0 = Clock::now();
        EXPECT_EQ(transact(bulk, false), 301);
        unplug.join();
        // Less than the three seconds of work, so the end came from noticing the lost device and
        // not from waiting the answer out.
        EXPECT_LT(Clock::now() - t0, 2s);
        EXPECT_FALSE(link->PortOpened);
        EXPECT_FALSE(link->sio.isOpen(kPort));
        EXPECT_TRUE(link->PortReady);
        restart();
        ASSERT_TRUE(open());
    }
}

TEST_F(TransactionTest, APortClosedUnderARunningReadEndsTheExchange) {
    simulator->script("T1", Answer::ok(pattern(5)));
    simulator->script("T2", Answer::ok(pattern(7)));
    simulator->setFault(Fault::synOnly());
    std::thread closer([this] {
        // The close has to hit a read that is under way, so it waits for the frame and then a
        // little longer.
        simulator->waitFrames(1, 2s);
        std::this_thread::sleep_for(200ms);
        link->CloseCom();
    });
    const auto t0 = Clock::now();
    EXPECT_EQ(transact(false, false), 301);
    closer.join();
    // The closer acts about 200 ms after the frame, and the exchange has to end soon after,
    // although SYN packets were still coming.
    EXPECT_LT(Clock::now() - t0, 1500ms);
    EXPECT_FALSE(link->PortOpened);
    EXPECT_FALSE(link->sio.isOpen(kPort));
    EXPECT_TRUE(link->PortReady);
    ASSERT_TRUE(open());
    link->MkCmdFrame(std::string_view("T2"));
    link->NoSave = true;
    EXPECT_EQ(link->SendRcv(), 0);
    // T2 has seven bytes and T1 five, so data left over from the broken exchange would be noticed.
    EXPECT_EQ(link->RcvData, pattern(7));
}

// The register paced at 115200 baud, so that long answers take their time on the line.
class PacedTransactionTest : public TransactionTest {
  protected:
    void customize(sim::Options& o) override { o.baud = 115200; }
};

TEST_F(PacedTransactionTest, ARefusedExchangeTouchesNothingOfTheRunningOne) {
    // 253 * 40 = 10120 bytes; at ten bits a byte, 115200 baud carries 11520 bytes a second, which
    // makes about 0.9 s.
    constexpr size_t kPackets = 40;  // about a second on the line
    const Bytes data = pattern(253 * kPackets);
    simulator->script("T1", Answer::ok(data));
    // What the bulk transfer leaves alone, a refused exchange must leave alone too.
    link->CmdOk = true;
    link->DevErr = true;
    link->LastMsg = "before";
    link->ParamList = {"before"};
    link->CmdLine = "get_status;";
    link->LastErr = 77;         // a bulk transfer sets it at its end
    std::vector<int32_t> seen;  // LastErr at every packet of the transfer
    // This replaces the fixture's hook. It runs during the transfer, once for each packet, and
    // seen is read only after the thread has been joined.
    link->hooks.status = [&](int, const std::string&) { seen.push_back(link->LastErr); };
    int32_t rc = -1;
    std::thread transfer([&] { rc = transact(true, true); });
    ASSERT_TRUE(simulator->waitFrames(1, 2s));
    int refused = 0;
    // Until a few packets before the end, so that no call of ours comes after it.
    while (simulator->ackCount() + 4 < kPackets) {
        // The refused call gets its 308 as the return value, while the transfer goes on seeing 77
        // in LastErr.
        EXPECT_EQ(link->SendRcv(), 308);
        EXPECT_EQ(link->BulkSendRcv(), 308);
        std::string reply;
        EXPECT_EQ(link->ExecCmd(reply), 308);
        EXPECT_EQ(reply, "308;");
        refused += 3;
    }
    transfer.join();
    // Three calls a round mean at least eleven rounds, so the refusals really did fall across the
    // running transfer and not just at one moment.
    EXPECT_GT(refused, 30);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(link->LastErr, 0);
    EXPECT_TRUE(link->OkFlag);
    EXPECT_FALSE(link->BulkAborted);
    EXPECT_TRUE(link->PortReady);
    EXPECT_EQ(link->RcvData, data);
    EXPECT_EQ(readFile(file), std::string(data.begin(), data.end()));
    EXPECT_EQ(link->CurFileName, file.string());
    EXPECT_TRUE(link->CmdResult.empty());
    EXPECT_TRUE(link->CmdOk);
    EXPECT_TRUE(link->DevErr);
    EXPECT_EQ(link->LastMsg, "before");
    EXPECT_EQ(link->ParamList, ecr::TStringDynArray{"before"});
    // One entry for each packet, the last included, which shows that LastErr was watched from the
    // beginning to the end.
    ASSERT_EQ(seen.size(), kPackets);
    for (int32_t v : seen) EXPECT_EQ(v, 77);
}

TEST_F(PacedTransactionTest, AStopEndsALongAnswerWithinAPacket) {
    // 253 * 60 = 15180 bytes take about 1.3 s, so a stop after five packets leaves most of the
    // answer still to come.
    constexpr size_t kPackets = 60;  // well over a second on the line
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "text");
        simulator->clearScript();
        simulator->script("T1", Answer::ok(pattern(253 * kPackets)));
        // An old file of that name must not pass for the stopped answer.
        std::ofstream(file) << "an old answer";
        // The simulator counts on over both rounds, so each round measures from its own start.
        const size_t acks = simulator->ackCount();
        Clock::time_point stopped_at;
        std::thread stopper([&] {
            while (simulator->ackCount() < acks + 5) std::this_thread::sleep_for(1ms);
            stopped_at = Clock::now();
            link->StopReq = true;
        });
        const int32_t rc = transact(bulk, true);
        const auto ended_at = Clock::now();
        stopper.join();
        EXPECT_EQ(rc, 314);
        EXPECT_LT(ended_at - stopped_at, 500ms);
        // A complete answer would bring 59 acknowledgements, one less than its packets. Fewer
        // prove that the transfer was cut short.
        EXPECT_LT(simulator->ackCount(), acks + kPackets - 1);
        EXPECT_TRUE(link->RcvData.empty());
        EXPECT_TRUE(link->PortOpened);
        EXPECT_TRUE(link->PortReady);
        EXPECT_FALSE(link->BulkNoSave);
        // In the second round NoSave was last set to true for the first round's follow-up
        // exchange, so finding it false shows that the switch does not outlast the exchanges.
        EXPECT_FALSE(link->NoSave);
        // The text transaction removes the old answer; the bulk transfer writes none.
        if (bulk)
            EXPECT_EQ(readFile(file), "an old answer");
        else
            EXPECT_FALSE(std::filesystem::exists(file));

        link->StopReq = false;
        simulator->script("T2", Answer::ok(pattern(7)));
        link->MkCmdFrame(std::string_view("T2"));
        link->NoSave = link->BulkNoSave = true;
        EXPECT_EQ(bulk ? link->BulkSendRcv() : link->SendRcv(), 0);
        // The rest of the stopped answer must not leak into this one: exactly the seven bytes of
        // T2 are expected.
        EXPECT_EQ(link->RcvData, pattern(7));
    }
}

class PortTest : public SimLinkTest {};

TEST_F(PortTest, OpenComOnAnOpenPortChangesNothing) {
    // The configuration now names another port than the open one. OpenCom still succeeds, clears
    // LastErr and leaves the open port alone.
    link->PortCfg.PortNo = 7;
    link->LastErr = 99;
    EXPECT_TRUE(link->OpenCom());
    EXPECT_EQ(link->LastErr, 0);
    // The port stays reachable under the number it was opened with, and closes for real.
    simulator->script("T1", Answer::ok(pattern(4)));
    link->MkCmdFrame(std::string_view("T1"));
    link->NoSave = true;
    EXPECT_EQ(link->SendRcv(), 0);
    link->CloseCom();
    EXPECT_FALSE(link->sio.isOpen(kPort));
    link->CloseCom();  // a second close is harmless
    EXPECT_TRUE(link->PortReady);
}

TEST_F(PortTest, ReadTimeoutFollowsTheBaudRow) {
    struct Case {
        int idx;
        int32_t ms;
    } cases[] = {{16, 1800}, {12, 20520}, {0, 3960000}};
    for (const auto& c : cases) {
        // OpenCom does nothing on an open port, so without the close the new speed would not be
        // applied.
        link->CloseCom();
        // The speed is chosen by its row in the table of baud rates: row 16 is 115200 and row 12
        // is 9600, and slower rows wait longer.
        testing_support::setLine(link->PortCfg, kPort, c.idx);
        ASSERT_TRUE(link->OpenCom()) << c.idx;
        EXPECT_EQ(link->sio.readTimeout(kPort), c.ms) << c.idx;
    }
}

TEST_F(PortTest, LineSettingsReachTheDevice) {
    // A pseudo-terminal keeps eight data bits and no parity whatever it is told, so only
    // the speed, the stop bits and the flow control can be read back here.
    struct Case {
        int baud, parity, data, stop;
        bool rtscts, xonxoff;
        speed_t speed;
        tcflag_t cflags;
    } cases[] = {
        {16, 0, 3, 0, false, false, B115200, 0},
        {12, 2, 2, 1, true, false, B9600, CSTOPB | CRTSCTS},
        {9, 1, 3, 0, true, true, B2400, CRTSCTS},
        {13, 3, 0, 0, false, false, B19200, 0},
        {19, 4, 1, 1, false, false, B921600, CSTOPB},
    };
    for (const auto& c : cases) {
        link->CloseCom();
        testing_support::setLine(link->PortCfg, kPort, c.baud);
        ecr::SetParityIdx(link->PortCfg, c.parity);
        ecr::SetDataBitsIdx(link->PortCfg, c.data);
        ecr::SetStopBitsIdx(link->PortCfg, c.stop);
        link->PortCfg.RtsCts = c.rtscts;
        link->PortCfg.XonXoff = c.xonxoff;
        ASSERT_TRUE(link->OpenCom()) << c.baud;
        struct termios t;
        // Asks the system for the settings of the open device, so the check covers what was
        // applied and not what PortCfg says.
        ASSERT_EQ(tcgetattr(link->sio.nativeHandle(kPort), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        // Other control bits, such as the data bits, are masked out, and the two left must match
        // exactly. A flag remaining from the previous case would fail here.
        EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), c.cflags) << c.baud;
        EXPECT_EQ(bool(t.c_iflag & IXON), c.xonxoff) << c.baud;
    }
    // 7200 baud has no constant of its own and still opens.
    link->CloseCom();
    testing_support::setLine(link->PortCfg, kPort, 11);
    EXPECT_TRUE(link->OpenCom());
}

TEST(PortErrors, UnknownOrMissingDeviceGives301WithTheCause) {
    // No fixture and no simulator are needed, as neither port can be opened. Port 2 resolves to a
    // path that does not exist, other numbers to no path at all.
    ecr::EcrLink l;
    l.sio.setResolver(
        [](int n) { return n == 2 ? std::string("/dev/no-such-tty") : std::string(); });
    testing_support::setLine(l.PortCfg, 2);
    EXPECT_FALSE(l.OpenCom());
    EXPECT_EQ(l.LastErr, 301);
    EXPECT_FALSE(l.PortOpened);
    // LastErr is 301 in both cases; the system's own text, kept by the port layer, tells the
    // cause.
    EXPECT_NE(l.sio.lastOsError().find("No such file"), std::string::npos) << l.sio.lastOsError();
    testing_support::setLine(l.PortCfg, 3);
    EXPECT_FALSE(l.OpenCom());
    EXPECT_EQ(l.LastErr, 301);
}

namespace {

// One Bulk call depends on nothing the commands before left in the link's switches, leaves
// them and RcvData alone, and hands back what came.
TEST_F(TransactionTest, BulkCallTakesItsOwnSwitchesAndLeavesTheLinksAlone) {
    const std::filesystem::path other = dir / "other.bin";
    struct Case {
        const char* name;
        bool reply;  // a reply file named
        bool keep;
    };
    const Case cases[] = {
        {"file and data", true, true},
        {"file only", true, false},
        {"data only", false, true},
        {"neither", false, false},
    };
    simulator->script("B7", Answer::ok(pattern(253 * 2 + 5)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        // What a status read or a text command to another file leaves behind.
        link->KeepData = 'x';
        link->BulkNoSave = !c.reply;
        link->NoSave = true;
        link->SaveFileName = other.string();
        link->RcvData = Bytes{1, 2, 3};
        link->CurFileName = "before";
        record.status.clear();
        std::vector<std::pair<size_t, size_t>> seen;
        ecr::BulkRequest r;
        r.prefix = "B";
        r.entry = "7";
        r.replyFile = c.reply ? file.string() : std::string();
        r.keepData = c.keep;
        r.progress = [&](const ecr::BulkProgress& p) { seen.emplace_back(p.packets, p.bytes); };
        const ecr::BulkResult out = link->Bulk(r);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.received, 253u * 2 + 5);
        EXPECT_FALSE(out.aborted);
        EXPECT_EQ(out.fileWritten, c.reply);
        EXPECT_EQ(out.data, c.keep ? pattern(253 * 2 + 5) : Bytes());
        EXPECT_EQ(std::filesystem::exists(file), c.reply);
        if (c.reply) {
            const Bytes want = pattern(253 * 2 + 5);
            EXPECT_EQ(readFile(file), std::string(want.begin(), want.end()));
        }
        EXPECT_FALSE(std::filesystem::exists(other));
        EXPECT_EQ(link->CurFileName, c.reply ? file.string() : std::string("before"));
        EXPECT_EQ(link->KeepData, 'x');
        EXPECT_EQ(link->BulkNoSave, !c.reply);
        EXPECT_EQ(link->SaveFileName, other.string());
        EXPECT_TRUE(link->RcvData.empty());
        EXPECT_EQ(seen, (std::vector<std::pair<size_t, size_t>>{{1, 253}, {2, 506}, {3, 511}}));
        // The link's own activity text still reaches the status bar.
        std::vector<std::string> panel1;
        for (auto& [panel, text] : record.status)
            if (panel == 1) panel1.push_back(text);
        EXPECT_EQ(panel1, (std::vector<std::string>{"#1", "#2", "#3"}));
    }
    EXPECT_EQ(payloads(), std::vector<std::string>(4, "B7"));
}

TEST_F(TransactionTest, BulkProgressMayTakeOverTheStatusAndItsStopEndsTheTransfer) {
    simulator->script("B7", Answer::ok(pattern(253 * 3 + 5)));
    ecr::BulkRequest r;
    r.prefix = "B7";
    r.replyFile = file.string();
    r.keepData = true;
    r.progressShowsStatus = true;
    std::vector<std::string> texts;
    bool stop = false;
    r.progress = [&](const ecr::BulkProgress& p) {
        texts.emplace_back(p.status);
        stop = p.packets >= 2;
    };
    r.stop = [&] { return stop; };
    const ecr::BulkResult out = link->Bulk(r);
    EXPECT_EQ(out.code, 314);
    EXPECT_EQ(out.received, 0u);
    EXPECT_TRUE(out.data.empty());
    EXPECT_FALSE(out.fileWritten);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(texts, (std::vector<std::string>{"#1", "#2"}));
    for (auto& [panel, text] : record.status) EXPECT_NE(panel, 1) << text;
    EXPECT_FALSE(link->StopReq);
    // The port stays open and the next transfer runs whole.
    stop = false;
    r.stop = {};
    texts.clear();
    EXPECT_EQ(link->Bulk(r).data, pattern(253 * 3 + 5));
    EXPECT_EQ(texts.back(), "#4");
}

}  // namespace
