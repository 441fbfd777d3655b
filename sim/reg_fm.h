// Fiscal-memory family: the record tables of "04" (1 registrations, 2 tax rates, 3 daily
// records, 4 service records, 5 personalization; table 0, the manufacture record, is the status
// family's), the counters of "03", the tax-rate write "10" and the fiscal-memory report ("OC" with
// selector 15 and a range). Records are kept in the layout the register sends them in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sim_bytes.h"
#include "sim_packets.h"

namespace sim {

class Register;

namespace fm {
inline constexpr std::size_t kRegistrationSize = 36;
inline constexpr std::size_t kTaxSize = 116;
inline constexpr std::size_t kDailySize = 264;
inline constexpr std::size_t kPersonalizationSize = 28;
inline constexpr std::size_t kCounterCount = 10;
inline constexpr std::size_t kDailyTotals = 30;
inline constexpr std::size_t kRegistrationCapacity = 14;
inline constexpr std::size_t kTaxCapacity = 18;
inline constexpr std::size_t kTaxGroups = 5;
}  // namespace fm

// Refusal codes of the fiscal memory (the register's own code table).
namespace code {
inline constexpr std::uint8_t kNeedZReport = 11;
inline constexpr std::uint8_t kFmFull = 30;
inline constexpr std::uint8_t kFmNoData = 55;
}  // namespace code

struct FmState {
    std::vector<Bytes> registrations;    // 36 bytes each
    std::vector<Bytes> taxes;            // 116 bytes each
    std::vector<Bytes> daily;            // 264 bytes each
    std::vector<Bytes> service;          // any length; the PC only stores them
    std::vector<Bytes> personalization;  // 28 bytes each
    std::int32_t zCapacity = 2560;
    std::int32_t emergencyResets = 0;
    FmState();
};

// One daily record's figures; the record number, date and time come from the fiscal memory and
// the clock.
struct FmDaily {
    // Turnover, VAT and levy of the sales for the groups А..Д, then the same for returns.
    std::array<std::int64_t, fm::kDailyTotals> totals{};
    std::int32_t salesReceipts = 0;
    std::int32_t returnReceipts = 0;
};

// Appends a daily record (the next record number, the register's date and time) and counts
// it. Returns 0, or code::kFmFull when the memory holds zCapacity records already. Call it
// under the register's lock (from a handler, or through Register::locked()). The FM family
// already calls it on every Z report through onZReport().
std::uint8_t fmAppendDaily(Register& r, const FmDaily& day);

// Appends a personalization record: text (cut or zero-filled to 10 bytes) with the register's
// date and time. Returns 0 or code::kFmFull.
std::uint8_t fmAppendPersonalization(Register& r, std::string_view text);

// The ten counters of "03": manufacture records, registrations, registration capacity,
// tax-rate capacity, tax-rate records, personalization records, daily records written, daily
// capacity, emergency resets, service records.
std::array<std::int32_t, fm::kCounterCount> fmCounters(Register& r);

// The fiscal-memory report: "OC" 15, kind, password, then two 16-bit dates (kind bit 0 set) or
// two 32-bit Z-report numbers.
Answer fmReport(Register& r, const Bytes& payload);
// True for a payload that fmReport() serves (the other forms of selector 15 are the reports
// family's).
bool isFmReport(const Bytes& payload);

}  // namespace sim
