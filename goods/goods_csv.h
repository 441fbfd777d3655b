// The CSV goods file: one line a record, no header, twelve fields each followed by ";" (Code,
// Name, Price, Dep, Tax, Qty, Div, Barcode, Recntdsbl, Sldsbl, Snglsl, ChQty), CR LF, 8-bit text
// in code page 1251. Numbers are written with "." so a file travels between locales; "," still
// reads. In the name, ";" is written "\;" as the Windows tool does; a backslash that would end
// the name or stand before ";", "#" or another backslash is doubled, and the second "#" of "##"
// is written "\#", so every name comes back as it was. The Windows tool's files read unchanged.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_stop.h"
#include "goods_file_row.h"

namespace goods::files {

// The name as the file holds it (before the code page conversion), also what the export logs.
std::string EscapeCsvName(std::string_view utf8);
// A line of the file split at ";" as the import splits it: "\;", "\#" and "\\" stand for the
// character after the backslash, any other backslash for itself; a ";" at the end gives no empty
// last field, an empty line no field at all.
std::vector<std::string> SplitCsvLine(std::string_view line);

// One record's line, code page 1251, without its CR LF.
std::string GoodsCsvLine(const GoodsFileRow& row);
// The whole file: every line ended by CR LF.
std::string GoodsCsvFile(std::span<const GoodsFileRow> rows, const FileStop& stop = {});
// Written atomically; false with the build's message in *error, the file then unchanged. A stop
// asked ends it with FileStopped before anything is written.
bool WriteGoodsCsv(const std::filesystem::path& path, std::span<const GoodsFileRow> rows,
                   std::string* error, const FileStop& stop = {});

// The file's records: a line with fewer than 11 fields is skipped; with 11, ChQty is 0; a 12th
// field is ChQty and further ones are ignored; X is false. The text is code page 1251, or UTF-8
// or UTF-16 after its signature. A value that its field cannot take fails the whole file: no
// rows, and the message names the file, the line (from 1) and the field.
// A stop asked ends the read with FileStopped.
GoodsImport ParseGoodsCsv(std::string_view bytes, std::string_view file_name,
                          const FileStop& stop = {});
GoodsImport ReadGoodsCsv(const std::filesystem::path& path, const FileStop& stop = {});

}  // namespace goods::files
