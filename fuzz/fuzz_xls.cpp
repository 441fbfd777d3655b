// Arbitrary bytes as the .xls helper's answer, read in memory: a reply it accepts holds rows
// and columns in order within the bounds, encodes to an answer that reads back as the same
// cells, and the goods columns keep a part of them. Bytes that start as a compound document
// also go the whole way: a file read by the helper process under its limits, where freexl may
// fail in any way but the window's side must give a table or a message naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "goods_fields.h"
#include "goods_file_row.h"
#include "number_text.h"
#include "sheet_readers.h"
#include "xls_reply.h"

namespace {

using goods::files::SheetCell;
using goods::files::XlsReply;

void check(bool ok) {
    if (!ok) std::abort();
}

bool SameCells(const goods::files::SheetTable& a, const goods::files::SheetTable& b) {
    if (a.cells.size() != b.cells.size() || a.rows.size() != b.rows.size()) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        if (a.rows[i].number != b.rows[i].number || a.rows[i].end != b.rows[i].end) return false;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const SheetCell &x = a.cells[i], &y = b.cells[i];
        if (x.kind != y.kind || x.col != y.col) return false;
        if (x.kind == SheetCell::Kind::Text && a.text(x) != b.text(y)) return false;
        if (x.kind == SheetCell::Kind::Number && x.number != y.number) return false;
    }
    return true;
}

void WholePath(std::string_view bytes) {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("fuzz-xls-" + std::to_string(::getpid()) + ".xls");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const auto r = goods::files::ReadXlsSheet(file, "Goods");
    if (r.ok()) {
        check(r.table.cells.size() <= goods::files::kSheetMaxCells);
    } else {
        check(r.table.rows.empty() && !r.error.empty());
        check(r.failure == goods::files::GoodsImport::Failure::NoSheet ||
              r.error.find(file.filename().string()) != std::string::npos);
    }
    std::filesystem::remove(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        WholePath(bytes);
        return 0;
    }
    const XlsReply r = goods::files::DecodeXlsReply(bytes);
    if (r.kind != XlsReply::Kind::Table) {
        check(r.table.rows.empty() && r.table.cells.empty());
        if (r.kind == XlsReply::Kind::Failed || r.kind == XlsReply::Kind::NoSheet)
            check(goods::files::DecodeXlsReply(goods::files::EncodeXlsReply(r)).kind == r.kind);
        return 0;
    }
    const XlsReply back = goods::files::DecodeXlsReply(goods::files::EncodeXlsReply(r));
    check(back.kind == XlsReply::Kind::Table && SameCells(r.table, back.table));
    const XlsReply goods = goods::files::DecodeXlsReply(bytes, [](std::string_view h) {
        const auto f = goods::FindField(goods::TrimBlanks(h));
        return f && *f != goods::Field::ordnum;
    });
    check(goods.kind == XlsReply::Kind::Table && goods.table.rows.size() == r.table.rows.size() &&
          goods.table.cells.size() <= r.table.cells.size());
    return 0;
}
