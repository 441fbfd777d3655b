// The report files and the report grid at their largest.
//
// BM_ReadX3Full: an x3.bin of 5120 goods with names, barcodes and stock quantities (the
// register's whole base) read into the grid, its X3.CSV written and its columns sized, as the
// page does before showing it. Goal: under 100 ms.
//
// BM_Grid1M: the grid filled with 10^6 rows of two columns (a row number and a journal line),
// as the journal rendering fills it. Counters: the heap the grid holds (goal: under 200 MB) and
// the time of one cell read at a random place, which is what a scrolling view asks for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "file_bytes.h"
#include "report_grid.h"
#include "report_readers.h"
#include "work_dir.h"
#include "x3_file.h"

namespace {

using bench_support::fullX3;
using bench_support::heapInUse;

// About 7 pixels a character, as a small proportional font gives on average.
int measure(std::string_view t) {
    return 7 * static_cast<int>(t.size());
}

void BM_ReadX3Full(benchmark::State& state) {
    testing_support::WorkDir dir;
    testing_support::writeFile("x3.bin", fullX3());
    for (auto _ : state) {
        reports::ReportGrid grid;
        const reports::ReportRead r = reports::ReadX3Bin("x3.bin", grid);
        grid.autoSizeAll(measure);
        if (r.status != reports::ReadStatus::Ok || r.dataRows != 5120 || grid.colCount() != 14)
            state.SkipWithError("x3.bin not read whole");
        benchmark::DoNotOptimize(grid);
    }
    state.counters["records"] = 5120;
}

void BM_Grid1M(benchmark::State& state) {
    constexpr int kRows = 1'000'000;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        reports::ReportGrid grid;
        bench_support::fillLines(grid, kRows);
        const double mb = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);

        std::mt19937 rng(1);
        std::uniform_int_distribution<int> pick(1, kRows);
        constexpr int kReads = 1'000'000;
        std::size_t sum = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kReads; ++i) sum += grid.cell(i & 1, pick(rng)).size();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                .count() /
            kReads;
        benchmark::DoNotOptimize(sum);
        state.counters["grid_MB"] = mb;
        state.counters["cell_read_ns"] = ns;
        if (grid.cell(1, kRows).find("Товар") == std::string_view::npos)
            state.SkipWithError("grid lost a row");
    }
}

}  // namespace

BENCHMARK(BM_ReadX3Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid1M)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
