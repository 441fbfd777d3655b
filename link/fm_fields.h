// Record layouts of the fiscal memory as the register returns them, and their text forms.
#pragma once

#include <cstddef>
#include <string>

#include "ecr_link.h"
#include "table_fields.h"

namespace ecr::fm {

inline constexpr size_t kManufactureRecord = 24;
inline constexpr size_t kRegistrationRecord = 36;
inline constexpr size_t kTaxRecord = 116;
inline constexpr size_t kDailyRecord = 264;
inline constexpr size_t kPersonalizationRecord = 28;
inline constexpr size_t kCounters = 10;

// Record number, date, the three flag bytes, then per tax group the VAT rate, the levy
// rate (hundredths of a percent) and the levy name (as a result field).
inline std::string taxRecordText(const Bytes& d, size_t off, char date_sep) {
    using namespace fields;
    using steps::fieldText;
    using steps::trimBoth;
    std::string out = std::to_string(i32(d, off)) + ";" + fmDate(d, off + 4, date_sep) + ";";
    for (size_t i = 8; i < 11; ++i) out += std::to_string(d[off + i]) + ";";
    for (size_t g = 0; g < 5; ++g) {
        const size_t at = off + 12 + 20 * g;
        out += SumToStr(s16(d, at)) + ";" + SumToStr(s16(d, at + 2)) + ";" +
               fieldText(trimBoth(text(d, at + 4, 16))) + ";";
    }
    return out;
}

}  // namespace ecr::fm
