// What every benchmark sets up: the simulated register paced at a baud rate and the link opened
// on it, the check of measured time against the line's reference, and a main that fails when a
// benchmark did.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "ecr_link.h"
#include "sim_fixture.h"
#include "simulator.h"
#include "wire_time.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

// Below this share of the reference a transfer did not happen as the line allows: a pause
// skipped or data not read.
inline constexpr double kLeastRatio = 0.99;

// The link's baud index of the rates the benchmarks use.
inline int baudIdx(int baud) {
    return baud == 9600 ? 12 : 16;
}

inline double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

inline std::atomic<bool>& anyFailed() {
    static std::atomic<bool> failed{false};
    return failed;
}

inline void fail(benchmark::State& state, const std::string& what) {
    anyFailed() = true;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    state.SkipWithError(what.c_str());
}

// Fill the register through `simulator.reg()` before open(): the register starts there.
struct Rig {
    explicit Rig(int baud) : baud(baud), simulator(options(baud)) {}
    ~Rig() {
        link.CloseCom();
        simulator.stop();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Starts the register and opens the link on it; if the link does not open, the benchmark
    // fails and the answer is false.
    bool open(benchmark::State& state) {
        simulator.start();
        const std::string path = simulator.slavePath();
        link.sio.setResolver([path](int) { return path; });
        testing_support::setLine(link.PortCfg, 1, baudIdx(baud));
        if (link.OpenCom()) return true;
        fail(state, "cannot open the simulated register");
        return false;
    }

    static sim::Options options(int baud) {
        sim::Options o;
        o.baud = baud;
        return o;
    }

    // An exchange with the simulator's packet size.
    Exchange exchange(std::size_t payload, std::size_t data) const {
        return Exchange{payload, data, options(baud).packetData};
    }

    int baud;
    sim::Simulator simulator;
    ecr::EcrLink link;
};

// Shows measured time against the reference; fails the benchmark when it came out faster than
// the line allows.
inline void report(benchmark::State& state, double measured, double reference) {
    state.counters["measured_s"] = measured;
    state.counters["reference_s"] = reference;
    state.counters["ratio"] = measured / reference;
    char line[160];
    std::snprintf(line, sizeof line, "measured %.3f s, reference %.3f s, ratio %.4f", measured,
                  reference, measured / reference);
    if (measured < kLeastRatio * reference)
        fail(state, std::string("faster than the line allows: ") + line);
}

inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyFailed() ? 1 : 0;
}

}  // namespace bench_support

#define TALVEXIO_BENCH_MAIN()                            \
    int main(int argc, char** argv) {                    \
        return bench_support::runBenchmarks(argc, argv); \
    }
