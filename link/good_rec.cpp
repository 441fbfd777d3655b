/*
 * Converts goods records to and from their 70-byte form field by field, so the host's byte order
 * does not matter, and handles the fixed-width name inside them.
 */
#include "good_rec.h"

#include <algorithm>
#include <cstring>

#include "codecs.h"

namespace ecr {

std::string GoodRecToBin(const GoodRec& rec) {
    std::string out;
    out.reserve(kGoodRecSize);
    // The order of these appends is the layout: offsets 0, 4, 5, 6, 10, 18 and 66. A price of
    // 12.50 is held as 1250 and goes out as E2 04 00 00.
    out += IntToBin(rec.Code);
    out += static_cast<char>(rec.Addinf);
    out += static_cast<char>(rec.Deptmnt);
    out += IntToBin(rec.Price);
    out += Int64ToBin(rec.Barcode);
    out.append(rec.Name, sizeof rec.Name);
    out += IntToBin(rec.Qty);
    return out;
}

bool BinToGoodRec(const uint8_t* bytes, size_t size, GoodRec& rec) {
    if (bytes == nullptr || size < kGoodRecSize) return false;
    GoodRec r;
    r.Code = LeToInt32(bytes, 4);
    r.Addinf = bytes[4];
    r.Deptmnt = bytes[5];
    r.Price = LeToInt32(bytes + 6, 4);
    r.Barcode = BinToInt64(bytes + 10, 8);
    std::memcpy(r.Name, bytes + 18, sizeof r.Name);
    r.Qty = LeToInt32(bytes + 66, 4);
    rec = r;
    return true;
}

bool BinToGoodRec(std::string_view bytes, GoodRec& rec) {
    return BinToGoodRec(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), rec);
}

std::string GoodName(const GoodRec& rec) {
    // A name that fills all 48 bytes has no zero; the search then stops at the field's end.
    const char* end = std::find(rec.Name, rec.Name + sizeof rec.Name, '\0');
    return std::string(rec.Name, end);
}

void SetGoodName(GoodRec& rec, std::string_view name) {
    const std::string field = StrToName48(name);
    std::memset(rec.Name, 0, sizeof rec.Name);
    std::memcpy(rec.Name, field.data(), std::min(field.size(), sizeof rec.Name));
}

}  // namespace ecr
