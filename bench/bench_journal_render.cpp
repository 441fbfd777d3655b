// Rendering a synthetic 32 MB electronic journal (receipts with named sales and barcodes,
// payments, discounts, comments, reports and daily records): throughput, the time until the
// first screen of lines is handed over, and the memory of the rendered lines against the
// journal's size; and the journal as the reports page shows a fetched one, rendered into the
// report grid, with the peak memory of the received bytes and the grid together.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "heap_count.h"
#include "journal_render.h"
#include "report_grid.h"
#include "row_sink.h"

namespace {

constexpr std::size_t kJournalBytes = 32u << 20;
constexpr std::size_t kFirstScreen = 4096;  // lines of the first chunk

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v));
    put16(b, static_cast<uint16_t>(v >> 16));
}
void put64(std::vector<uint8_t>& b, uint64_t v) {
    put32(b, static_cast<uint32_t>(v));
    put32(b, static_cast<uint32_t>(v >> 32));
}
void type(std::vector<uint8_t>& b, uint8_t kind) {
    b.push_back(0);
    b.push_back(kind);
}
// A code page 1251 name, blank-filled to width.
void name(std::vector<uint8_t>& b, std::size_t width, uint32_t n) {
    static const uint8_t kWord[] = {0xD5, 0xEB, 0xE5, 0xE1, ' ', 0xE1, 0xE5, 0xEB, 0xFB, 0xE9};
    std::size_t i = 0;
    for (; i < sizeof kWord && i < width; ++i) b.push_back(kWord[i]);
    const std::string num = " " + std::to_string(n);
    for (std::size_t k = 0; k < num.size() && i < width; ++k, ++i)
        b.push_back(static_cast<uint8_t>(num[k]));
    for (; i < width; ++i) b.push_back(' ');
}

// Flags 60h: sales carry barcodes and names.
std::vector<uint8_t> syntheticJournal() {
    std::vector<uint8_t> b;
    b.reserve(kJournalBytes + 4096);
    b.push_back(0x60);
    uint32_t receipt = 0;
    const uint16_t date = 7878;
    while (b.size() < kJournalBytes) {
        ++receipt;
        if (receipt % 50 == 1) {
            type(b, 0xFD);
            put16(b, 1), put16(b, 3), put16(b, date), put16(b, 20000);
        }
        type(b, 0xFA);
        put16(b, static_cast<uint16_t>(receipt));
        static const uint8_t kKinds[] = {0xF0, 0xF1, 0xFC};
        static const std::size_t kWidth[] = {12, 24, 48};
        for (uint32_t s = 0; s < 6; ++s) {
            const uint32_t k = (receipt + s) % 3;
            type(b, kKinds[k]);
            put16(b, static_cast<uint16_t>(s + 1));
            put32(b, 1000 * (s + 1) + 250);
            b.push_back(static_cast<uint8_t>(k + 1));
            put32(b, (receipt * 7 + s) % 999999 | (static_cast<uint32_t>(s) << 24));
            put32(b, 1999 + 100 * s);
            b.push_back(0);
            put64(b, 4820000000000ull + receipt);
            name(b, kWidth[k], receipt + s);
        }
        if (receipt % 10 == 0) {
            type(b, 0xF2);
            put16(b, 7), b.push_back(1);
            name(b, 28, receipt);
            b.push_back(0);
        }
        type(b, 0xFB);
        put16(b, 7), b.push_back(1), put32(b, 500), b.push_back(0), put32(b, 0xFFFFFF9Cu),
            put32(b, 500), b.push_back(0), b.push_back(0);
        type(b, 0xF6);
        put16(b, 8), b.push_back(0), put32(b, 20000), b.push_back(0);
        type(b, 0xF8);
        put16(b, static_cast<uint16_t>(receipt)), put16(b, 1), put16(b, date), put16(b, 21000),
            put32(b, receipt), put32(b, 19850), b.push_back(0), b.push_back(0);
        if (receipt % 300 == 0) {
            type(b, 0xF5);
            for (int i = 0; i < 10; ++i) b.push_back(static_cast<uint8_t>(i));
            type(b, 0xFF);
            const std::size_t at = b.size();
            for (int i = 0; i < 500; ++i) b.push_back(static_cast<uint8_t>(i * 31));
            for (std::size_t g = 0; g < 4; ++g) {
                for (std::size_t i = 0; i < 16; ++i) b[at + 398 + 20 * g + i] = 'L';
            }
        }
    }
    return b;
}

