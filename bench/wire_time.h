// The least time an exchange can take on a real line: every byte both ways at 10 bits (8N1),
// and the link's pause after writing its frame, which overlaps the register's answer: the
// register sends its first packet while the link waits, and each later packet only after the
// link has read the one before and sent its acknowledge frame.
#pragma once

#include <algorithm>
#include <cstddef>

namespace bench_support {

inline constexpr double kPauseAfterFrame = 0.050;
inline constexpr std::size_t kFrameOverhead = 4;   // start byte, length, CRC
inline constexpr std::size_t kPacketOverhead = 6;  // type, length, two head bytes, CRC
inline constexpr std::size_t kAckFrameBytes = 4;
inline constexpr std::size_t kMaxPacketData = 253;

inline double wireSeconds(std::size_t bytes, int baud) {
    return static_cast<double>(bytes) * 10.0 / baud;
}

// One exchange: the command's payload out, an answer of `data` bytes in, at most `perPacket`
// data bytes a packet, all but the last packet acknowledged. An answer without data is one
// packet without data.
struct Exchange {
    std::size_t payload = 0;
    std::size_t data = 0;
    std::size_t perPacket = kMaxPacketData;

    std::size_t packets() const { return data == 0 ? 1 : (data + perPacket - 1) / perPacket; }
    std::size_t frameBytes() const { return payload + kFrameOverhead; }
    std::size_t firstPacketBytes() const { return std::min(data, perPacket) + kPacketOverhead; }
    // Everything after the first packet: the acknowledge frames and the packets they call for.
    std::size_t restBytes() const {
        const std::size_t more = packets() - 1;
        return (data - std::min(data, perPacket)) + more * (kPacketOverhead + kAckFrameBytes);
    }
    std::size_t lineBytes() const { return frameBytes() + firstPacketBytes() + restBytes(); }
};

// max(pause, frame + first packet) + the rest of the answer.
inline double referenceSeconds(const Exchange& e, int baud) {
    return std::max(kPauseAfterFrame, wireSeconds(e.frameBytes() + e.firstPacketBytes(), baud)) +
           wireSeconds(e.restBytes(), baud);
}

}  // namespace bench_support
