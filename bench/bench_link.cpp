// The link against the simulated register paced at 115200 baud: one bulk answer of 5120
// goods records and 100 text transactions. Reports measured time over wire time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_rig.h"
#include "wire_time.h"

namespace {

constexpr int kBaud = 115200;

using bench_support::Clock;
using bench_support::report;
using bench_support::Rig;

void BM_BulkAnswerOf5120Records(benchmark::State& state) {
    Rig rig(kBaud);
    if (!rig.open(state)) return;
    const std::size_t data = 5120 * 70;
    rig.simulator.script("57", sim::Answer::ok(sim::Bytes(data, 0x5A)));
    const std::string payload = std::string("57") + std::string(8, '\0');
    for (auto _ : state) {
        rig.link.MkCmdFrame(payload);
        rig.link.KeepData = 'm';
        rig.link.BulkNoSave = true;
        const auto t0 = Clock::now();
        const int32_t rc = rig.link.BulkSendRcv();
        const double measured = bench_support::secondsSince(t0);
        if (rc != 0 || rig.link.RcvData.size() != data) state.SkipWithError("transfer failed");
        report(state, measured, bench_support::exchangeSeconds(payload.size(), data, kBaud));
    }
}

void BM_HundredTextTransactions(benchmark::State& state) {
    Rig rig(kBaud);
    if (!rig.open(state)) return;
    std::string version;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            if (!rig.link.QueryVersion(version)) state.SkipWithError("version query failed");
        }
        const double measured = bench_support::secondsSince(t0);
        report(state, measured, 100 * bench_support::exchangeSeconds(2, 32, kBaud));
    }
}

}  // namespace

BENCHMARK(BM_BulkAnswerOf5120Records)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HundredTextTransactions)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
