// get_ej against the simulated register paced at a real line's speed: a journal of receipts
// fetched whole into "ej.bin", which must hold exactly the register's journal. Reports measured
// time over the line's reference (wire_time.h), and the peak of the memory the fetching thread
// held during the fetch over the journal's size.
//
// Arguments: baud rate, journal size in KiB. The 9600-baud case uses a smaller journal: 2 MB
// would take about forty minutes of wire time, and the ratio does not depend on the size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "bench_rig.h"
#include "heap_count.h"
#include "reg_journal.h"
#include "reg_receipt.h"
#include "work_dir.h"

namespace {

using bench_support::Clock;

// A day's receipts: five lines each, paid in cash, with the odd comment.
void fillJournal(sim::Register& reg, std::size_t bytes) {
    std::int32_t number = 0;
    while (sim::journalSize(reg) < bytes) {
        sim::Receipt rc;
        rc.number = ++number;
        rc.cashier = static_cast<std::uint8_t>(1 + number % 3);
        rc.date = 9004;
        rc.time = static_cast<std::uint16_t>(number % 43200);
        for (int i = 0; i < 5; ++i) {
            sim::SaleLine l;
            l.code = 1000 + (number * 7 + i) % 5000;
            l.barcode = 4820000000000LL + l.code;
            l.name = i % 2 ? "Milk 2.5% 900 g" : "Bread";
            l.qty = 1000 + i * 250;
            l.price = 1250 + i * 10;
            l.amount = static_cast<std::int64_t>(l.qty) * l.price / 1000;
            rc.lines.push_back(l);
        }
        if (number % 10 == 0) rc.comments.push_back("Thank you");
        rc.payments.push_back({0, rc.total()});
        sim::journalReceipt(reg, rc);
    }
}

void BM_GetEjWhole(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const std::size_t target = static_cast<std::size_t>(state.range(1)) * 1024;
    testing_support::WorkDir dir;

    bench_support::Rig rig(baud);
    fillJournal(rig.simulator.reg(), target);
    // Names and barcodes in the sale records: the whole journal as the register keeps it.
    constexpr std::uint8_t kFlags = sim::journal::kNames | sim::journal::kBarcodes;
    const std::string image = sim::toString(sim::journalImage(rig.simulator.reg(), kFlags, 0, 0));
    if (image.size() != sim::journalSize(rig.simulator.reg()))
        return bench_support::fail(state, "the register's journal is not whole");
    if (!rig.open(state)) return;
    bench_support::checkPauseByProbe(state, rig);

    for (auto _ : state) {
        std::filesystem::remove("ej.bin");
        rig.link.CmdLine = "get_ej;" + std::to_string(kFlags) + ";0;0;;";
        std::string reply;
        const long long before = gLive.load();
        gPeak = before;
        const std::size_t seen = bench_support::arrivalsSoFar(rig.simulator);
        tCounting = true;
        const auto t0 = Clock::now();
        rig.link.ExecCmd(reply);
        const double measured = bench_support::secondsSince(t0);
        tCounting = false;
        const long long peak = gPeak.load() - before;
        const std::string got = testing_support::WorkDir::read("ej.bin");
        state.counters["journal_bytes"] = static_cast<double>(image.size());
        state.counters["peak_bytes"] = static_cast<double>(peak);
        state.counters["peak_over_size"] =
            static_cast<double>(peak) / static_cast<double>(image.size());
        if (reply != "0;" || got != image) {
            bench_support::fail(state, "journal fetch failed or its file differs: " + reply + " " +
                                           std::to_string(got.size()) + " of " +
                                           std::to_string(image.size()) + " bytes");
            continue;
        }
        // "58", the flags byte, from and to.
        bench_support::report(state, measured,
                              referenceSeconds(rig.exchange(11, image.size()), baud));
        bench_support::checkPause(state, rig.simulator, seen, t0);
    }
}

}  // namespace

// 2 MiB at 115200 baud (about three minutes), 128 KiB at 9600 baud (about two minutes).
BENCHMARK(BM_GetEjWhole)
    ->Args({115200, 2048})
    ->Args({9600, 128})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
TALVEXIO_BENCH_MAIN()
