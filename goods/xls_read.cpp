// The .xls reader (through freexl) and the choice of reader by a file's first bytes.
#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "goods_file_io.h"
#include "goods_file_text.h"
#include "sheet_readers.h"
#include "window_messages.h"

namespace goods::files {

namespace {

using texts::WMsg;
using texts::WText;

// Owns the freexl handle, so that each return of ReadXlsSheet closes the workbook. out() is meant
// for one freexl_open, as a second would overwrite the first handle unclosed.
class XlsHandle {
  public:
    ~XlsHandle() {
        // The handle is still null when ReadXlsSheet leaves before freexl has given one out.
        if (h_) freexl_close(h_);
    }
    const void** out() { return &h_; }
    const void* get() const { return h_; }

  private:
    const void* h_ = nullptr;
};

}  // namespace

SheetRead ReadXlsSheet(const std::filesystem::path& path, std::string_view sheet) {
    SheetRead result;
    // Fills the shared result and returns a copy of it. Rows are emptied because a cell may fail
    // in the middle of the table, and half a sheet must not pass for a whole one.
    auto damaged = [&](int code) {
        result.failure = GoodsImport::Failure::WrongKind;
        result.error =
            Format(WText(WMsg::GfDamaged),
                   {ShownName(path), Format(WText(WMsg::GfXlsError), {std::to_string(code)})});
        result.table.rows.clear();
        return result;
    };
    {
        // freexl says only "not found" for a file it cannot open: ask the system why.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) {
            // errno is saved at once, before building the message can change it; a zero is
            // reported as ENOENT.
            const int err = errno;
            result.failure = GoodsImport::Failure::Unreadable;
            result.error = Format(WText(WMsg::GfReadError),
                                  {path.string(), std::strerror(err ? err : ENOENT)});
            return result;
        }
    }
    XlsHandle xls;
    int rc = freexl_open(path.c_str(), xls.out());
    // These codes mean that the file is no workbook at all, which gets its own message; other
    // errors are reported as damage with freexl's number.
    if (rc == FREEXL_INVALID_CFBF_HEADER || rc == FREEXL_CFBF_INVALID_SIGNATURE ||
        rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND) {
        result.failure = GoodsImport::Failure::WrongKind;
        result.error = Format(WText(WMsg::GfNotSpreadsheet), {ShownName(path)});
        return result;
    }
    if (rc != FREEXL_OK) return damaged(rc);
    unsigned count = 0, password = 0;
    if ((rc = freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password)) != FREEXL_OK)
        return damaged(rc);
    // A password-protected workbook is refused here. rc is still FREEXL_OK at this point, so the
    // constant is reported in its place.
    if (password == FREEXL_BIFF_OBFUSCATED) return damaged(FREEXL_BIFF_PASSWORD);
    if ((rc = freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK)
        return damaged(rc);
    int found = -1;
    // The first matching sheet ends the loop. Blanks around the stored name do not count, so "
    // Goods " is found as "goods".
    for (unsigned i = 0; i < count && found < 0; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(xls.get(), static_cast<unsigned short>(i), &name)) !=
            FREEXL_OK)
            return damaged(rc);
        if (name && EqualNoCase(TrimBlanks(name), sheet)) found = static_cast<int>(i);
    }
    if (found < 0) {
        result.failure = GoodsImport::Failure::NoSheet;
        result.error = std::string(WText(WMsg::GfQueryFailed)) + "SELECT * FROM [" +
                       std::string(sheet) + "$]!";
        return result;
    }
    // Must come before the dimensions and the cells, which freexl reads from the active sheet.
    if ((rc = freexl_select_active_worksheet(xls.get(), static_cast<unsigned short>(found))) !=
        FREEXL_OK)
        return damaged(rc);
    unsigned rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(xls.get(), &rows, &cols)) != FREEXL_OK)
        return damaged(rc);
    for (unsigned r = 0; r < rows; ++r) {
        // freexl counts rows from 0 and SheetRow from 1.
        SheetRow row{static_cast<int>(r + 1), {}};
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(xls.get(), r, c, &v)) != FREEXL_OK) return damaged(rc);
            SheetCell cell;
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.kind = SheetCell::Kind::Number;
                    cell.number = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = SheetCell::Kind::Number;
                    cell.number = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // freexl hands dates and times over as text, so they share the text branch.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // continue moves on to the next column, so an empty text leaves no cell
                    // behind.
                    if (!v.value.text_value || !*v.value.text_value) continue;
                    cell.kind = SheetCell::Kind::Text;
                    cell.text = v.value.text_value;
                    break;
                default:
                    continue;
            }
            row.cells.emplace_back(c, std::move(cell));
        }
        // Dropped rows leave a gap in the numbers: with rows 1 and 3 filled, the table holds two
        // entries numbered 1 and 3.
        if (!row.cells.empty()) result.table.rows.push_back(std::move(row));
    }
    return result;
}

SheetRead ReadSpreadsheetSheet(const std::filesystem::path& path, std::string_view sheet) {
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno;
        SheetRead result;
        result.failure = GoodsImport::Failure::Unreadable;
        result.error =
            Format(WText(WMsg::GfReadError), {path.string(), std::strerror(err ? err : ENOENT)});
        return result;
    }
    in.read(head, sizeof head);
    // A file shorter than eight bytes is no error here; the comparison takes just the bytes that
    // were read.
    const std::string_view got(head, static_cast<std::size_t>(in.gcount()));
    // The second signature is that of a ZIP archive without members; the .xlsx reader is left to
    // report what it lacks.
    if (got.starts_with("PK\x03\x04") || got.starts_with("PK\x05\x06"))
        return ReadXlsxSheet(path, sheet);
    // All eight bytes have to match, so a truncated signature is refused below.
    if (got == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return ReadXlsSheet(path, sheet);
    SheetRead result;
    result.failure = GoodsImport::Failure::WrongKind;
    result.error = Format(WText(WMsg::GfNotSpreadsheet), {ShownName(path)});
    return result;
}

}  // namespace goods::files
