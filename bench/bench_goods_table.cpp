// The local goods table at 100 000 goods: filter, sort, goods.cds load and save in both forms of
// the data packet, a hostile XML goods.cds, the memory a goods takes, and the import of its .xlsx
// export (which the spreadsheet reader's bounds must let through), and the cost of the stop the
// page's file work looks at while it reads a packet. Goals: filter and sort under
// 20 ms each, binary load and save under 100 ms each, XML under 300 ms, under 200 bytes a goods.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "cds_file.h"
#include "goods_file_map.h"
#include "goods_spreadsheet.h"
#include "goods_table.h"
#include "goods_text.h"
#include "work_dir.h"

namespace {

using goods::Field;
using goods::GoodsRecord;
using goods::GoodsTable;

constexpr size_t kGoods = 100000;

// Shop-like goods: names of a few Cyrillic and Latin words (often with a shared first word),
// codes 1..999999, prices with cents, a third of them weighed.
std::vector<GoodsRecord> MakeGoods(size_t n) {
    static const char* kWords[] = {"Молоко", "Хліб", "Сир",   "Кефір",    "Масло",   "Ковбаса",
                                   "Яблука", "Чай",  "Кава",  "Цукор",    "Борошно", "Олія",
                                   "Сік",    "Вода", "Pepsi", "Snickers", "Twix",    "ґудзики",
                                   "Йогурт", "Їжа",  "Єва",   "шоколад",  "печиво",  "Рис"};
    // The seed is fixed and the values come from the raw generator, whose sequence the standard
    // defines, so each run works on the same rows and timings stay comparable. One rng() call more
    // or fewer shifts the values drawn after it.
    std::mt19937_64 rng(12345);
    std::vector<GoodsRecord> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        GoodsRecord r;
        std::string name;
        const int words = 1 + static_cast<int>(rng() % 4);
        for (int w = 0; w < words; ++w) {
            if (w) name += ' ';
            name += kWords[rng() % std::size(kWords)];
        }
        // The number from 0 to 999 varies the names but does not make them unique, so a sort by
        // name can meet equal keys.
        name += ' ' + std::to_string(rng() % 1000);
        std::u16string u;
        goods::Utf8ToUtf16(name, u);
        // The limit counts UTF-16 units. The words above have no characters outside the basic
        // plane, so the cut cannot split a surrogate pair.
        if (u.size() > goods::kNameMax) u.resize(goods::kNameMax);
        r.SetName(u);
        r.SetCode(static_cast<int64_t>(1 + rng() % 999999));
        // Whole cents: a draw of 1234567 gives 12345.67, and the top is 99999.99. The quantity
        // below works in thousandths, so 12345 gives 12.345.
        r.Set(Field::Price, goods::Value::Of(static_cast<double>(rng() % 10000000) / 100));
        r.Set(Field::Qty, goods::Value::Of(static_cast<double>(rng() % 100000) / 1000));
        r.Set(Field::Dep, goods::Value::Of(static_cast<int64_t>(1 + rng() % 64)));
        r.Set(Field::Tax, goods::Value::Of(static_cast<int64_t>(1 + rng() % 5)));
        r.Set(Field::Barcode,
              goods::Value::Of(static_cast<int64_t>(4820000000000 + rng() % 99999999)));
        r.Set(Field::ChQty, goods::Value::Of(0.0));
        r.SetBool(Field::Div, rng() % 3 == 0);
        r.SetBool(Field::X, rng() % 10 == 0);
        out.push_back(r);
    }
    return out;
}

// Built on the first call and shared after that. The benchmarks call it before their timed loop,
// so making the rows is not in their times, and repeated runs do not make them again.
const std::vector<GoodsRecord>& Goods() {
    static const std::vector<GoodsRecord> g = MakeGoods(kGoods);
    return g;
}

void BM_Filter(benchmark::State& state, const char* text) {
    GoodsTable t;
    t.ReplaceAll(Goods());
    for (auto _ : state) {
        // SkipWithError marks the run as failed but does not leave the function, so the count
        // below is still read. DoNotOptimize keeps the compiler from dropping that result.
        if (!t.SetFilter(text)) state.SkipWithError("filter refused");
        benchmark::DoNotOptimize(t.ViewCount());
    }
    // Read after the loop, outside the timing: the number of goods that pass the filter, to judge
    // the time against.
    state.counters["shown"] = static_cast<double>(t.ViewCount());
}
BENCHMARK_CAPTURE(BM_Filter, code_and_qty, "Code > 1000 and Qty< 10")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, name_price_div, "Name >= 'М' and Price * 1,2 < 5000 or not Div")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, selection, "x=true")->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state, Field f, bool ascending) {
    GoodsTable t;
    t.ReplaceAll(Goods());
    for (auto _ : state) {
        t.SortBy(f, ascending);
        // Reading the first row puts the sort's result to use. It needs a view that is not empty,
        // which the full table without a filter gives.
        benchmark::DoNotOptimize(t.ViewRow(0));
    }
}
BENCHMARK_CAPTURE(BM_Sort, code_up, Field::Code, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, price_down, Field::Price, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, name_up, Field::Name, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, name_down, Field::Name, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, div_up, Field::Div, true)->Unit(benchmark::kMillisecond);

// goods.cds in the given form: the binary packet the table keeps, or the XML one.
bool SaveAs(bool binary, const GoodsTable& t, std::string* error) {
    if (binary) return goods::SaveGoodsFile("goods.cds", t, error);
    return ecr::WriteFileAtomic("goods.cds", goods::WriteXmlPacket(t, false), error);
}

