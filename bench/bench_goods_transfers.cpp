// The goods transfers of the goods page: preparing 5120 table rows for the register (goal under
// 50 ms), and, against the simulated register paced at 115200 baud, writing 5120 goods in add
// mode and in whole-base mode and sending 5120 quantity changes. Each transfer is measured
// against the line's honest reference (wire_time.h: every byte both ways, the 50 ms pause after
// each frame overlapping the answer) and must reach the register exactly as sent.
//
// Each transfer is 5120 exchanges of at least the 50 ms pause: about four and a half minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "codecs.h"
#include "good_rec.h"
#include "goods_packets.h"
#include "goods_prepare.h"
#include "goods_table.h"
#include "goods_transfer.h"
#include "reg_goods.h"
#include "work_dir.h"

namespace {

using bench_support::Clock;
using goods::Field;
using goods::GoodsRecord;

constexpr size_t kGoods = 5120;

// Shop-like rows: Cyrillic names, prices with cents, weighed goods, barcodes.
std::vector<GoodsRecord> Rows() {
    {
        static const char16_t* kWords[] = {u"Молоко", u"Хліб",   u"Сир", u"Кефір",
                                           u"Масло",  u"Яблука", u"Чай", u"Кава"};
        std::vector<GoodsRecord> rows;
        rows.reserve(kGoods);
        for (size_t i = 1; i <= kGoods; ++i) {
            GoodsRecord r;
            // The codes climb in steps of 7 from 8 to 35841. With 5120 rows i * 7 stays below
            // 999999, so the remainder does not wrap and no code repeats; above 142857 rows they
            // would start again from 8.
            r.SetCode(static_cast<int64_t>(i * 7 % 999999 + 1));
            std::u16string name = kWords[i % 8];
            name += u' ';
            for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
            r.SetName(name);
            r.Set(Field::Price, goods::Value::Of(static_cast<double>(i % 100000) / 100));
            // Thousandths: row 120 gives 0.12, row 5000 wraps to 0 and row 5120 gives 0.12 again.
            // The change quantity below goes in quarters, from 0 to 174.75.
            r.Set(Field::Qty, goods::Value::Of(static_cast<double>(i % 5000) / 1000));
            r.Set(Field::ChQty, goods::Value::Of(static_cast<double>(i % 700) / 4));
            r.Set(Field::Dep, goods::Value::Of(static_cast<int64_t>(1 + i % 64)));
            r.Set(Field::Tax, goods::Value::Of(static_cast<int64_t>(1 + i % 5)));
            r.Set(Field::Barcode, goods::Value::Of(static_cast<int64_t>(4820000000000 + i)));
            r.SetBool(Field::Div, i % 3 == 0);
            r.SetBool(Field::Snglsl, i % 11 == 0);
            rows.push_back(r);
        }
        return rows;
    }
}

// Filled on the first call and shared: BM_PrepareGoods and Records both take it, so the records
// that BM_WriteGoods sends come from the same rows whose preparation is timed.
goods::GoodsTable& Table() {
    static goods::GoodsTable t;
    if (t.RecordCount() == 0) t.ReplaceAll(Rows());
    return t;
}

void BM_PrepareGoods(benchmark::State& state) {
    testing_support::WorkDir dir;
    goods::GoodsTable& t = Table();
    size_t prepared = 0;
    for (auto _ : state) {
        const goods::PreparedGoods p = goods::MkECRGoodsDB(t, dir.path());
        std::string error;
        if (!goods::WriteGoodsFiles(dir.path(), p, &error))
            return bench_support::fail(state, "goods files not written: " + error);
        prepared = p.records.size();
    }
    // The count of the last pass, checked outside the timing. Rows dropped in preparation would
    // make the time look better than it is.
    if (prepared != kGoods) bench_support::fail(state, "not every row was prepared");
    state.counters["records"] = static_cast<double>(prepared);
}

// The prepared records, once.
const std::vector<std::string>& Records() {
    // The directory lives just for the preparation; the records are strings that stay valid after
    // it is gone. BM_WriteGoods asks for them before it starts the clock, so preparation is not
    // part of the transfer time.
    static const std::vector<std::string> r = [] {
        testing_support::WorkDir dir;
        return goods::MkECRGoodsDB(Table(), dir.path()).records;
    }();
    return r;
}

// The sink's callback refers to the caller's string, so that string must outlive the sink and the
// transfer using it; both callers declare it before the transfer. If it is still empty after the
// run, no error was reported.
goods::TransferSink QuietSink(std::string& errors) {
    goods::TransferSink s;
    s.error = [&errors](const std::string& t) { errors += t + "\n"; };
    return s;
}

// What the register received, compared with what was meant for it.
bool Received(const sim::Simulator& simulator, const std::vector<std::string>& payloads) {
    const std::vector<sim::Bytes> got = simulator.frames();
    // Count and order must match too, so a frame sent twice, left out or moved fails just like a
    // changed byte.
    if (got.size() != payloads.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (std::string(got[i].begin(), got[i].end()) != payloads[i]) return false;
    return true;
}

void BM_WriteGoods(benchmark::State& state) {
    const bool add_mode = state.range(0) == 1;
    const int baud = 115200;
    const std::vector<std::string>& records = Records();
    // The expected frames, in the order they must arrive: 5120 in add mode, 5121 in whole-base
    // mode because the header goes first.
    std::vector<std::string> payloads;
    double reference = 0;
    bench_support::Rig rig(baud);
    // Add mode puts no goods in the register beforehand, since the check at the end wants its base
    // to hold the sent records and no others.
    if (!add_mode) {
        sim::fillGoods(rig.simulator.reg(), kGoods);  // the base the write replaces
        payloads.push_back(goods::WholeBaseHeader(1));
        reference += referenceSeconds(rig.exchange(payloads.back().size(), 0), baud);
    }
    const std::string& prefix = add_mode ? goods::kAddPrefix : goods::kWholeBasePrefix;
    for (const std::string& r : records) {
        payloads.push_back(prefix + r);
        // The reference is summed frame by frame, as each record is an exchange of its own; the 0
        // stands for an answer without data.
        reference += referenceSeconds(rig.exchange(payloads.back().size(), 0), baud);
    }
    if (!rig.open(state)) return;
    for (auto _ : state) {
        std::string errors;
        goods::GoodsTransfer transfer(rig.link, QuietSink(errors));
        const auto t0 = Clock::now();
        const goods::SendOutcome o = transfer.StartPutPLU(records, add_mode, 1);
        const double measured = bench_support::secondsSince(t0);
        if (o.taken != records.size() || !errors.empty())
            return bench_support::fail(state, "the register did not take every record: " + errors);
        // The goods are encoded inside the locked call and leave it as copies, so the comparison
        // below holds no reference to the simulator's state.
        const std::vector<std::string> base = rig.simulator.reg().locked([](sim::Register& r) {
            std::vector<std::string> out;
            for (const sim::Good& g : r.state<sim::GoodsState>().base) {
                const sim::Bytes b = g.encode();
                out.emplace_back(b.begin(), b.end());
            }
            return out;
        });
        // Two different checks: the base shows what the register made of the frames, the frames
        // show what reached it. Both must match in order.
        if (base != records || !Received(rig.simulator, payloads))
            return bench_support::fail(state, "the register received other data");
        bench_support::report(state, measured, reference);
    }
}

void BM_SendQuantities(benchmark::State& state) {
    const int baud = 115200;
    bench_support::Rig rig(baud);
    sim::fillGoods(rig.simulator.reg(), kGoods);
    // Every goods of the register gets a new quantity.
    goods::GoodsTable t;
    {
        std::vector<GoodsRecord> rows;
        for (size_t i = 1; i <= kGoods; ++i) {
            GoodsRecord r;
            r.SetCode(static_cast<int64_t>(i));
            // A multiple of 1.5 is exact in a double at this size. Code 1 gives 1.5 and code 3
            // gives 4.5, which the check after the transfer expects in the register as 1500 and
            // 4500.
            r.Set(Field::ChQty, goods::Value::Of(static_cast<double>(i) * 1.5));
            rows.push_back(r);
        }
        t.ReplaceAll(std::move(rows));
    }
    const goods::QtyBuild build = goods::MkQtyPackets(t, '.');
    // A row left out while building would shorten the transfer, so the benchmark stops before the
    // line is opened.
    if (build.entries.size() != kGoods) return bench_support::fail(state, "quantities not built");
    std::vector<std::string> payloads;
    double reference = 0;
    for (const std::string& e : build.entries) {
        payloads.push_back(goods::kQtyPrefix + e);
        reference += referenceSeconds(rig.exchange(payloads.back().size(), 0), baud);
    }
    if (!rig.open(state)) return;
    for (auto _ : state) {
        std::string errors;
        goods::GoodsTransfer transfer(rig.link, QuietSink(errors));
        const auto t0 = Clock::now();
        const goods::SendOutcome o = transfer.SendPackets(goods::kQtyPrefix, build.entries);
        const double measured = bench_support::secondsSince(t0);
        if (o.taken != kGoods || !errors.empty())
            return bench_support::fail(state, "the register did not take every change: " + errors);
        const bool stock = rig.simulator.reg().locked([](sim::Register& r) {
            const auto& base = r.state<sim::GoodsState>().base;
            // The goods at index i is expected to have code i + 1, hence (i + 1) * 1500; the
            // largest value, 7680000, fits in int32_t. The size test after the loop catches an
            // empty or short base, which the loop alone would let through.
            for (size_t i = 0; i < base.size(); ++i)
                if (base[i].qty != static_cast<int32_t>((i + 1) * 1500)) return false;
            return base.size() == kGoods;
        });
        if (!stock || !Received(rig.simulator, payloads))
            return bench_support::fail(state, "the register received other data");
        bench_support::report(state, measured, reference);
    }
}

}  // namespace

BENCHMARK(BM_PrepareGoods)->Unit(benchmark::kMillisecond);
// Runs add mode (1) and then whole-base mode (0), one pass each, because the expected frames
// describe a single transfer.
BENCHMARK(BM_WriteGoods)
    ->ArgName("add_mode")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_SendQuantities)->Iterations(1)->Unit(benchmark::kSecond);
TALVEXIO_BENCH_MAIN()
