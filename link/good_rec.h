// The register's 70-byte goods (PLU) record and its little-endian codecs. The goods
// files and readers use the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ecr {

#pragma pack(push, 1)
struct GoodRec {
    int32_t Code = 0;     // 0..999999
    uint8_t Addinf = 0;   // flag bits, see below
    uint8_t Deptmnt = 0;  // department number less one, 0..63
    int32_t Price = 0;    // hundredths
    int64_t Barcode = 0;  // 0 when none
    char Name[48] = {};   // code page 1251, zero-filled, never empty
    int32_t Qty = 0;      // thousandths
};
#pragma pack(pop)
static_assert(sizeof(GoodRec) == 70, "the register's goods record is 70 bytes");

inline constexpr size_t kGoodRecSize = 70;
inline constexpr size_t kMaxGoods = 5120;

// Addinf bits.
inline constexpr uint8_t kTaxGroupMask = 0x07;  // tax group 0..4
inline constexpr uint8_t kWeightGoods = 0x08;   // divisible quantity
inline constexpr uint8_t kSaleDisabled = 0x10;
inline constexpr uint8_t kRecountDisabled = 0x20;
inline constexpr uint8_t kSingleSale = 0x40;

// The 70 bytes as the register takes them, low byte first whatever the host.
std::string GoodRecToBin(const GoodRec& rec);
// False when fewer than 70 bytes are given; extra bytes are not looked at.
bool BinToGoodRec(const uint8_t* bytes, size_t size, GoodRec& rec);
bool BinToGoodRec(std::string_view bytes, GoodRec& rec);

// The name's bytes up to the first zero byte.
std::string GoodName(const GoodRec& rec);
// Sets the name: cut to 48 bytes and zero-filled; an empty name becomes one blank.
void SetGoodName(GoodRec& rec, std::string_view name);

}  // namespace ecr
