/*
 * Turns goods from the table view, a goods file, CSV grid rows or changed quantities into queue
 * entries, and writes the matching files. Each builder makes one pass that parses, checks and
 * encodes; a bad record or row is logged and costs only itself, while a file of the wrong size is
 * refused whole. Building writes nothing to disk: the writer functions take the finished lists
 * afterwards and go through WriteBytes. The entries carry no command prefix.
 */
#include "goods_prepare.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "atomic_file.h"
#include "codecs.h"
#include "cp1251.h"
#include "goods_convert.h"
#include "goods_packets.h"
#include "goods_text.h"

namespace goods {
namespace {

using texts::WMsg;

constexpr size_t kMaxPrepared = ecr::kMaxGoods;
// Lines of a dialog: a line feed, then a carriage return, as the register tool joins them.
constexpr std::string_view kDialogBreak = "\n\r";

std::string FolderFile(const std::filesystem::path& dir, const char* name) {
    return (dir / name).string();
}

// "Обнаружена ошибка, код товара: 123 Поле: Tax Dep "
std::string BadRecordLine(const RecordCheck& c) {
    std::string line = AnsiText(WMsg::GtErrorFound);
    line += ", ";
    line += AnsiText(WMsg::GtGoodsCodeLower);
    line += ": ";
    line += std::to_string(c.code);
    line += ' ';
    line += AnsiText(WMsg::GtField);
    line += ": ";
    line += c.errors;
    return line;
}

}  // namespace

bool WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return ecr::WriteFileAtomic(path, bytes, error);
}

PreparedGoods MkECRGoodsDB(const GoodsTable& table, const std::filesystem::path& dir,
                           bool translit) {
    PreparedGoods p;
    p.log.push_back(translit ? "Transliterate on" : "Transliterate off");
    p.records.reserve(std::min(table.ViewCount(), kMaxPrepared));
    for (size_t pos = 0; pos < table.ViewCount(); ++pos) {
        const RecordCheck c = RegisterRecordOf(table.ViewRecord(pos), translit);
        if (!c.ok()) {
            p.log.push_back(BadRecordLine(c));
            continue;
        }
        // Tested only once a valid record is in hand: 5120 valid records followed by bad ones
        // still end normally, while one more valid record sets limitReached. The 5120 already
        // encoded are kept.
        if (p.records.size() == kMaxPrepared) {
            p.limitReached = true;
            break;
        }
        p.records.push_back(ecr::GoodRecToBin(c.rec));
    }
    if (p.limitReached) {
        p.dialogKind = 1;
        p.dialog = AnsiText(WMsg::GtMaxRecords);
        p.dialog += kDialogBreak;
        p.dialog += AnsiText(WMsg::GtTooMuchData);
        p.dialog += kDialogBreak;
        p.dialog += AnsiText(WMsg::GtOnly5120);
        p.log.push_back(p.dialog);
        return p;
    }
    const std::string count = std::to_string(p.records.size());
    const std::string file_line =
        AnsiText(WMsg::GtFile) + " - " + ecr::Utf8ToCp1251(FolderFile(dir, kGoodsFile));
    p.dialogKind = 2;
    p.dialog = AnsiText(WMsg::GtPrepared);
    p.dialog += kDialogBreak;
    p.dialog += AnsiText(WMsg::GtForEcr) + " " + count;
    p.dialog += kDialogBreak;
    p.dialog += file_line;
    p.log.push_back(AnsiText(WMsg::GtPrepared) + " " + AnsiText(WMsg::GtForEcr) + " " + count);
    p.log.push_back(file_line);
    return p;
}

bool WriteGoodsFiles(const std::filesystem::path& dir, const PreparedGoods& prepared,
                     std::string* error) {
    // Three records make 210 bytes here and 216 in bstr.bin, where CR LF follows each. The second
    // file is tried only after the first succeeded; after a reached limit an existing bstr.bin is
    // left as it was.
    std::string image;
    image.reserve(prepared.records.size() * ecr::kGoodRecSize);
    for (const std::string& r : prepared.records) image += r;
    if (!WriteBytes(dir / kGoodsFile, image, error)) return false;
    if (prepared.limitReached) return true;
    return WriteBytes(dir / kBstrFile, QueueFileBytes(prepared.records), error);
}

