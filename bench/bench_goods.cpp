// get_plus against the simulated register paced at a real line's speed: a full goods base of
// 5120 records read into "plu.bin". Reports measured time over wire time (the bytes both ways at
// 10 bits a byte, plus the pause after the frame).
//
// Argument: baud rate. At 115200 baud the read takes about half a minute, at 9600 about six and
// a half minutes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "ecr_link.h"
#include "reg_goods.h"
#include "sim_fixture.h"
#include "simulator.h"
#include "wire_time.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_GetPlusFullBase(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("talvexio-bench-goods-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    sim::Options o;
    o.baud = baud;
    sim::Simulator simulator(o);
    sim::fillGoods(simulator.reg(), sim::kMaxGoods);
    const std::size_t image = sim::kMaxGoods * sim::kGoodSize;
    simulator.start();

    ecr::EcrLink link;
    const std::string path = simulator.slavePath();
    link.sio.setResolver([path](int) { return path; });
    testing_support::setLine(link.PortCfg, 1, baud == 9600 ? 12 : 16);
    if (!link.OpenCom()) {
        state.SkipWithError("cannot open the simulated register");
        return;
    }

    for (auto _ : state) {
        std::filesystem::remove("plu.bin");
        link.CmdLine = "get_plus;1;999999;;";
        std::string reply;
        const auto t0 = Clock::now();
        link.ExecCmd(reply);
        const double measured = std::chrono::duration<double>(Clock::now() - t0).count();
        if (reply != "0;" || std::filesystem::file_size("plu.bin") != image)
            state.SkipWithError("goods read failed");
        // "57" + first + last: a 10-byte payload.
        const double wire =
            bench_support::wireSeconds(bench_support::exchangeBytes(10, image), baud) +
            bench_support::kPauseAfterFrame;
        state.counters["goods_bytes"] = static_cast<double>(image);
        state.counters["measured_s"] = measured;
        state.counters["wire_s"] = wire;
        state.counters["ratio"] = measured / wire;
    }
    link.CloseCom();
    simulator.stop();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GetPlusFullBase)->Arg(115200)->Arg(9600)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
