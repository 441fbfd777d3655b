/*
 * Converts the sheet's cells into goods rows. The header row is turned into a map from column
 * number to field, and each later cell is then applied to its row through that map. A single
 * refused value leaves the result without rows, yet the remaining cells are still tried so that
 * the report covers them too. When reading from a file, a column filter with the same matching
 * rule runs first, so both places must change together.
 */
#include <map>

#include "goods_file_io.h"
#include "goods_file_text.h"
#include "goods_spreadsheet.h"
#include "window_messages.h"

namespace goods::files {

namespace {

using texts::WMsg;
using texts::WText;

// The kind of refusal the report line starts with.
constexpr std::string_view kConvertKind = "ConvertError";

// Chooses the setter by the cell's kind, not by the field, so the setter decides whether the two
// suit each other. On false the caller puts why into the report.
bool Apply(GoodsFileRow& row, Field f, const SheetTable& sheet, const SheetCell& cell,
           std::string* why) {
    switch (cell.kind) {
        case SheetCell::Kind::Empty:
            return SetFieldText(row, f, "", why);
        case SheetCell::Kind::Number:
            return SetFieldNumber(row, f, cell.number, why);
        case SheetCell::Kind::Bool:
            return SetFieldBool(row, f, cell.boolean, why);
        case SheetCell::Kind::Text:
            return SetFieldText(row, f, std::string(sheet.text(cell)), why);
    }
    // Reached only with a kind outside the enumeration; it counts as a refusal with no reason
    // text.
    return false;
}

}  // namespace

GoodsImport GoodsFromSheet(const SheetTable& sheet, std::string_view file_name) {
    GoodsImport result;
    // Needed before rows.front() below, which must not be called on an empty list.
    if (sheet.rows.empty()) return result;
    // Keyed by the cell's own column number, not its place in the row, so a row that lacks some
    // cells still fills the right fields.
    std::map<int, Field> columns;
    std::vector<bool> taken(kFieldCount, false);
    for (const SheetCell& cell : sheet.cellsOf(sheet.rows.front())) {
        const auto f = FindField(TrimBlanks(HeaderText(sheet, cell)));
        // The first column of a field wins: with the headers Code, Price, Code the third column is
        // ignored.
        if (!f || *f == Field::ordnum || taken[static_cast<std::size_t>(*f)]) continue;
        taken[static_cast<std::size_t>(*f)] = true;
        columns[static_cast<int>(cell.col)] = *f;
    }
    std::vector<GoodsFileRow> rows;
    std::size_t refused = 0;
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        const SheetRow& src = sheet.rows[r];
        GoodsFileRow row;
        for (const SheetCell& cell : sheet.cellsOf(src)) {
            const auto it = columns.find(static_cast<int>(cell.col));
            if (it == columns.end()) continue;
            std::string why;
            if (Apply(row, it->second, sheet, cell, &why)) continue;
            // A sheet of refusals would make a report larger than the sheet: past the bound,
            // one line counts the rest.
            if (++refused <= kSheetMaxReportLines)
                result.report.push_back(std::string(kConvertKind) + ", " +
                                        std::string(WText(WMsg::GfRowWord)) + " : " +
                                        std::to_string(src.number) + " " + why + " ");
            // Only the first refusal sets the row, field and error; later ones just add to the
            // count and the report.
            if (result.failure == GoodsImport::Failure::None) {
                result.failure = GoodsImport::Failure::BadValue;
                result.row = src.number;
                result.field = std::string(FieldName(it->second));
                result.error =
                    Format(WText(WMsg::GfCsvLine), {file_name, std::to_string(src.number), why});
            }
        }
        // After a refusal no records are given: none are kept.
        if (result.ok()) rows.push_back(std::move(row));
    }
    // With a bound of 10 000, 10 003 refusals give 10 000 lines and one more that counts 3.
    if (refused > kSheetMaxReportLines)
        result.report.push_back(
            Format(WText(WMsg::GfMoreRefused), {std::to_string(refused - kSheetMaxReportLines)}));
    if (result.ok()) result.rows = std::move(rows);
    return result;
}

GoodsImport ReadGoodsSpreadsheet(const std::filesystem::path& path, const FileStop& stop) {
    // Only the columns a field takes are kept, each field's first.
    std::vector<bool> taken(kFieldCount, false);
    // The filter remembers what it has accepted and says yes once per field, so asking it twice
    // about one header gives a different answer. It holds taken by reference and must not outlive
    // this call.
    const ColumnFilter mapped = [&taken](std::string_view header) {
        const auto f = FindField(TrimBlanks(header));
        if (!f || *f == Field::ordnum || taken[static_cast<std::size_t>(*f)]) return false;
        taken[static_cast<std::size_t>(*f)] = true;
        return true;
    };
    SheetRead sheet = ReadSpreadsheetSheet(path, kGoodsSheet, mapped, stop);
    if (!sheet.ok()) {
        GoodsImport result;
        result.failure = sheet.failure;
        result.error = std::move(sheet.error);
        return result;
    }
    return GoodsFromSheet(sheet.table, ShownName(path));
}

std::string ConversionErrorDialogText() {
    return std::string(WText(WMsg::GfConvertError)) + "\n\r" +
           std::string(WText(WMsg::GfSeeMessages));
}

}  // namespace goods::files
