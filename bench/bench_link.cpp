// The link against the simulated register paced at 115200 baud: one bulk answer of 5120
// goods records and 100 text transactions, each checked against what the register sent.
// Reports measured time over the line's reference (wire_time.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_rig.h"

namespace {

// Paces the simulated register and feeds the reference time; the two must agree for the ratio to
// mean anything.
constexpr int kBaud = 115200;

using bench_support::Clock;
using bench_support::report;
using bench_support::Rig;

void BM_BulkAnswerOf5120Records(benchmark::State& state) {
    Rig rig(kBaud);
    if (!rig.open(state)) return;
    // No two neighbouring packets alike, so a lost, doubled or reordered packet shows.
    sim::Bytes data(5120 * 70);
    // 131 is odd, so the product alone repeats every 256 bytes; adding i / 251 breaks that period.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xFF);
    rig.simulator.script("57", sim::Answer::ok(data));
    // Runs ahead of the timed loop, so the probe's exchange adds nothing to the measured time.
    bench_support::checkPauseByProbe(state, rig);
    const std::string payload = std::string("57") + std::string(8, '\0');
    ecr::BulkRequest request;
    request.prefix = payload;
    request.keepData = true;
    for (auto _ : state) {
        // Taken before the transfer, so checkPause skips the probe's acknowledge and earlier ones.
        const std::size_t seen = bench_support::arrivalsSoFar(rig.simulator);
        const auto t0 = Clock::now();
        const ecr::BulkResult result = rig.link.Bulk(request);
        const int32_t rc = result.code;
        // The clock is read before the 358400 bytes are compared, which keeps the comparison out
        // of the result.
        const double measured = bench_support::secondsSince(t0);
        if (rc != 0 || result.data != data) {
            bench_support::fail(state, "transfer failed or its data differ: " + std::to_string(rc));
            continue;
        }
        report(state, measured, referenceSeconds(rig.exchange(payload.size(), data.size()), kBaud));
        bench_support::checkPause(state, rig.simulator, seen, t0);
    }
}

void BM_HundredTextTransactions(benchmark::State& state) {
    constexpr int kCount = 100;
    Rig rig(kBaud);
    // Asked of the register model directly, before open() starts the simulator.
    const std::string expected = sim::toString(rig.simulator.reg().handle(sim::toBytes("V0")).data);
    if (!rig.open(state)) return;
    std::string version;
    for (auto _ : state) {
        int good = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < kCount; ++i) {
            // Emptied so that an earlier answer cannot pass for this one.
            version.clear();
            if (rig.link.QueryVersion(version) && version == expected) ++good;
        }
        const double measured = bench_support::secondsSince(t0);
        if (good != kCount) {
            bench_support::fail(state, std::to_string(kCount - good) + " version queries failed");
            continue;
        }
        // 2 is the length of "V0". The pause counts in every exchange, so the reference is at
        // least 100 * 0.050 = 5 s.
        report(state, measured, kCount * referenceSeconds(rig.exchange(2, expected.size()), kBaud));
    }
}

}  // namespace

// One pass is enough: the data alone takes 358400 * 10 / 115200, about 31 s.
BENCHMARK(BM_BulkAnswerOf5120Records)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HundredTextTransactions)->Iterations(1)->Unit(benchmark::kSecond);
TALVEXIO_BENCH_MAIN()
