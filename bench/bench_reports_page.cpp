// The report grid on screen (offscreen platform): the model and view of the reports page.
//
// BM_X3Shown: an x3.bin of 5120 goods with names, barcodes and stock quantities read into a
// grid, handed to the view and every column sized with the view's font, as "Отримати X3"
// does after the transfer. Goal: under 100 ms.
//
// BM_Grid1MShown: 10^6 rows of two columns handed to the view and painted once; counters: the
// heap the grid and the view hold together (goal: under 200 MB), and the time to scroll to a
// random place and paint the visible rows (no stall: a few milliseconds).
//
// BM_JournalOfEmptyRecords: 32 MB of the smallest journal records (16.7 million of 2 bytes)
// rendered into the grid from the event loop, as the reports page does: the fill ends at its
// memory limit. Counters: the rows shown, the heap the grid holds, the time to the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "journal_grid_fill.h"
#include "report_grid_model.h"
#include "report_readers.h"
#include "work_dir.h"
#include "x3_file.h"

namespace {

using bench_support::fullX3;
using bench_support::heapInUse;

void BM_X3Shown(benchmark::State& state) {
    testing_support::WorkDir dir;
    testing_support::writeFile("x3.bin", fullX3());
    reports::ReportGridModel model;
    reports::ReportGridView view(&model);
    view.resize(900, 600);
    view.show();
    for (auto _ : state) {
        reports::ReportGrid grid;
        const reports::ReportRead r = reports::ReadX3Bin("x3.bin", grid);
        model.replace(std::move(grid));
        model.grid().autoSizeAll(view.measure());
        model.looksChanged();
        if (r.dataRows != 5120 || model.rowCount() != 5121) state.SkipWithError("x3 not shown");
    }
    state.counters["records"] = 5120;
}

void BM_Grid1MShown(benchmark::State& state) {
    constexpr int kRows = 1'000'000;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        reports::ReportGrid grid;
        bench_support::fillLines(grid, kRows);
        reports::ReportGridModel model;
        reports::ReportGridView view(&model);
        view.resize(900, 600);
        view.show();
        const auto t0 = std::chrono::steady_clock::now();
        model.replace(std::move(grid));
        QPixmap shot(view.viewport()->size());
        view.viewport()->render(&shot);
        const double shownMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        const double mb = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);

        std::mt19937 rng(1);
        std::uniform_int_distribution<int> pick(0, kRows - 1);
        constexpr int kScrolls = 200;
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kScrolls; ++i) {
            view.scrollTo(model.index(pick(rng), 1), QAbstractItemView::PositionAtTop);
            view.viewport()->render(&shot);
        }
        const double scrollMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1)
                .count() /
            kScrolls;
        state.counters["grid_and_view_MB"] = mb;
        state.counters["shown_ms"] = shownMs;
        state.counters["scroll_paint_ms"] = scrollMs;
        if (model.index(kRows - 1, 1).data().toString().indexOf("Товар") < 0)
            state.SkipWithError("a row was lost");
    }
}

void BM_JournalOfEmptyRecords(benchmark::State& state) {
    std::vector<uint8_t> bytes(1, 0);
    bytes.reserve(32u << 20);
    while (bytes.size() + 2 <= (32u << 20)) {
        bytes.push_back(0x00);
        bytes.push_back(0xF4);
    }
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        reports::ReportGrid grid;
        reports::GridHost host;
        host.grid = &grid;
        reports::JournalGridFill fill;
        bool done = false;
        reports::JournalStatus status;
        const auto t0 = std::chrono::steady_clock::now();
        fill.start(host, bytes, {}, true, {}, [&](const reports::JournalStatus& s) {
            done = true;
            status = s;
        });
        while (!done) QCoreApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["rows"] = grid.rowCount();
        state.counters["grid_MB"] = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
        state.counters["fill_s"] = seconds;
        if (status.end != reports::JournalEnd::GridFull) state.SkipWithError("no limit met");
    }
}

}  // namespace

BENCHMARK(BM_X3Shown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid1MShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalOfEmptyRecords)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
