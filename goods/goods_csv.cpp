#include "goods_csv.h"

#include "cp1251.h"
#include "goods_file_io.h"
#include "goods_file_text.h"
#include "window_messages.h"

namespace goods::files {

namespace {

// The fields of a line, in file order.
constexpr Field kCsvFields[] = {
    Field::Code, Field::Name,    Field::Price,     Field::Dep,    Field::Tax,    Field::Qty,
    Field::Div,  Field::Barcode, Field::Recntdsbl, Field::Sldsbl, Field::Snglsl, Field::ChQty,
};
// One less than the full list: a line may lack the last field, ChQty, which is then read as 0.
constexpr std::size_t kMinFields = 11;

}  // namespace

std::string EscapeCsvName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 4);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == ';') {
            out += "\\;";
        } else if (c == '#' && i > 0 && utf8[i - 1] == '#') {
            // "##" would read back as ";" in the Windows tool's reading of the file.
            out += "\\#";
        } else if (c == '\\') {
            // A backslash is doubled only where the reader would take it for an escape. At the end
            // of the name it must be, because GoodsCsvLine puts ";" right after it. So "a\b" stays
            // as it is, while "a\;" becomes "a\\\;".
            const bool last = i + 1 == utf8.size();
            const char next = last ? '\0' : utf8[i + 1];
            out += (last || next == ';' || next == '\\' || next == '#') ? "\\\\" : "\\";
        } else {
            out += c;
        }
    }
    return out;
}

// A separator closes a field and does not open another: "a;b" and "a;b;" both give two fields,
// "a;;" gives "a" and an empty one, and an empty line gives none. A backslash before any other
// character is kept as text.
std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    std::string cur;
    bool after_sep = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        after_sep = false;
        if (c == '\\' && i + 1 < line.size() &&
            (line[i + 1] == ';' || line[i + 1] == '\\' || line[i + 1] == '#')) {
            cur += line[++i];
        } else if (c == ';') {
            fields.push_back(std::move(cur));
            cur.clear();
            after_sep = true;
        } else {
            cur += c;
        }
    }
    if (!line.empty() && !after_sep) fields.push_back(std::move(cur));
    return fields;
}

std::string GoodsCsvLine(const GoodsFileRow& row) {
    std::string line;
    for (Field f : kCsvFields) {
        if (f == Field::Name)
            line += ecr::Utf8ToCp1251(EscapeCsvName(row.Name));
        else
            line += FieldText(row, f, '.');
        line += ';';
    }
    return line;
}

std::string GoodsCsvFile(std::span<const GoodsFileRow> rows, const FileStop& stop) {
    StopPoint at_stop(stop);
    std::string out;
    for (const GoodsFileRow& r : rows) {
        at_stop();
        out += GoodsCsvLine(r);
        out += "\r\n";
    }
    return out;
}

bool WriteGoodsCsv(const std::filesystem::path& path, std::span<const GoodsFileRow> rows,
                   std::string* error, const FileStop& stop) {
    const std::string bytes = GoodsCsvFile(rows, stop);
    StopPoint(stop).now();
    return WriteGoodsFile(path, bytes, error);
}

GoodsImport ParseGoodsCsv(std::string_view bytes, std::string_view file_name,
                          const FileStop& stop) {
    StopPoint at_stop(stop);
    GoodsImport result;
    const std::string text = DecodeTextFile(bytes);
    const std::vector<std::string_view> lines = SplitTextLines(text);
    std::vector<GoodsFileRow> rows;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        at_stop();
        std::vector<std::string> fields = SplitCsvLine(lines[n]);
        if (fields.size() < kMinFields) continue;
        if (fields.size() == kMinFields) fields.emplace_back("0");
        GoodsFileRow row;
        for (std::size_t k = 0; k < std::size(kCsvFields); ++k) {
            std::string why;
            if (SetFieldText(row, kCsvFields[k], fields[k], &why)) continue;
            result.failure = GoodsImport::Failure::BadValue;
            result.row = static_cast<int>(n + 1);
            result.field = std::string(FieldName(kCsvFields[k]));
            result.error = Format(texts::WText(texts::WMsg::GfCsvLine),
                                  {file_name, std::to_string(n + 1), why});
            return result;
        }
        rows.push_back(std::move(row));
    }
    result.rows = std::move(rows);
    return result;
}

GoodsImport ReadGoodsCsv(const std::filesystem::path& path, const FileStop& stop) {
    std::string bytes;
    GoodsImport result;
    if (!ReadWholeFile(path, bytes, &result.error)) {
        result.failure = GoodsImport::Failure::Unreadable;
        return result;
    }
    return ParseGoodsCsv(bytes, ShownName(path), stop);
}

}  // namespace goods::files
