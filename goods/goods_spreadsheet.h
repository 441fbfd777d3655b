// Goods and spreadsheets: the two workbook exports, the clipboard text, and the import of the
// sheet "Goods" of an .xls or .xlsx file.
//
// Both exports write an .xlsx workbook with one sheet "Goods": a header row, then one row per
// record in the order given. The header cells are the field names, the names that the import
// matches, so an export reads back as it was written. Numbers are number cells (Code and Barcode
// "0", Price "0.00", Qty and ChQty "0.000"; a Code or Barcode beyond the 15 digits a spreadsheet
// keeps is written as text, so no digit is lost), Booleans Boolean cells, names text cells of
// any length. An empty field leaves its cell empty.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "goods_file_row.h"
#include "sheet_readers.h"

namespace goods::files {

inline constexpr std::string_view kGoodsSheet = "Goods";

enum class XlsxExport {
    // Every column the grid shows, the row number (ordnum) included when shown; the row number
    // is the record's position in rows, from 1.
    ExcelC,
    // The grid's shown columns without the row number.
    Excel,
};

// Written atomically; false with the build's message in *error, the file then unchanged. A
// stop asked ends it with FileStopped, the file unchanged.
bool WriteGoodsXlsx(const std::filesystem::path& path, std::span<const GoodsFileRow> rows,
                    std::span<const GoodsFileColumn> shown, XlsxExport kind, std::string* error,
                    const FileStop& stop = {});

// The clipboard text: the titles of the shown columns, then one line per record with the text
// form of each shown field (ordnum: the position from 1), every cell followed by a TAB, the
// lines separated by CR LF.
std::string GoodsClipboardText(std::span<const GoodsFileRow> rows,
                               std::span<const GoodsFileColumn> shown, char decimal_sep = '.',
                               const FileStop& stop = {});

// The records of a sheet: its first row names the columns, matched to the fields by name
// without regard to case (ordnum and unknown names are ignored; a field without a column stays
// empty); every later row with a cell is a record. Any value that its field cannot take fails
// the whole sheet: no rows, the report holds one line per refused value ("<kind>, Строка :
// <row> <text> ", the first 10 000 of them, then one line that counts the rest), the error
// the first of them.
GoodsImport GoodsFromSheet(const SheetTable& sheet, std::string_view file_name);
// The sheet "Goods" of an .xls or .xlsx file (the kind taken from the file's bytes).
// A stop asked ends it with FileStopped.
GoodsImport ReadGoodsSpreadsheet(const std::filesystem::path& path, const FileStop& stop = {});

// The error dialog after a refused spreadsheet import: "Ошибка преобразования.", a line feed
// and a carriage return, and the pointer to the messages page.
std::string ConversionErrorDialogText();

}  // namespace goods::files
