/*
 * Turns goods rows into an .xlsx workbook or into tab-separated clipboard text. For a workbook the
 * shown columns are first reduced to a field list, whose order gives the sheet columns. The
 * workbook is then built in a temporary file, closed, read back as bytes and handed to
 * WriteGoodsFile, so the target path is touched only in the last step. Library errors met on the
 * way are held until the workbook is closed.
 */
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "file_read.h"
#include "goods_file_io.h"
#include "goods_file_text.h"
#include "goods_spreadsheet.h"
#include "window_messages.h"

namespace goods::files {

namespace {

// Integers a spreadsheet shows exactly (it keeps 15 significant digits).
constexpr double kExactLimit = 1e15;

// Null means the field has no format of its own: the caller then creates none and the cells keep
// the library's default.
const char* NumberFormat(Field f) {
    switch (f) {
        case Field::Code:
        case Field::Barcode:
            return "0";
        case Field::Price:
            return "0.00";
        case Field::Qty:
        case Field::ChQty:
            return "0.000";
        default:
            return nullptr;
    }
}

// A unique temporary file, removed on destruction.
class TempFile {
  public:
    // mkstemp fills in the X characters in place and creates the file. The descriptor is closed at
    // once because the library opens the file by name. An empty path_ is the sign of failure, with
    // the cause kept in err_.
    TempFile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "goods-xlsx-XXXXXX").string();
        const int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            close(fd);
            path_ = tmpl;
        } else {
            err_ = errno;
        }
    }
    // Runs on every way out of the export, also when FileStopped is thrown, so no temporary file
    // stays behind.
    ~TempFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    // A copy would remove the same file a second time, perhaps while the other object still needs
    // it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }
    int err() const { return err_; }

  private:
    std::string path_;
    int err_ = 0;
};

}  // namespace

bool WriteGoodsXlsx(const std::filesystem::path& path, std::span<const GoodsFileRow> rows,
                    std::span<const GoodsFileColumn> shown, XlsxExport kind, std::string* error,
                    const FileStop& stop) {
    StopPoint at_stop(stop);
    bool stopped = false;
    auto fail = [&](std::string_view reason) {
        if (error) *error = WriteFailedText(path, reason);
        return false;
    };
    std::vector<Field> cols;
    // The index in cols is the sheet column, so leaving out ordnum closes the gap: with ordnum,
    // Code and Name shown, Code is written to column 0 for Excel and to column 1 for ExcelC.
    for (const GoodsFileColumn& c : shown)
        if (kind == XlsxExport::ExcelC || c.field != Field::ordnum) cols.push_back(c.field);

    // The library writes a file by name only: the workbook is made in a temporary file, then
    // put in place atomically.
    TempFile tmp;
    if (tmp.path().empty()) return fail(std::strerror(tmp.err()));
    lxw_workbook* wb = workbook_new(tmp.path().c_str());
    // errno can still be 0 here; ENOMEM then avoids a failure message that reads like success.
    if (!wb) return fail(std::strerror(errno ? errno : ENOMEM));
    lxw_worksheet* ws = workbook_add_worksheet(wb, std::string(kGoodsSheet).c_str());
    std::vector<lxw_format*> formats(cols.size(), nullptr);
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (const char* nf = NumberFormat(cols[c])) {
            formats[c] = workbook_add_format(wb);
            format_set_num_format(formats[c], nf);
        }
        if (cols[c] == Field::Name)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 static_cast<double>(kNameMax) + 2, nullptr);
    }
    lxw_error werr = LXW_NO_ERROR;
    // Keeps the first error only. Writing goes on after it, because the workbook has to be closed
    // in any case.
    auto keep = [&](lxw_error e) {
        if (werr == LXW_NO_ERROR && e != LXW_NO_ERROR) werr = e;
    };
    for (std::size_t c = 0; c < cols.size(); ++c)
        keep(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                                    std::string(FieldName(cols[c])).c_str(), nullptr));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The workbook is closed (and its temporary file dropped) before the stop is reported.
        try {
            at_stop();
        } catch (const FileStopped&) {
            stopped = true;
            break;
        }
        const GoodsFileRow& row = rows[r];
        // Sheet row 0 holds the header, so rows[0] goes to sheet row 1.
        const auto xr = static_cast<lxw_row_t>(r + 1);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const Field f = cols[c];
            const auto xc = static_cast<lxw_col_t>(c);
            lxw_format* fmt = formats[c];
            auto number = [&](double v) { keep(worksheet_write_number(ws, xr, xc, v, fmt)); };
            auto integer = [&](const auto& v) {
                if (!v) return;
                const auto n = static_cast<int64_t>(*v);
                // 999999999999999 is written as a number, 1000000000000000 as text. The size is
                // taken after the conversion to double, since the absolute value of the lowest
                // int64_t does not fit an integer.
                if (std::fabs(static_cast<double>(n)) < kExactLimit)
                    number(static_cast<double>(n));
                else
                    keep(worksheet_write_string(ws, xr, xc, std::to_string(n).c_str(), nullptr));
            };
            if (IsBooleanField(f)) {
                keep(worksheet_write_boolean(ws, xr, xc, FieldText(row, f) == "True", nullptr));
            } else if (f == Field::ordnum) {
                number(static_cast<double>(r + 1));
            } else if (f == Field::Name) {
                if (!row.Name.empty())
                    keep(worksheet_write_string(ws, xr, xc, row.Name.c_str(), nullptr));
            } else if (f == Field::Code) {
                integer(row.Code);
            } else if (f == Field::Barcode) {
                integer(row.Barcode);
            } else if (f == Field::Dep) {
                integer(row.Dep);
            } else if (f == Field::Tax) {
                integer(row.Tax);
            } else {
                // Price, Qty and ChQty are what is left here. A field added later needs its own
                // branch above, or its column would be filled from ChQty.
                const auto& v = f == Field::Price ? row.Price
                                : f == Field::Qty ? row.Qty
                                                  : row.ChQty;
                if (v) number(*v);
            }
        }
    }
    // Closing writes the temporary file and frees the workbook with its sheet and formats, so it
    // must come before the throw and the error returns, and ws and formats must not be used after
    // it.
    const lxw_error cerr = workbook_close(wb);
    if (stopped) throw FileStopped();
    if (werr != LXW_NO_ERROR) return fail(lxw_strerror(werr));
    if (cerr != LXW_NO_ERROR) return fail(lxw_strerror(cerr));
    const ecr::FileBytes made = ecr::ReadFileBytes(tmp.path());
    if (!made.ok()) return fail(std::strerror(made.error));
    // The last check before the target is replaced; WriteGoodsFile is given no stop.
    at_stop.now();
    return WriteGoodsFile(path, made.data, error);
}

std::string GoodsClipboardText(std::span<const GoodsFileRow> rows,
                               std::span<const GoodsFileColumn> shown, char decimal_sep,
                               const FileStop& stop) {
    StopPoint at_stop(stop);
    std::string out;
    for (const GoodsFileColumn& c : shown) out += c.title + '\t';
    for (std::size_t r = 0; r < rows.size(); ++r) {
        at_stop();
        // The break goes before each record, so the text ends with a TAB and not with an empty
        // line; without rows only the titles are returned.
        out += "\r\n";
        for (const GoodsFileColumn& c : shown) {
            out += c.field == Field::ordnum ? std::to_string(r + 1)
                                            : FieldText(rows[r], c.field, decimal_sep);
            out += '\t';
        }
    }
    return out;
}

}  // namespace goods::files
