// The HTML goods file: a table of the shown records with a small style sheet, one item a line,
// CR LF, saved as UTF-16 little-endian text after the signature FF FE. Every text is escaped
// ("&", "<", ">" and both quotes), every cell is closed, every row opened, and the head says the
// encoding. The record lines always start with the row number, so both header rows start with
// the row number's title and name, whether or not the grid shows that column.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_stop.h"
#include "goods_file_row.h"

namespace goods::files {

struct HtmlOptions {
    std::string stamp;               // the title's date and time, e.g. "05.03.2024 14:07:31"
    std::string ordnum_title = "№";  // the row number's title when shown has no ordnum column
    char decimal_sep = '.';
};

struct GoodsHtml {
    std::vector<std::string> lines;  // UTF-8, without line ends
    std::size_t first_record = 0;    // index of the first record line (the records follow it)
    std::size_t records = 0;
};

std::string HtmlEscape(std::string_view text);
// A stop asked ends these with FileStopped, before anything is written.
GoodsHtml GoodsHtmlLines(std::span<const GoodsFileRow> rows, std::span<const GoodsFileColumn> shown,
                         const HtmlOptions& options, const FileStop& stop = {});
// FF FE, then every line and CR LF in UTF-16 little-endian.
std::string HtmlFileBytes(const std::vector<std::string>& lines, const FileStop& stop = {});
// Written atomically; false with the build's message in *error, the file then unchanged.
bool WriteGoodsHtml(const std::filesystem::path& path, const GoodsHtml& html, std::string* error,
                    const FileStop& stop = {});

}  // namespace goods::files
