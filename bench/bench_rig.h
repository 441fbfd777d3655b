// What every benchmark sets up: the simulated register paced at a baud rate and the link opened
// on it, and the counters that compare measured time with wire time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ecr_link.h"
#include "sim_fixture.h"
#include "simulator.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

// The link's baud index of the rates the benchmarks use.
inline int baudIdx(int baud) {
    return baud == 9600 ? 12 : 16;
}

inline double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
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
    // is skipped with an error and the answer is false.
    bool open(benchmark::State& state) {
        simulator.start();
        const std::string path = simulator.slavePath();
        link.sio.setResolver([path](int) { return path; });
        testing_support::setLine(link.PortCfg, 1, baudIdx(baud));
        if (link.OpenCom()) return true;
        state.SkipWithError("cannot open the simulated register");
        return false;
    }

    static sim::Options options(int baud) {
        sim::Options o;
        o.baud = baud;
        return o;
    }

    int baud;
    sim::Simulator simulator;
    ecr::EcrLink link;
};

inline void report(benchmark::State& state, double measured, double wire) {
    state.counters["measured_s"] = measured;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = measured / wire;
}

}  // namespace bench_support
