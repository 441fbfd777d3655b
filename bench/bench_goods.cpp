// get_plus against the simulated register paced at a real line's speed: a full goods base of
// 5120 records read into "plu.bin", which must hold exactly what the register sent. Reports
// measured time over the line's reference (wire_time.h).
//
// Argument: baud rate. At 115200 baud the read takes about half a minute, at 9600 about six and
// a half minutes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_rig.h"
#include "reg_goods.h"
#include "work_dir.h"

namespace {

using bench_support::Clock;

void BM_GetPlusFullBase(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    testing_support::WorkDir dir;

    bench_support::Rig rig(baud);
    sim::fillGoods(rig.simulator.reg(), sim::kMaxGoods);
    sim::Bytes request = sim::toBytes("57");
    sim::appendI32(request, 1);
    sim::appendI32(request, 999999);
    const std::string image = sim::toString(rig.simulator.reg().handle(request).data);
    if (image.size() != sim::kMaxGoods * sim::kGoodSize)
        return bench_support::fail(state, "the register holds no full base");
    if (!rig.open(state)) return;
    bench_support::checkPauseByProbe(state, rig);

    for (auto _ : state) {
        std::filesystem::remove("plu.bin");
        rig.link.CmdLine = "get_plus;1;999999;;";
        std::string reply;
        const std::size_t seen = bench_support::arrivalsSoFar(rig.simulator);
        const auto t0 = Clock::now();
        rig.link.ExecCmd(reply);
        const double measured = bench_support::secondsSince(t0);
        state.counters["goods_bytes"] = static_cast<double>(image.size());
        if (reply != "0;" || testing_support::WorkDir::read("plu.bin") != image) {
            bench_support::fail(state, "goods read failed or its file differs: " + reply);
            continue;
        }
        bench_support::report(state, measured,
                              referenceSeconds(rig.exchange(request.size(), image.size()), baud));
        bench_support::checkPause(state, rig.simulator, seen, t0);
    }
}

}  // namespace

BENCHMARK(BM_GetPlusFullBase)->Arg(115200)->Arg(9600)->Iterations(1)->Unit(benchmark::kSecond);
TALVEXIO_BENCH_MAIN()
