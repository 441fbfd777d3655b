// The link against the simulated register paced at 115200 baud: one bulk answer of 5120
// goods records and 100 text transactions. Reports measured time over wire time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ecr_link.h"
#include "sim_fixture.h"
#include "simulator.h"
#include "wire_time.h"

namespace {

constexpr int kBaud = 115200;

struct Rig {
    sim::Simulator simulator;
    ecr::EcrLink link;
    explicit Rig(int baud) : simulator(options(baud)) {
        simulator.start();
        const std::string path = simulator.slavePath();
        link.sio.setResolver([path](int) { return path; });
        testing_support::setLine(link.PortCfg, 1);
        if (!link.OpenCom()) throw std::runtime_error("cannot open the simulated register");
    }
    static sim::Options options(int baud) {
        sim::Options o;
        o.baud = baud;
        return o;
    }
};

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, double measured, double wire) {
    state.counters["measured_s"] = measured;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = measured / wire;
}

void BM_BulkAnswerOf5120Records(benchmark::State& state) {
    Rig rig(kBaud);
    const std::size_t data = 5120 * 70;
    rig.simulator.script("57", sim::Answer::ok(sim::Bytes(data, 0x5A)));
    const std::string payload = std::string("57") + std::string(8, '\0');
    for (auto _ : state) {
        rig.link.MkCmdFrame(payload);
        rig.link.KeepData = 'm';
        rig.link.BulkNoSave = true;
        const auto t0 = Clock::now();
        const int32_t rc = rig.link.BulkSendRcv();
        const double measured = std::chrono::duration<double>(Clock::now() - t0).count();
        if (rc != 0 || rig.link.RcvData.size() != data) state.SkipWithError("transfer failed");
        const double wire =
            bench_support::wireSeconds(bench_support::exchangeBytes(payload.size(), data), kBaud) +
            bench_support::kPauseAfterFrame;
        report(state, measured, wire);
    }
}

void BM_HundredTextTransactions(benchmark::State& state) {
    Rig rig(kBaud);
    std::string version;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            if (!rig.link.QueryVersion(version)) state.SkipWithError("version query failed");
        }
        const double measured = std::chrono::duration<double>(Clock::now() - t0).count();
        const double wire =
            100 * (bench_support::wireSeconds(bench_support::exchangeBytes(2, 32), kBaud) +
                   bench_support::kPauseAfterFrame);
        report(state, measured, wire);
    }
}

}  // namespace

BENCHMARK(BM_BulkAnswerOf5120Records)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HundredTextTransactions)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