// entries is filled only when the result is Ok. An empty file is Ok with no entries, as 0 is a
// multiple of the record size; 141 bytes are WrongSize, with size 141 for WrongGoodsFileText.
GoodsFileRead ReadGoodsFile(const std::filesystem::path& file, std::vector<std::string>& entries,
                            uintmax_t& size) {
    entries.clear();
    size = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return GoodsFileRead::NotFound;
    size = std::filesystem::file_size(file, ec);
    if (ec) return GoodsFileRead::ReadError;
    if (size % ecr::kGoodRecSize != 0) return GoodsFileRead::WrongSize;
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened ends here too: its stream has failed without being at the
    // end.
    if (!in.good() && !in.eof()) return GoodsFileRead::ReadError;
    // The file may have changed since its size was taken: whole blocks only.
    if (data.size() % ecr::kGoodRecSize != 0) {
        size = data.size();
        return GoodsFileRead::WrongSize;
    }
    entries.reserve(data.size() / ecr::kGoodRecSize);
    for (size_t at = 0; at < data.size(); at += ecr::kGoodRecSize)
        entries.push_back(data.substr(at, ecr::kGoodRecSize));
    return GoodsFileRead::Ok;
}

std::string WrongGoodsFileText(const std::string& name, uintmax_t size, bool blank) {
    std::string text = AnsiText(WMsg::GtWrongFile);
    if (blank) text += ' ';
    text += name;
    text += "; fs=";
    text += std::to_string(size);
    return text;
}

std::string GoodsFileCountText(size_t n, bool blank) {
    std::string text = AnsiText(WMsg::GtGoodsCount);
    text += ' ';
    text += AnsiText(WMsg::GtForEcr);
    text += blank ? " " : ": ";
    text += std::to_string(n);
    return text;
}

// Every cell of a row is parsed even after one has failed, and bad is looked at once at the end,
// so a row gives one entry or one log line, not both.
QueueBuild CsvRowsToQueue(const std::vector<std::vector<std::string>>& rows) {
    QueueBuild b;
    for (const std::vector<std::string>& row : rows) {
        // A row that ends early reads as having empty cells, so it meets the same checks instead
        // of being indexed past its end.
        auto cell = [&](size_t col) -> std::string_view {
            return col < row.size() ? Trim(row[col]) : std::string_view();
        };
        bool bad = false;
        ecr::GoodRec g;

        const std::string_view code_text = cell(1);
        int32_t code = 0;
        if (code_text.empty() || !ecr::ParseCode(code_text, code)) bad = true, code = 0;
        g.Code = code;

        uint8_t addinf = 0;
        if (cell(2).empty() || !ecr::ParseByte(cell(2), addinf)) bad = true, addinf = 0;
        g.Addinf = addinf;

        uint8_t dept = 0;
        if (cell(3).empty() || !ecr::ParseByte(cell(3), dept)) bad = true, dept = 0;
        // Departments count from 1 in the grid and from 0 in the record: 3 becomes 2, 1 becomes 0,
        // and 0 stays 0 instead of wrapping to 255.
        g.Deptmnt = dept > 0 ? static_cast<uint8_t>(dept - 1) : 0;

        int32_t price = 0;
        if (cell(4).empty() || !ecr::ParsePrice(cell(4), price)) bad = true, price = 0;
        g.Price = price;

        // Without a barcode the code takes its place, so code 123 also gets barcode 123.
        const std::string_view barcode_text = cell(5).empty() ? code_text : cell(5);
        int64_t barcode = 0;
        if (!ecr::ParseInt64(barcode_text, barcode)) bad = true, barcode = 0;
        g.Barcode = barcode;

        // Converted before the cut below, so that the length counts code page 1251 bytes, one per
        // character, and no UTF-8 sequence can be split.
        std::string name(Trim(ecr::Utf8ToCp1251(cell(6))));
        if (name.empty()) bad = true, name = " ";
        // Zeros fill the rest of a shorter name; a longer one is cut to the field, and a name that
        // fills it has no closing zero.
        std::memset(g.Name, 0, sizeof g.Name);
        std::memcpy(g.Name, name.data(), std::min(name.size(), sizeof g.Name));

        int32_t qty = 0;
        if (cell(7).empty() || !ecr::ParseQty(cell(7), qty)) bad = true, qty = 0;
        g.Qty = qty;

        if (bad) {
            const std::string shown = code_text.empty() ? std::string(" ") : std::string(code_text);
            b.log.push_back(ecr::Utf8ToCp1251(shown) + " " + AnsiText(WMsg::GtErrorFound));
            continue;
        }
        b.entries.push_back(ecr::GoodRecToBin(g));
    }
    return b;
}

