/*
 * Reads files of fixed-size goods records and turns them into table records, text or grid rows.
 * LoadPluFile and WriteGoodsEcrCsv both start with ReadGoodRecs, which decodes the whole file at
 * once; GoodsEcrCsv and GoodsBinGrid work on records already decoded. The results keep the record
 * order, and only WriteGoodsEcrCsv writes to disk.
 */
#include "goods_read.h"

#include <fstream>
#include <iterator>

#include "goods_convert.h"
#include "goods_prepare.h"

namespace goods {

bool ReadGoodRecs(const std::filesystem::path& file, std::vector<ecr::GoodRec>& recs,
                  size_t& rest_bytes) {
    recs.clear();
    rest_bytes = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // 150 bytes give 2 records and a rest of 10. Unlike in ReadGoodsFile, an incomplete tail does
    // not refuse the file, so a caller that cares must look at rest_bytes.
    const size_t whole = data.size() / ecr::kGoodRecSize;
    rest_bytes = data.size() % ecr::kGoodRecSize;
    recs.resize(whole);
    for (size_t i = 0; i < whole; ++i)
        ecr::BinToGoodRec(std::string_view(data).substr(i * ecr::kGoodRecSize, ecr::kGoodRecSize),
                          recs[i]);
    return true;
}

bool LoadPluFile(const std::filesystem::path& file, char decimal_sep, PluFill& out) {
    out = PluFill{};
    std::vector<ecr::GoodRec> recs;
    if (!ReadGoodRecs(file, recs, out.restBytes)) return false;
    out.records.reserve(recs.size());
    out.pluTxt.reserve(recs.size() * 100);
    std::string note;
    for (const ecr::GoodRec& rec : recs) {
        out.records.push_back(TableRecordOf(rec, &note));
        if (!note.empty()) out.notes.push_back(note);
        // Made from the table record, not from rec, so the line shows the values the table holds.
        out.pluTxt += PluTxtLine(out.records.back(), decimal_sep);
        out.pluTxt += "\r\n";
    }
    return true;
}

std::string GoodsEcrCsv(const std::vector<ecr::GoodRec>& recs, char decimal_sep) {
    std::string out;
    out.reserve(recs.size() * 90);
    for (const ecr::GoodRec& rec : recs) {
        out += GoodsEcrCsvLine(rec, decimal_sep);
        out += "\r\n";
    }
    return out;
}

bool WriteGoodsEcrCsv(const std::filesystem::path& dir, char decimal_sep, std::string& log,
                      std::string* error) {
    std::vector<ecr::GoodRec> recs;
    size_t rest = 0;
    if (!ReadGoodRecs(dir / kGoodsEcrBinFile, recs, rest)) {
        if (error) *error = AnsiText(texts::WMsg::FileNotFound) + " - " + kGoodsEcrBinFile;
        return false;
    }
    // log is set before the write, so it is filled even if that fails. An empty input file counts
    // as 0 records and gives an empty CSV.
    log = std::to_string(recs.size()) + " " + AnsiText(texts::WMsg::GdsRecords);
    return WriteBytes(dir / kGoodsEcrCsvFile, GoodsEcrCsv(recs, decimal_sep), error);
}

std::vector<std::array<std::string, 9>> GoodsBinGrid(const std::vector<ecr::GoodRec>& recs) {
    std::vector<std::array<std::string, 9>> grid;
    grid.reserve(recs.size() + 2);
    grid.push_back({" #", " Code", " Addinf", " Dep", " Price", " Barcode", " Name", " Qty", ""});
    for (size_t k = 0; k < recs.size(); ++k) {
        const std::array<std::string, 7> cells = GoodsBinRow(recs[k]);
        std::array<std::string, 9> row;
        row[0] = std::to_string(k + 1);
        // The number takes column 0, so the seven cells move to 1..7 and column 8 stays empty.
        // recs[0] is grid row 1 and shows 1.
        for (size_t c = 0; c < cells.size(); ++c) row[c + 1] = cells[c];
        grid.push_back(std::move(row));
    }
    grid.emplace_back();
    return grid;
}

}  // namespace goods
