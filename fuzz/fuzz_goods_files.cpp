// Arbitrary bytes as a CSV goods file and as the files of the four goods-file viewers.
// CSV: an accepted file, written back, reads again to the same rows (numbers to the 15 digits
// the file keeps), and writing those gives the same bytes; a refused one has no rows and a message.
// Viewers: rows come in order, no row has more cells than the grid has columns, every cell is
// UTF-8, and the output stays within a small multiple of the input (ASan sees any read past the
// end).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp1251.h"
#include "goods_csv.h"
#include "goods_viewers.h"

namespace {

using namespace goods::files;

// Names the property that failed before stopping.
void check(bool ok, unsigned line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "property at line %u failed\n", line);
    std::abort();
}

bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : 9;
        if (n == 9 || s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n + 1;
    }
    return true;
}

bool close(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return std::fabs(*a - *b) <= 1e-14 * std::fabs(*a);
}

void checkCsv(std::string_view bytes) {
    const GoodsImport first = ParseGoodsCsv(bytes, "Goods.csv");
    if (!first.ok()) {
        check(first.rows.empty() && !first.error.empty() && first.row > 0);
        return;
    }
    // A name the register's code page cannot hold (from a UTF-8 or UTF-16 file) is written
    // as the code page allows: only names it holds come back as they were.
    bool representable = true;
    for (const GoodsFileRow& r : first.rows)
        representable = representable && ecr::Cp1251ToUtf8(ecr::Utf8ToCp1251(r.Name)) == r.Name;
    const std::string written = GoodsCsvFile(first.rows);
    const GoodsImport second = ParseGoodsCsv(written, "Goods.csv");
    check(second.ok());
    check(second.rows.size() == first.rows.size());
    // Numbers are written with 15 significant digits, the most a double keeps through text:
    // a longer one comes back that close, and from then on exactly.
    if (representable) {
        for (size_t i = 0; i < first.rows.size(); ++i) {
            GoodsFileRow a = first.rows[i];
            const GoodsFileRow& b = second.rows[i];
            check(close(a.Price, b.Price) && close(a.Qty, b.Qty) && close(a.ChQty, b.ChQty));
            a.Price = b.Price;
            a.Qty = b.Qty;
            a.ChQty = b.ChQty;
            check(a == b);
        }
    }
    check(GoodsCsvFile(second.rows) == written);
    check(ParseGoodsCsv(written, "Goods.csv").rows == second.rows);
}

void checkViewer(GoodsViewer viewer, std::string_view bytes) {
    const ViewerSpec& layout = SpecOf(viewer);
    int last = -1;
    size_t out = 0;
    const size_t n = RunViewer(viewer, bytes, [&](int row, std::span<const std::string> cells) {
        check(row == last + 1 || (last == -1 && row == 1));
        last = row;
        check(cells.size() <= static_cast<size_t>(layout.columns));
        for (const std::string& c : cells) {
            check(validUtf8(c));
            out += c.size() + 1;
        }
    });
    if (layout.record_size != 0)
        check(n == (bytes.size() + layout.record_size - 1) / layout.record_size);
    else
        check(n <= bytes.size());
    // A line costs its number; a byte of text at most three bytes of UTF-8 (four after UTF-16).
    check(out <= 16 * bytes.size() + 256 + 16 * n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkCsv(bytes);
    for (GoodsViewer v : {GoodsViewer::GoodsCsv, GoodsViewer::FixedInput, GoodsViewer::FixedOutput,
                          GoodsViewer::SeparatedOutput})
        checkViewer(v, bytes);
    return 0;
}
