/*
 * Builds reply packets; the refusal, no-data and SYN forms differ only in what they pass to
 * makePacket.
 */
#include "sim_packets.h"

#include "sim_crc.h"

namespace sim {

Bytes makePacket(std::uint8_t type, const Bytes& data, std::uint8_t h1) {
    Bytes p;
    p.reserve(data.size() + 6);
    p.push_back(type);
    p.push_back(static_cast<std::uint8_t>(data.size() + 2));
    p.push_back(0);
    p.push_back(h1);
    p.insert(p.end(), data.begin(), data.end());
    appendU16(p, crc16Kermit(p.data(), p.size()));
    return p;
}

// One data byte makes L 3 and the whole packet 7 bytes long.
Bytes makeRefusal(std::uint8_t type, std::uint8_t code) {
    return makePacket(type, Bytes{code});
}

Bytes makeAckNoData() {
    return makePacket(packet::kAck, {}, packet::kNoData);
}

Bytes makeSyn() {
    return makePacket(packet::kSyn, {});
}

}  // namespace sim
