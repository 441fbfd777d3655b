// The window's side of the .xls helper's answer (xls_pipe.h): every length and count is checked
// against the bytes there are and against the sheet's bounds before it is used.
#pragma once

#include <string>
#include <string_view>

#include "sheet_readers.h"

namespace goods::files {

struct XlsReply {
    enum class Kind { Table, Failed, NoSheet, Malformed, TooManyCells, TooManyTexts };
    Kind kind = Kind::Malformed;
    int code = 0;  // Failed: the reader's code
    SheetTable table;
};

XlsReply DecodeXlsReply(std::string_view bytes, const ColumnFilter& keep = {});
// The answer that gives this reply back (Table, Failed or NoSheet).
std::string EncodeXlsReply(const XlsReply& reply);

}  // namespace goods::files
