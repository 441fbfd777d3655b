// Reply packets the register sends and the frames it receives.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "sim_bytes.h"

namespace sim {

namespace packet {
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kGs = 0x1D;   // partial data, the PC acknowledges it
inline constexpr std::uint8_t kSyn = 0x16;  // still working
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kNoData = 0x18;  // head byte 1 of an acknowledge without data
inline constexpr std::uint8_t kFrameStart = 0x1B;
inline constexpr std::uint8_t kAckFrameStart = 0x0C;
inline constexpr std::size_t kMaxData = 253;  // L = data + 2 must fit one byte
}  // namespace packet

// Register result codes the engine itself uses.
namespace code {
inline constexpr std::uint8_t kCannotProcess = 2;  // known command, form not handled
inline constexpr std::uint8_t kNoCommand = 3;      // no such command code
inline constexpr std::uint8_t kTooMuchData = 4;
inline constexpr std::uint8_t kTooLittleData = 5;
inline constexpr std::uint8_t kReceiveError = 6;  // bad frame CRC
}  // namespace code

// [type][L][h0][h1][data][crc lo][crc hi], L = data + 2, CRC over everything before it.
Bytes makePacket(std::uint8_t type, const Bytes& data, std::uint8_t h1 = 0);
Bytes makeRefusal(std::uint8_t type, std::uint8_t code);
Bytes makeAckNoData();
Bytes makeSyn();

// What the register answers to one command.
struct Answer {
    struct Refusal {
        std::uint8_t type = packet::kNak;  // kNak or kEot
        std::uint8_t code = 0;
    };

    Bytes data;                         // empty and no refusal: acknowledge without data
    std::optional<Refusal> refusal;     // with data: the data go out as partial packets first
    std::chrono::milliseconds work{0};  // SYN packets are sent for this long before the answer

    static Answer ok(Bytes data = {}) { return Answer{std::move(data), std::nullopt, {}}; }
    static Answer nak(std::uint8_t code) { return Answer{{}, Refusal{packet::kNak, code}, {}}; }
    static Answer eot(std::uint8_t code) { return Answer{{}, Refusal{packet::kEot, code}, {}}; }
    Answer&& withWork(std::chrono::milliseconds ms) && {
        work = ms;
        return std::move(*this);
    }
};

// The refusal for a payload that is not exactly `need` bytes long, or nothing.
inline std::optional<Answer> sizeCheck(const Bytes& p, std::size_t need) {
    if (p.size() < need) return Answer::nak(code::kTooLittleData);
    if (p.size() > need) return Answer::nak(code::kTooMuchData);
    return std::nullopt;
}

}  // namespace sim
