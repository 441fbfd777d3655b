#include "sim_crc.h"

namespace sim {

std::uint16_t crc16Kermit(const std::uint8_t* data, std::size_t n, std::uint16_t crc) {
    // Reflected polynomial 0x8408, bit by bit: small and obviously right.
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc;
}

}  // namespace sim
