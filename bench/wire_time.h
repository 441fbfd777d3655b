// What an exchange needs on a real line: 10 bits a byte (8N1) both ways, plus the pause
// the link makes after each frame it writes.
#pragma once

#include <cstddef>

namespace bench_support {

inline constexpr double kPauseAfterFrame = 0.050;

// Reply packets for an answer of `data` bytes, at most `per_packet` data bytes each.
inline std::size_t packetsFor(std::size_t data, std::size_t per_packet = 253) {
    return data == 0 ? 1 : (data + per_packet - 1) / per_packet;
}

// Bytes on the wire for one exchange: the frame out, the packets in, the acknowledge
// frames between the packets.
inline std::size_t exchangeBytes(std::size_t payload, std::size_t data,
                                 std::size_t per_packet = 253) {
    const std::size_t packets = packetsFor(data, per_packet);
    return (payload + 4) + data + packets * 6 + (packets - 1) * 4;
}

inline double wireSeconds(std::size_t bytes, int baud) {
    return bytes * 10.0 / baud;
}

// One exchange with the pause after its frame.
inline double exchangeSeconds(std::size_t payload, std::size_t data, int baud) {
    return wireSeconds(exchangeBytes(payload, data), baud) + kPauseAfterFrame;
}

}  // namespace bench_support
