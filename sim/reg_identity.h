// Identity family: the version text ("V0"), the monitor query ("GM") and the model
// identification record (table 0 of "01").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

class Register;

// The identification texts of the four known models, in their order.
inline constexpr std::array<std::string_view, 4> kModelRows = {
    "KOVA-R 735QX  7351-1",
    "KOVA-R 735QX  7351-2",
    "KOVA-R 735QX -73-51",
    "KOVA-R58      8351-1",
};
// A text that is like the others but matches no row.
inline constexpr std::string_view kUnknownModelText = "KOVA-R 735QX  7351-9";

struct IdentityState {
    std::string idText{kModelRows[0]};                        // padded with blanks in the record
    std::string version = "KOVA-R 735QX FW 3.12 07.03.2023";  // padded or cut to 32 bytes
    std::int32_t monitor = 1;
    std::string monitorExtra{"\x00\x02\x01\x00", 4};
};

inline constexpr std::size_t kVersionSize = 32;
inline constexpr std::size_t kIdRecordSize = 33;

// model 1..4: that row of kModelRows; anything else: kUnknownModelText.
std::string modelText(int model);
void setModel(Register& r, int model);

}  // namespace sim
