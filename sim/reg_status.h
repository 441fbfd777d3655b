// Status family: the status record ("GS") that follows the shift and receipt state, the
// identification blocks ("ID"), the manufacture record (table 0 of "04"), the memory image of the
// dump command ("02") and the service orders (cancel, restart, paper, display, error reset).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim_bytes.h"

namespace sim {

class Register;

inline constexpr std::size_t kStatusSize = 29;          // 30 for model 2 (registered cashier at 29)
inline constexpr std::uint32_t kMemorySize = 1u << 22;  // the memory image behind "02": 4 MiB

struct StatusState {
    std::uint8_t blockFlags = 0;  // model 2: flags A bits 0 and 1, the two blocking flags
    std::uint8_t flagsBHigh = 0;  // flags B bits 6 and 7
    std::uint16_t value20 = 0;    // status bytes 20-21, 22-23, 24, 25-28 (meaning open)
    std::uint16_t value22 = 0;
    std::uint8_t value24 = 0;
    std::int32_t value25 = 0;
    std::string boardSerial = "KV0735000117";  // 12 characters, the board serial number
    std::uint8_t lastError = 0;                // what "OA" reports and clears
    std::string lastErrorText = "OK";
};

// The byte of the memory image at an address (the image is the same on every run).
std::uint8_t memoryByte(std::uint32_t address);

// The status record as "GS" answers it.
Bytes statusRecord(Register& r);

}  // namespace sim
