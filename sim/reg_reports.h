// Reports family: printing X and Z reports ("OC"), report data images ("70"), clearing report
// counters ("71") and printing the settings ("OG"). The images are built from the sales of the
// shift (ReceiptState); clearing a counter or a Z report starts it again from zero.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim_bytes.h"

namespace sim {

class Register;

namespace report {
inline constexpr std::size_t kX1Size = 339;
inline constexpr std::size_t kX1sSize = 64;
inline constexpr std::size_t kX2Size = 1536;  // 64 departments of 24 bytes
inline constexpr std::size_t kX5Size = 2112;  // 8 cashiers of 264 bytes
inline constexpr std::size_t kX6Size = 288;   // 24 hours of 12 bytes
inline constexpr std::size_t kX3Base = 64;    // goods record without its optional fields
inline constexpr std::size_t kTotals = 30;    // amounts of the X1 and daily records
}  // namespace report

// The data of one daily (Z1) report, for the fiscal memory.
struct ZReport {
    std::uint16_t number = 0;  // shift number the report closed
    std::uint16_t date = 0;    // packed
    std::uint16_t time = 0;
    // Sales turnover, VAT and levy of groups 1..5, then the same three for returns.
    std::array<std::int64_t, report::kTotals> totals{};
    std::int32_t salesReceipts = 0;
    std::int32_t returnReceipts = 0;
};

// Called under the register's lock after every daily report, once the shift is closed.
using ZReportHook = std::function<void(Register&, const ZReport&)>;
void onZReport(Register& r, ZReportHook hook);

// Goods of a cleared range count again from the receipt with this index of the shift on.
struct GoodsClear {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::size_t from = 0;
};

struct ReportsState {
    // Index into ReceiptState::closed from which each counter counts.
    std::size_t x2From = 0;
    std::size_t x5From = 0;
    std::size_t x6From = 0;
    std::vector<GoodsClear> x3Cleared;
    std::int32_t zReports = 0;  // daily reports done
    // Time the register spends printing an X or a Z report (SYN packets meanwhile). Not saved.
    std::chrono::milliseconds printX{300};
    std::chrono::milliseconds printZ{500};
};

}  // namespace sim
