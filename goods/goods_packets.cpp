/*
 * Builds and takes apart the byte layouts of the goods commands, in which an integer takes 4
 * bytes. The functions share no state: the builders return a payload or a text line,
 * PacketGoodsCode finds the code in a queued packet again, and a deletion's reply goes through
 * ParseDeleteResult and then DeleteResultLines.
 */
#include "goods_packets.h"

#include "codecs.h"
#include "goods_convert.h"
#include "goods_text.h"
#include "result_codes.h"

namespace goods {

std::string WholeBaseHeader(int32_t from) {
    std::string p("32\x02", 3);
    p += ecr::IntToBin(from);
    return p;
}

std::string QtyEntry(int32_t qty, int32_t code) {
    return ecr::IntToBin(qty) + ecr::IntToBin(code);
}

bool PacketGoodsCode(std::string_view payload, int32_t& code) {
    size_t at;
    // The quantity stands before the code here: 2 prefix bytes and 4 of quantity give offset 6, so
    // such a packet needs at least 10 bytes.
    if (payload.starts_with("33"))
        at = 6;
    else if (payload.starts_with("30"))
        at = 2;
    else if (payload.starts_with(kWholeBasePrefix))
        at = 3;
    else
        return false;
    if (payload.size() < at + 4) return false;
    code = ecr::LeToInt32(payload.substr(at, 4));
    return true;
}

std::string DeleteAllPayload() {
    return std::string("31\x02", 3);
}

std::string DeleteRangePayload(int32_t first, int32_t last) {
    std::string p("31\x03", 3);
    p += ecr::IntToBin(first);
    p += ecr::IntToBin(last);
    return p;
}

bool BarcodeDeleteLine(std::string_view barcode_text, std::string& line) {
    const std::string_view digits = Trim(barcode_text);
    int64_t barcode = 0;
    // The number is only a check; the line carries the trimmed text itself, so leading zeros stay
    // as typed.
    if (digits.empty() || !ecr::ParseInt64(digits, barcode) || barcode == 0) return false;
    line = "del_plu;1;";
    line += digits;
    line += ';';
    return true;
}

std::string CodeDeleteLine(int32_t code) {
    return "del_plu;0;" + std::to_string(code) + ";";
}

int32_t ParseDeleteResult(std::string_view bytes, std::vector<DeletedGood>& out) {
    out.clear();
    // 12 bytes give 304, 10 bytes give two entries, and empty input gives 0 with no entries.
    if (bytes.size() % 5 != 0) return 304;
    out.reserve(bytes.size() / 5);
    for (size_t at = 0; at < bytes.size(); at += 5)
        out.push_back({ecr::LeToInt32(bytes.substr(at, 4)), static_cast<uint8_t>(bytes[at + 4])});
    return 0;
}

std::vector<std::string> DeleteResultLines(const std::vector<DeletedGood>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size() + 1);
    lines.push_back(AnsiText(texts::WMsg::GtDeletion));
    const std::string prefix = AnsiText(texts::WMsg::GtGoodsCode) + " ";
    for (const DeletedGood& e : entries)
        lines.push_back(prefix + std::to_string(e.code) + " - " + ecr::ErrCodeToStr(e.result));
    return lines;
}

std::string QueueFileBytes(const std::vector<std::string>& entries) {
    std::string out;
    size_t size = 0;
    for (const std::string& e : entries) size += e.size() + 2;
    out.reserve(size);
    // A binary entry may itself contain the bytes CR LF, so such entries are told apart by their
    // fixed length, not by line ends.
    for (const std::string& e : entries) {
        out += e;
        out += "\r\n";
    }
    return out;
}

}  // namespace goods
