// Goods family: the goods (PLU) base of up to 5120 records ("30", "32", "57", "31", "33") and the
// complex goods ("40", "41", "42").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim_bytes.h"

namespace sim {

class Register;

inline constexpr std::size_t kGoodSize = 70;
inline constexpr std::size_t kMaxGoods = 5120;

// One goods record, decoded from the register's own 70-byte layout.
struct Good {
    std::int32_t code = 0;
    std::uint8_t flags =
        0;  // bits 0-2 tax group, 3 weight, 4 sale disabled, 5 recount disabled, 6 single
    std::uint8_t dept = 0;   // 0..63
    std::int32_t price = 0;  // hundredths
    std::int64_t barcode = 0;
    std::string name;      // 48 bytes, zero-filled
    std::int32_t qty = 0;  // thousandths

    Bytes encode() const;
    static Good decode(const Bytes& b, std::size_t off);  // the caller checks off + 70 <= size
};

inline constexpr std::uint8_t kGoodWeight = 0x08;
inline constexpr std::uint8_t kGoodSaleDisabled = 0x10;
inline constexpr std::uint8_t kGoodRecountDisabled = 0x20;
inline constexpr std::uint8_t kGoodSingleSale = 0x40;

struct ComplexGood {
    std::int32_t code = 0;
    std::int64_t barcode = 0;
    Bytes record;  // as "40" sent it, without the code
};

struct GoodsState {
    std::vector<Good> base;  // in position order (position 1 first)
    // Position of the next record of a whole-base write ("32" 0), 1-based; 0: none announced, a
    // record then goes after the last one.
    std::int32_t writeNext = 0;
    std::vector<ComplexGood> complexes;
};

// For the receipt family. Null when the base has no such goods.
Good* findGood(Register& r, std::int32_t code);
Good* findGoodByBarcode(Register& r, std::int64_t barcode);
// Fills a base of n goods with codes 1..n (a test and benchmark helper; takes the lock).
void fillGoods(Register& r, std::size_t n);

namespace code {
inline constexpr std::uint8_t kInOpenReceipt = 22;
inline constexpr std::uint8_t kBadGoods = 23;
inline constexpr std::uint8_t kGoodsBarcode = 24;
inline constexpr std::uint8_t kGoodsCode = 27;
inline constexpr std::uint8_t kGoodsBaseFull = 39;
inline constexpr std::uint8_t kGoodsIsComplex = 41;
inline constexpr std::uint8_t kNotInComplex = 42;
}  // namespace code

}  // namespace sim
