/*
 * Builds command frames in TxBuf: 0x1B, the payload length, the payload and a CRC over all of
 * these, with the total size left in TxLen.
 */
#include <cstring>

#include "ecr_link.h"

namespace ecr {

uint16_t Crc16Byte(uint8_t b, uint16_t crc) {
    uint16_t x = (crc ^ b) & 0xFF;
    x = (x ^ (x << 4)) & 0xFF;
    return static_cast<uint16_t>((crc >> 8) ^ (x << 8) ^ (x << 3) ^ (x >> 4));
}

uint16_t Crc16Buf(const uint8_t* bytes, size_t count) {
    uint16_t c = 0;
    for (size_t i = 0; i < count; ++i) c = Crc16Byte(bytes[i], c);
    return c;
}

bool EcrLink::MkCmdFrame(std::string_view payload) {
    if (payload.size() > kMaxPayload) {
        TxLen = 0;
        return false;
    }
    const size_t len = payload.size();
    TxBuf[0] = 0x1B;
    TxBuf[1] = static_cast<uint8_t>(len);
    if (len) std::memcpy(TxBuf + 2, payload.data(), len);
    const uint16_t c = Crc16Buf(TxBuf, len + 2);
    // With the low byte first, Crc16Buf over the complete frame comes to 0.
    TxBuf[len + 2] = static_cast<uint8_t>(c & 0xFF);
    TxBuf[len + 3] = static_cast<uint8_t>(c >> 8);
    // The payload limit of 251 makes this 255 at most, the largest value TxLen can hold.
    TxLen = static_cast<uint8_t>(len + 4);
    return true;
}

bool EcrLink::MkCmdFrame(const Bytes& payload) {
    return MkCmdFrame(
        std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

}  // namespace ecr