bool WriteGoodsCsvQueue(const std::filesystem::path& dir, const std::vector<std::string>& entries,
                        std::string& log, std::string* error) {
    log = AnsiText(WMsg::GtDate) + " " + AnsiText(WMsg::GtSavedIn) + " " +
          ecr::Utf8ToCp1251(FolderFile(dir, kGoodsCsvQueueFile));
    return WriteBytes(dir / kGoodsCsvQueueFile, QueueFileBytes(entries), error);
}

QtyBuild MkQtyPackets(const GoodsTable& table, char decimal_sep) {
    QtyBuild b;
    for (size_t pos = 0; pos < table.ViewCount(); ++pos) {
        const GoodsRecord& r = table.ViewRecord(pos);
        const std::string code_text = r.Text(Field::Code);
        int32_t code = 0;
        // A goods code is 1..999999; an empty one is named as 0.
        if (!ecr::ParseCode(code_text, code) || code < kCodeMin) {
            const std::string_view shown = Trim(code_text);
            b.log.push_back(AnsiText(WMsg::Error) + ": " + AnsiText(WMsg::GtCode) + ": " +
                            (shown.empty() ? std::string("0") : ecr::Utf8ToCp1251(shown)));
            continue;
        }
        const std::string qty_text = r.Text(Field::ChQty, decimal_sep);
        int32_t qty = 0;
        if (!ecr::ParseQty(qty_text, qty)) {
            b.log.push_back(AnsiText(WMsg::GtGoodsCode) + ": " + code_text + " " +
                            AnsiText(WMsg::GtQtyTooLarge) + ": " + qty_text);
            continue;
        }
        // entries and lines grow together, so the same index means the same record. A quantity of
        // 1.5 for code 123 puts 1500 and 123 in the packet and 1.5;123; in lines.
        b.entries.push_back(QtyEntry(qty, code));
        b.lines.push_back(qty_text + ";" + code_text + ";");
    }
    return b;
}

bool WriteQtyFiles(const std::filesystem::path& dir, const QtyBuild& build, std::string* error) {
    // The && stops at the first failure, leaving the text file untouched when the packets could
    // not be written.
    return WriteBytes(dir / kQtyDatFile, QueueFileBytes(build.entries), error) &&
           WriteBytes(dir / kQtyTxtFile, QueueFileBytes(build.lines), error);
}

// False with not_a_number set means the text is no number; false without it means the number does
// not fit, and text has then already been changed.
bool CheckQtyInput(std::string_view typed, std::string& text, bool& not_a_number,
                   std::string* error) {
    not_a_number = false;
    double value = 0;
    if (!ParseDoubleText(typed, value)) {
        not_a_number = true;
        if (error)
            *error = ecr::Utf8ToCp1251(
                Format(texts::WText(WMsg::GdsNotANumber), {std::string(Trim(typed))}));
        return false;
    }
    // The value is written anew and this text, not the typed one, is checked, so the caller gets
    // exactly what passed ParseQty.
    text = FloatToText(value, '.');
    int32_t thousandths = 0;
    if (!ecr::ParseQty(text, thousandths)) {
        if (error)
            *error =
                AnsiText(WMsg::GtQtyTooLarge) + ": " + ecr::Utf8ToCp1251(std::string(Trim(typed)));
        return false;
    }
    return true;
}

}  // namespace goods
