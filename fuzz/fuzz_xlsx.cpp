// Arbitrary bytes as an .xlsx workbook, read in memory. A sheet it accepts must hold rows and
// columns in order, cells within the bound, every text in the store; written out again as a
// workbook of inline strings, numbers and Booleans it must read back as the same cells; and
// the goods import's choice of columns keeps a part of the same cells.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "goods_fields.h"
#include "goods_file_row.h"
#include "number_text.h"
#include "goods_spreadsheet.h"
#include "sheet_readers.h"

namespace {

using goods::files::SheetCell;
using goods::files::SheetTable;

void check(bool ok) {
    if (!ok) std::abort();
}

std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '_')
            out += "_x005F_";  // so no "_xHHHH_" of the text is taken for a character
        else
            out += c;
    }
    return out;
}

std::string ColumnName(uint32_t col) {
    std::string s;
    for (uint32_t c = col + 1; c; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

const std::string kWorkbook =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships\"><sheets><sheet name=\"Goods\" r:id=\"s\"/></sheets></workbook>";
const std::string kRels =
    "<Relationships><Relationship Id=\"s\" Target=\"sheet.xml\"/>"
    "<Relationship Id=\"t\" Type=\"x/sharedStrings\" Target=\"strings.xml\"/></Relationships>";

// An archive of the members; empty when libzip fails.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* z = out ? zip_open_from_source(out, ZIP_TRUNCATE, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) return {};
    zip_source_keep(out);
    for (const auto& [name, body] : members) {
        zip_source_t* s = zip_source_buffer(z, body.data(), body.size(), 0);
        if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            zip_discard(z);
            zip_source_free(out);
            return {};
        }
    }
    std::string bytes;
    if (zip_close(z) == 0 && zip_source_open(out) == 0) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_source_read(out, buf, sizeof buf)) > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        zip_source_close(out);
    } else {
        zip_discard(z);
    }
    zip_source_free(out);
    return bytes;
}

// A workbook of one sheet "Goods" with the table's cells; empty when libzip fails.
std::string Write(const SheetTable& t) {
    std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>";
    for (const auto& row : t.rows) {
        sheet += "<row r=\"" + std::to_string(row.number) + "\">";
        for (const SheetCell& c : t.cellsOf(row)) {
            const std::string ref = ColumnName(c.col) + std::to_string(row.number);
            if (c.kind == SheetCell::Kind::Text) {
                sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escape(t.text(c)) +
                         "</t></is></c>";
            } else if (c.kind == SheetCell::Kind::Bool) {
                sheet += "<c r=\"" + ref + "\" t=\"b\"><v>" + (c.boolean ? "1" : "0") + "</v></c>";
            } else {
                char num[64];
                std::snprintf(num, sizeof num, "%.17g", c.number);
                std::string v = num;
                if (const auto plus = v.find('+'); plus != std::string::npos) v.erase(plus, 1);
                sheet += "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    return Zip({{"xl/workbook.xml", kWorkbook},
                {"xl/_rels/workbook.xml.rels", kRels},
                {"xl/sheet.xml", sheet}});
}

void CheckShape(const SheetTable& t) {
    check(t.cells.size() <= goods::files::kSheetMaxCells);
    int last_row = 0;
    uint32_t at = 0;
    for (const auto& row : t.rows) {
        check(row.number > last_row && row.begin == at && row.end >= row.begin);
        last_row = row.number;
        at = row.end;
        int64_t last_col = -1;
        for (const SheetCell& c : t.cellsOf(row)) {
            check(static_cast<int64_t>(c.col) > last_col && c.kind != SheetCell::Kind::Empty);
            last_col = c.col;
            if (c.kind == SheetCell::Kind::Text) check(c.text < t.textCount());
        }
    }
    check(at == t.cells.size());
}

bool SameCells(const SheetTable& a, const SheetTable& b) {
    if (a.cells.size() != b.cells.size()) return false;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const SheetCell &x = a.cells[i], &y = b.cells[i];
        if (x.kind != y.kind || x.col != y.col) return false;
        if (x.kind == SheetCell::Kind::Text && a.text(x) != b.text(y)) return false;
        if (x.kind == SheetCell::Kind::Bool && x.boolean != y.boolean) return false;
        if (x.kind == SheetCell::Kind::Number && x.number != y.number) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses: the rest as the whole archive, or as the sheet's markup or the
    // shared strings of a workbook made around it (random bytes are seldom an archive).
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string made;
    if (data[0] % 3 == 1) {
        made = Zip({{"xl/workbook.xml", kWorkbook},
                    {"xl/_rels/workbook.xml.rels", kRels},
                    {"xl/sheet.xml", std::string(rest)}});
    } else if (data[0] % 3 == 2) {
        made = Zip({{"xl/workbook.xml", kWorkbook},
                    {"xl/_rels/workbook.xml.rels", kRels},
                    {"xl/strings.xml", std::string(rest)},
                    {"xl/sheet.xml",
                     "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                     "</row><row><c t=\"s\"><v>2</v></c></row></sheetData></worksheet>"}});
    }
    const std::string_view bytes = data[0] % 3 ? std::string_view(made) : rest;
    const auto r = goods::files::ReadXlsxSheetBytes(bytes, "fuzz.xlsx", "Goods");
    if (!r.ok()) {
        check(r.table.rows.empty() && r.table.cells.empty() && !r.error.empty());
        return 0;
    }
    CheckShape(r.table);
    // Rows without kept cells have no place in the written sheet.
    SheetTable kept;
    for (const auto& row : r.table.rows) {
        if (row.begin == row.end) continue;
        goods::files::SheetRow copy{row.number, static_cast<uint32_t>(kept.cells.size()), 0};
        for (SheetCell c : r.table.cellsOf(row)) {
            if (c.kind == SheetCell::Kind::Text) check(kept.addText(r.table.text(c), c.text));
            kept.cells.push_back(c);
        }
        copy.end = static_cast<uint32_t>(kept.cells.size());
        kept.rows.push_back(copy);
    }
    // Columns past the sheet's last one (cells without references) cannot be written back.
    bool writable = true;
    for (const SheetCell& c : kept.cells) writable = writable && c.col < 16384;
    const std::string again = writable ? Write(kept) : std::string();
    if (!again.empty()) {
        const auto back = goods::files::ReadXlsxSheetBytes(again, "again.xlsx", "Goods");
        check(back.ok());
        check(SameCells(kept, back.table));
    }
    // The goods columns: a subset of the cells read, the rows the same.
    const auto goods =
        goods::files::ReadXlsxSheetBytes(bytes, "fuzz.xlsx", "Goods", [](std::string_view h) {
            const auto f = goods::FindField(goods::TrimBlanks(h));
            return f && *f != goods::Field::ordnum;
        });
    check(goods.ok() && goods.table.rows.size() == r.table.rows.size() &&
          goods.table.cells.size() <= r.table.cells.size());
    return 0;
}
