#include "goods_file_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "atomic_file.h"
#include "goods_file_io.h"
#include "goods_file_text.h"
#include "goods_text.h"
#include "window_messages.h"

namespace goods::files {

namespace {

std::string WriteFailed(const std::filesystem::path& file, int err) {
    return WriteFailedText(file, std::strerror(err));
}

}  // namespace

GoodsFileRow ToFileRow(const GoodsRecord& r) {
    GoodsFileRow row;
    row.X = r.X();
    row.Code = r.Code();
    row.Name = goods::Utf16ToUtf8(r.Name());
    row.Price = r.Price();
    row.Dep = r.Dep();
    row.Tax = r.Tax();
    row.Qty = r.Qty();
    row.Div = r.GetBool(Field::Div);
    row.Barcode = r.Barcode();
    row.Recntdsbl = r.GetBool(Field::Recntdsbl);
    row.Sldsbl = r.GetBool(Field::Sldsbl);
    row.Snglsl = r.GetBool(Field::Snglsl);
    row.ChQty = r.ChQty();
    return row;
}

std::vector<GoodsFileRow> ToFileRows(const std::vector<GoodsRecord>& records) {
    std::vector<GoodsFileRow> rows;
    rows.reserve(records.size());
    for (const GoodsRecord& r : records) rows.push_back(ToFileRow(r));
    return rows;
}

// Starts from a blank record, so a value that the row leaves empty is not set and stays as a new
// GoodsRecord has it. The && chain at the end stops at the first refusal, so the message is about
// that field.
bool ToRecord(const GoodsFileRow& row, GoodsRecord& out, std::string* error) {
    out = GoodsRecord();
    auto num = [&](Field f, const auto& v) {
        if (!v) return true;
        return out.Set(f, Value::Of(*v), error);
    };
    std::u16string name;
    // The goods:: qualifier matters: goods::files has its own Utf8ToUtf16, which puts U+FFFD for
    // malformed bytes, while this one reports failure and the row is refused.
    if (!goods::Utf8ToUtf16(row.Name, name)) {
        if (error) *error = Format(texts::WText(texts::WMsg::GfNotUtf8), {"Name"});
        return false;
    }
    // Typed taxes are 1..5; a register's 6..8 is kept the way the table keeps it.
    auto tax = [&] {
        // SetRegisterTax takes the register's number, one lower than the file's: 6 goes in as 5
        // and 8 as 7.
        if (row.Tax && *row.Tax > kTaxMax && *row.Tax <= kTaxKeptMax)
            return out.SetRegisterTax(*row.Tax - 1);
        return num(Field::Tax, row.Tax);
    };
    out.SetBool(Field::X, row.X);
    out.SetBool(Field::Div, row.Div);
    out.SetBool(Field::Recntdsbl, row.Recntdsbl);
    out.SetBool(Field::Sldsbl, row.Sldsbl);
    out.SetBool(Field::Snglsl, row.Snglsl);
    return num(Field::Code, row.Code) && out.SetName(name, error) && num(Field::Price, row.Price) &&
           num(Field::Dep, row.Dep) && tax() && num(Field::Qty, row.Qty) &&
           num(Field::Barcode, row.Barcode) && num(Field::ChQty, row.ChQty);
}

bool ToRecords(const std::vector<GoodsFileRow>& rows, std::vector<GoodsRecord>& out, int* bad_row,
               std::string* error) {
    // Filled aside and moved out at the end: a refusal at the third row gives 3 in *bad_row and
    // leaves out alone.
    std::vector<GoodsRecord> records(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!ToRecord(rows[i], records[i], error)) {
            if (bad_row) *bad_row = static_cast<int>(i + 1);
            return false;
        }
    }
    out = std::move(records);
    return true;
}

std::vector<GoodsRecord> ShownRecords(const GoodsTable& table) {
    std::vector<GoodsRecord> out;
    out.reserve(table.ViewCount());
    for (RowId id : table.View()) out.push_back(table.Record(id));
    return out;
}

bool InstallTableFile(const std::filesystem::path& folder, std::string_view packet, bool* kept,
                      std::string* error) {
    namespace fs = std::filesystem;
    if (kept) *kept = false;
    const fs::path table = folder / kTableFile;
    const fs::path backup = folder / kTableBackup;
    // In the same folder, so the renames below stay within one file system. A failed write ends
    // here, before the old table is touched.
    const fs::path staged = folder / (std::string(kTableFile) + ".import");
    if (!ecr::WriteFileAtomic(staged, packet, error)) return false;
    std::error_code ec;
    // symlink_status does not follow a link, so a link without a target still counts as an old
    // table.
    const bool had = fs::symlink_status(table, ec).type() != fs::file_type::not_found;
    if (had && std::rename(table.c_str(), backup.c_str()) != 0) {
        // Saved first, because removing the staged file may change errno.
        const int err = errno;
        fs::remove(staged, ec);
        if (error) *error = WriteFailed(backup, err);
        return false;
    }
    if (std::rename(staged.c_str(), table.c_str()) != 0) {
        const int err = errno;
        fs::remove(staged, ec);
        // The old table goes back, so the table that opens again is the one of before.
        if (had) std::rename(backup.c_str(), table.c_str());
        if (error) *error = WriteFailed(table, err);
        return false;
    }
    if (kept) *kept = had;
    return true;
}

}  // namespace goods::files
