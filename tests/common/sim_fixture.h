// A simulated register on a pseudo-terminal and a link opened on it, for tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ecr_link.h"
#include "simulator.h"

namespace testing_support {

struct LinkRecord {
    std::mutex mutex;
    std::vector<std::pair<int, int>> beeps;
    std::vector<int> sleeps;
    std::vector<std::pair<int, std::string>> status;
    std::vector<std::string> log;
    int disconnects = 0;
};

// Binds the link's hooks to a record: beeps and pauses cost no time in tests.
inline void recordHooks(ecr::EcrLink& l, LinkRecord& r) {
    l.hooks.beep = [&r](int f, int ms) {
        std::lock_guard g(r.mutex);
        r.beeps.emplace_back(f, ms);
    };
    l.hooks.sleep = [&r](int ms) {
        std::lock_guard g(r.mutex);
        r.sleeps.push_back(ms);
    };
    l.hooks.status = [&r](int panel, const std::string& t) {
        std::lock_guard g(r.mutex);
        r.status.emplace_back(panel, t);
    };
    l.hooks.msg_put = [&r](const std::string& t) {
        std::lock_guard g(r.mutex);
        r.log.push_back(t);
    };
    l.hooks.disconnect = [&r] {
        std::lock_guard g(r.mutex);
        ++r.disconnects;
    };
}

// Port settings of a register on COM<port> at 115200 8N1.
inline void setLine(ecr::TPortCfg& c, int port, int baudIdx = 16) {
    c = ecr::TPortCfg{};
    c.PortNo = port;
    ecr::SetBaudIdx(c, baudIdx);
    ecr::SetParityIdx(c, 0);
    ecr::SetDataBitsIdx(c, 3);
    ecr::SetStopBitsIdx(c, 0);
    c.DtrOn = true;
    c.RtsOn = true;
}

// A command line the link refuses before sending anything.
struct Refusal {
    std::string line;
    std::string reply;
    const char* msg;  // nullptr: LastMsg stays the command line
};

class SimLinkTest : public ::testing::Test {
  protected:
    static constexpr int kPort = 1;
    // Every read of the link waits this long for the register: short, but well above the
    // simulator's SYN cadence.
    static constexpr int kReadTimeoutMs = 600;

    void SetUp() override {
        sim::Options o;
        o.synInterval = std::chrono::milliseconds(50);
        customize(o);
        simulator = std::make_unique<sim::Simulator>(o);
        simulator->start();
        link = std::make_unique<ecr::EcrLink>();
        recordHooks(*link, record);
        const std::string path = simulator->slavePath();
        link->sio.setResolver([path](int n) { return n == kPort ? path : std::string(); });
        setLine(link->PortCfg, kPort);
        ASSERT_TRUE(open());
    }

    void TearDown() override {
        link.reset();
        simulator.reset();
    }

    virtual void customize(sim::Options&) {}

    bool open() {
        if (!link->OpenCom()) return false;
        link->sio.sio_SetReadTimeouts(kPort, kReadTimeoutMs, 0);
        return true;
    }

    // Runs one command line; returns the result line.
    std::string exec(const std::string& line) {
        link->CmdLine = line;
        std::string reply;
        link->ExecCmd(reply);
        return reply;
    }

    // Every line gets its reply and message, and nothing reaches the register.
    void expectRefusedBeforeSending(std::span<const Refusal> cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            EXPECT_EQ(exec(c.line), c.reply);
            EXPECT_EQ(link->LastMsg, c.msg ? std::string(c.msg) : c.line);
        }
        EXPECT_TRUE(payloads().empty());
    }

    // Payloads the register received, as strings.
    std::vector<std::string> payloads() const {
        std::vector<std::string> out;
        for (const auto& f : simulator->frames()) out.emplace_back(f.begin(), f.end());
        return out;
    }

    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<ecr::EcrLink> link;
    LinkRecord record;
};

}  // namespace testing_support
