// get_plus against the simulated register paced at a real line's speed: a full goods base of
// 5120 records read into "plu.bin". Reports measured time over wire time (the bytes both ways at
// 10 bits a byte, plus the pause after the frame).
//
// Argument: baud rate. At 115200 baud the read takes about half a minute, at 9600 about six and
// a half minutes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_rig.h"
#include "reg_goods.h"
#include "wire_time.h"
#include "work_dir.h"

namespace {

using bench_support::Clock;

void BM_GetPlusFullBase(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    testing_support::WorkDir dir;

    bench_support::Rig rig(baud);
    sim::fillGoods(rig.simulator.reg(), sim::kMaxGoods);
    const std::size_t image = sim::kMaxGoods * sim::kGoodSize;
    if (!rig.open(state)) return;

    for (auto _ : state) {
        std::filesystem::remove("plu.bin");
        rig.link.CmdLine = "get_plus;1;999999;;";
        std::string reply;
        const auto t0 = Clock::now();
        rig.link.ExecCmd(reply);
        const double measured = bench_support::secondsSince(t0);
        if (reply != "0;" || std::filesystem::file_size("plu.bin") != image)
            state.SkipWithError("goods read failed");
        state.counters["goods_bytes"] = static_cast<double>(image);
        // "57" + first + last: a 10-byte payload.
        bench_support::report(state, measured, bench_support::exchangeSeconds(10, image, baud));
    }
}

}  // namespace

BENCHMARK(BM_GetPlusFullBase)->Arg(115200)->Arg(9600)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