const std::vector<uint8_t>& journal() {
    static const std::vector<uint8_t> j = syntheticJournal();
    return j;
}

void BM_RenderWhole(benchmark::State& state) {
    const auto& j = journal();
    std::size_t lines = 0, memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint8_t> copy = j;
        reports::JournalLines out;
        state.ResumeTiming();
        const auto status = reports::RenderJournal(std::move(copy), {}, out);
        benchmark::DoNotOptimize(status);
        if (status.end != reports::JournalEnd::Complete) state.SkipWithError("journal not whole");
        lines = out.size();
        memory = out.memoryBytes();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * j.size()));
    state.counters["journal_MB"] = static_cast<double>(j.size()) / 1e6;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["rows_mem_x"] = static_cast<double>(memory) / static_cast<double>(j.size());
}

// As the reports page renders: chunks handed over (and kept) as they come. Reports the time
// until the first screen arrives and the peak memory of the journal and its kept lines.
void BM_RenderChunks(benchmark::State& state) {
    const auto& j = journal();
    double firstMs = 0;
    double peak = 0;
    double kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gLive = 0;
        gPeak = 0;
        gCounting = true;
        std::vector<uint8_t> copy = j;
        std::vector<reports::JournalLines> chunks;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const auto status = reports::RenderJournalChunks(
            std::move(copy), {},
            [&](reports::JournalLines& lines, std::size_t, std::size_t) {
                if (chunks.empty())
                    firstMs = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - t0)
                                  .count();
                chunks.push_back(std::move(lines));
                return true;
            },
            {}, kFirstScreen);
        benchmark::DoNotOptimize(status);
        state.PauseTiming();
        gCounting = false;
        peak = static_cast<double>(gPeak.load());
        kept = 0;
        for (const auto& c : chunks) kept += static_cast<double>(c.memoryBytes());
        kept += static_cast<double>(chunks.capacity() * sizeof(reports::JournalLines));
        chunks = {};
        state.ResumeTiming();
    }
    const auto size = static_cast<double>(j.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * j.size()));
    state.counters["first_screen_ms"] = firstMs;
    state.counters["rows_mem_x"] = kept / size;
    state.counters["peak_mem_x"] = peak / size;  // the journal's bytes and its kept lines
}

// As the reports page shows a fetched journal: the bytes the link received (with the spare
// room its buffer grows by, a quarter at a time) handed to the renderer, slices of lines put
// into the report grid with their numbers, the bytes dropped once rendered. Reports the peak
// of the bytes and the grid together, and the grid alone, over the journal's size.
void BM_RenderIntoGrid(benchmark::State& state) {
    const auto& j = journal();
    double peak = 0;
    double gridMem = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gLive = 0;
        gPeak = 0;
        gCounting = true;
        std::vector<uint8_t> received;
        received.reserve(j.size() + j.size() / 4);
        received.assign(j.begin(), j.end());
        auto grid = std::make_unique<reports::ReportGrid>();
        state.ResumeTiming();
        {
            reports::JournalRenderer r(std::move(received), {});
            reports::JournalLines lines;
            int row = 1;
            reports::RowFn sink([&](reports::Cells cells) {
                grid->setRow(row++, cells);
                grid->addRow();
            });
            std::size_t number = 1;
            for (bool more = true; more;) {
                lines.clear();
                more = r.renderSome(lines, 1024);
                reports::JournalRows(lines, number, sink);
                number += lines.size();
            }
            if (r.status().end != reports::JournalEnd::Complete)
                state.SkipWithError("journal not whole");
        }
        state.PauseTiming();
        gCounting = false;
        peak = static_cast<double>(gPeak.load());
        gridMem = static_cast<double>(gLive.load());
        rows = grid->rowCount();
        grid.reset();
        state.ResumeTiming();
    }
    const auto size = static_cast<double>(j.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * j.size()));
    state.counters["rows"] = rows;
    state.counters["grid_mem_x"] = gridMem / size;
    state.counters["peak_mem_x"] = peak / size;  // received bytes and the grid
}

BENCHMARK(BM_RenderWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderChunks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderIntoGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
