// CRC-16/KERMIT: the check sum of frames and packets on the line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

std::uint16_t crc16Kermit(const std::uint8_t* data, std::size_t n, std::uint16_t crc = 0);

}  // namespace sim
