/*
 * Turns the bytes of a goods file into numbered grid rows. RunViewer picks the layout: separated
 * text is decoded first and then split into lines and fields, while fixed records are cut by byte
 * and converted field by field. Both paths reuse one cell vector from row to row, so a callback
 * must copy what it wants to keep. The row numbers of the title and closing rows are built around
 * the record count that the two parsers return.
 */
#include "goods_viewers.h"

#include <algorithm>
#include <vector>

#include "byte_reader.h"
#include "cp1251.h"
#include "goods_file_io.h"
#include "goods_file_text.h"

namespace goods::files {

namespace {

// Positions from 1, inclusive.
struct Cut {
    std::size_t first, last;
};
// The cuts join without gaps over bytes 1 to 58. The input viewer shows all eight, the output
// viewer the first seven, which end at byte 57.
constexpr Cut kFixedFields[] = {{1, 13},  {14, 36}, {37, 38}, {39, 39},
                                {40, 48}, {49, 49}, {50, 57}, {58, 58}};

// Indexed by the value of GoodsViewer, so the order here must follow the enum.
const ViewerSpec kSpecs[] = {
    {8, 2, true, true, "CSV files (Goods*.csv)|Goods*.csv", 0, 0},
    {9, 2, false, false, "Goods_in ECR files (Goods_in*.dat)|Goods_in*.dat|All  files (*.*)|*.*",
     58, 464},
    {8, 1, false, false, "Text files (Goods_out*.txt)|Goods_out*.TXT|All Text files (*.txt)|*.TXT",
     59, 472},
    {9, 2, false, false, "CSV files (Goods_out*.csv)|Goods_out*.CSV|All CSV files (*.csv)|*.csv", 0,
     0},
};

// As the viewers trim a field: every character up to the blank at both ends.
std::string_view TrimField(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    // The unsigned casts above matter: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and be trimmed as blanks.
    return s;
}

// Split at ";" as SplitStr does: a ";" at the end gives no empty last field.
std::vector<std::string_view> SplitPlain(std::string_view line) {
    // "a;;b;" gives a, an empty field and b; an empty line gives no fields. The views point into
    // line and live no longer than it does.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t semi = line.find(';', start);
        if (semi == std::string_view::npos) {
            out.push_back(line.substr(start));
            break;
        }
        out.push_back(line.substr(start, semi - start));
        start = semi + 1;
    }
    return out;
}

std::size_t Separated(std::string_view text, std::size_t max_fields, const ViewerRowFn& fn) {
    const auto lines = SplitTextLines(text);
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // assign drops the cells of the previous row and leaves just the number, so an empty line
        // still makes a row of its own.
        cells.assign(1, std::to_string(k + 1));
        const auto fields = SplitPlain(lines[k]);
        for (std::size_t i = 0; i < fields.size() && i < max_fields; ++i)
            cells.emplace_back(TrimField(fields[i]));
        fn(static_cast<int>(k + 1), cells);
    }
    return lines.size();
}

// record must not be 0, or the loop would never move on. With 58-byte records, 130 bytes make
// three rows, the last from 14 bytes: a full code, one character of the name and empty cells after
// it.
std::size_t Fixed(std::string_view bytes, std::size_t record, std::size_t shown_fields,
                  const ViewerRowFn& fn) {
    std::vector<std::string> cells;
    std::size_t k = 0;
    for (ecr::ByteReader file(bytes); !file.atEnd(); ++k) {
        // The last record may be short: only its bytes are cut.
        ecr::ByteReader rec(file.rest(record));
        cells.assign(1, std::to_string(k + 1));
        for (std::size_t i = 0; i < shown_fields; ++i) {
            const Cut c = kFixedFields[i];
            // Clamped to the record's size, so a field that starts past a short record gives an
            // empty cell. Fields are not trimmed here and keep their padding.
            rec.seek(std::min(c.first - 1, rec.size()));
            cells.push_back(ecr::Cp1251ToUtf8(rec.rest(c.last - c.first + 1)));
        }
        fn(static_cast<int>(k + 1), cells);
    }
    return k;
}

}  // namespace

const ViewerSpec& SpecOf(GoodsViewer viewer) {
    return kSpecs[static_cast<std::size_t>(viewer)];
}

std::size_t RunViewer(GoodsViewer viewer, std::string_view bytes, const ViewerRowFn& fn) {
    // The cells are copied into a vector because the callback takes a span, which needs storage
    // that lasts for the call.
    auto row = [&](int n, std::initializer_list<std::string> cells) {
        const std::vector<std::string> v(cells);
        fn(n, v);
    };
    std::size_t n = 0;
    switch (viewer) {
        case GoodsViewer::GoodsCsv:
            row(0, {" #", " Code", " Addinf", " Dep", " Price", " Barcode", " Name", " Qty"});
            n = Separated(DecodeTextFile(bytes), 7, fn);
            row(static_cast<int>(n + 1), {});
            break;
        case GoodsViewer::FixedInput:
            row(0, {"#", "Code", "Name", "Group", "Tax", "Price", "Ctrl_Qty", "Quantity", "Sales"});
            n = Fixed(bytes, SpecOf(viewer).record_size, 8, fn);
            // With three records, row 4 holds only the number 4 and row 5 is empty.
            row(static_cast<int>(n + 1), {std::to_string(n + 1)});
            row(static_cast<int>(n + 2), {});
            break;
        case GoodsViewer::FixedOutput:
            row(0, {"0"});
            n = Fixed(bytes, SpecOf(viewer).record_size, 7, fn);
            row(static_cast<int>(n + 1), {});
            break;
        case GoodsViewer::SeparatedOutput:
            // This viewer has no title row, so its first call is for row 1, and an empty file
            // brings only the closing rows.
            n = Separated(ecr::Cp1251ToUtf8(bytes), 7, fn);
            row(static_cast<int>(n + 1), {std::to_string(n + 1)});
            row(static_cast<int>(n + 2), {});
            break;
    }
    return n;
}

bool RunViewerFile(GoodsViewer viewer, const std::filesystem::path& path, const ViewerRowFn& fn,
                   std::size_t* records, std::string* error) {
    std::string bytes;
    // The whole file is read before the first row goes out, so a failed read leaves the grid and
    // *records untouched.
    if (!ReadWholeFile(path, bytes, error)) return false;
    const std::size_t n = RunViewer(viewer, bytes, fn);
    if (records) *records = n;
    return true;
}

}  // namespace goods::files