void BM_SaveGoodsCds(benchmark::State& state, bool binary) {
    testing_support::WorkDir dir;
    GoodsTable t;
    t.ReplaceAll(Goods());
    std::string error;
    for (auto _ : state)
        if (!SaveAs(binary, t, &error)) state.SkipWithError(error.c_str());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size("goods.cds"));
}
BENCHMARK_CAPTURE(BM_SaveGoodsCds, binary, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveGoodsCds, xml, false)->Unit(benchmark::kMillisecond);

void BM_LoadGoodsCds(benchmark::State& state, bool binary) {
    testing_support::WorkDir dir;
    {
        GoodsTable t;
        t.ReplaceAll(Goods());
        SaveAs(binary, t, nullptr);
    }
    GoodsTable t;
    std::string error;
    for (auto _ : state)
        if (!goods::LoadGoodsFile("goods.cds", t, &error)) state.SkipWithError(error.c_str());
    if (t.RecordCount() != kGoods) state.SkipWithError("records lost");
}
BENCHMARK_CAPTURE(BM_LoadGoodsCds, binary, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGoodsCds, xml, false)->Unit(benchmark::kMillisecond);

// The page's file work reads a packet with a stop to look at; the looks must cost nothing
// beside the read without one.
void BM_ReadPacketStop(benchmark::State& state, bool binary, bool with_stop) {
    const std::string packet =
        binary ? goods::WriteBinaryPacket(Goods()) : goods::WriteXmlPacket(Goods());
    std::atomic<bool> asked{false};
    const goods::files::FileStop stop = [&asked] { return asked.load(); };
    std::vector<GoodsRecord> out;
    std::string error;
    for (auto _ : state)
        if (!goods::ReadDataPacket(packet, out, &error, "goods.cds",
                                   with_stop ? stop : goods::files::FileStop()))
            state.SkipWithError(error.c_str());
    if (out.size() != kGoods) state.SkipWithError("records lost");
}
BENCHMARK_CAPTURE(BM_ReadPacketStop, binary, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPacketStop, binary_stop, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPacketStop, xml, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPacketStop, xml_stop, false, true)->Unit(benchmark::kMillisecond);

// A hostile XML goods.cds of about 7 MB: 1000 declared fields (under the cap) and rows of
// attributes no field has. Each attribute is one hash look-up, so this stays linear.
void BM_LoadHostileXml(benchmark::State& state) {
    testing_support::WorkDir dir;
    std::string p = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><METADATA><FIELDS>";
    {
        const std::string empty = goods::WriteXmlPacket(std::vector<GoodsRecord>{});
        const size_t a = empty.find("<FIELD "), b = empty.find("</FIELDS>");
        p += empty.substr(a, b - a);
    }
    for (int k = 0; k < 1000; ++k)
        p += "<FIELD attrname=\"f" + std::to_string(k) + "\" fieldtype=\"i4\"/>";
    p += "</FIELDS></METADATA><ROWDATA>";
    while (p.size() < 7'000'000) {
        p += "<ROW Code=\"1\"";
        for (int k = 0; k < 1000; ++k) p += " u" + std::to_string(k) + "=\"1\"";
        p += "/>";
    }
    p += "</ROWDATA></DATAPACKET>";
    ecr::WriteFileAtomic("goods.cds", p, nullptr);
    GoodsTable t;
    std::string error;
    for (auto _ : state)
        if (!goods::LoadGoodsFile("goods.cds", t, &error)) state.SkipWithError(error.c_str());
    state.counters["file_bytes"] = static_cast<double>(p.size());
}
BENCHMARK(BM_LoadHostileXml)->Unit(benchmark::kMillisecond);

// Heap taken by a table of 100 000 goods loaded from its file, with a filter and a sort index
// (what the grid works on), per goods.
void BM_MemoryPerGoods(benchmark::State& state) {
    testing_support::WorkDir dir;
    {
        GoodsTable t;
        t.ReplaceAll(Goods());
        goods::SaveGoodsFile("goods.cds", t, nullptr);
    }
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto* t = new GoodsTable;
        goods::LoadGoodsFile("goods.cds", *t, nullptr);
        t->SortBy(Field::Name, true);
        t->SetFilter("Code > 1000");
        const size_t after = mallinfo2().uordblks;
        // For example, a growth of 15 000 000 bytes over 100 000 goods gives 150.
        state.counters["bytes_per_goods"] =
            static_cast<double>(after - before) / static_cast<double>(t->RecordCount());
        // The fixed size of one record, without anything it may hold on the heap, to compare with
        // the measured figure.
        state.counters["record_bytes"] = static_cast<double>(sizeof(GoodsRecord));
        delete t;
    }
}
// One pass is enough: the result is the counter, which a further pass would overwrite, and not the
// time.
BENCHMARK(BM_MemoryPerGoods)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 100 000 goods written as an .xlsx workbook (every column) and imported again.
void BM_ImportGoodsXlsx(benchmark::State& state) {
    testing_support::WorkDir dir;
    const auto rows = goods::files::ToFileRows(Goods());
    std::vector<goods::files::GoodsFileColumn> cols;
    for (auto f : goods::kGridOrder)
        if (f != goods::Field::ordnum)
            cols.push_back({f, std::string(goods::FieldName(f))});
    std::string error;
    if (!goods::files::WriteGoodsXlsx("goods.xlsx", rows, cols, goods::files::XlsxExport::Excel,
                                      &error))
        state.SkipWithError(error.c_str());
    for (auto _ : state) {
        const auto r = goods::files::ReadGoodsSpreadsheet("goods.xlsx");
        if (!r.ok() || r.rows.size() != kGoods) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size("goods.xlsx"));
}
BENCHMARK(BM_ImportGoodsXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
