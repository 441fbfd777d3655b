/*
 * Checks the link layer's checksum, its framing of a command payload and the setters that fill the
 * port settings from list indexes. The framing tests call MkCmdFrame and then read the finished
 * frame from TxBuf and TxLen of the same EcrLink. The last test carries one settings struct
 * through all its setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecr_link.h"

using ecr::Bytes;
using ecr::EcrLink;

namespace {
Bytes frameOf(const EcrLink& l) {
    return Bytes(l.TxBuf, l.TxBuf + l.TxLen);
}
}  // namespace

TEST(Crc, KnownValues) {
    const std::string check = "123456789";
    EXPECT_EQ(ecr::Crc16Buf(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x2189);
    const uint8_t ack[2] = {0x0C, 0x00};
    EXPECT_EQ(ecr::Crc16Buf(ack, 2), 0xA9A0);
    EXPECT_EQ(ecr::AckFrame[2], 0xA0);
    EXPECT_EQ(ecr::AckFrame[3], 0xA9);
    EXPECT_EQ(ecr::Crc16Buf(nullptr, 0), 0);
}

TEST(MkCmdFrame, Layouts) {
    struct Case {
        std::string payload;
        Bytes frame;
    } cases[] = {
        {"", {0x1B, 0x00, 0x39, 0x71}},
        {"GS", {0x1B, 0x02, 0x47, 0x53, 0x7C, 0xDD}},
        {"V0", {0x1B, 0x02, 0x56, 0x30, 0xA8, 0x00}},
        {"GM", {0x1B, 0x02, 0x47, 0x4D, 0x83, 0x24}},
        {"91", {0x1B, 0x02, 0x39, 0x31, 0xBC, 0xF7}},
    };
    // A frame is 0x1B, the payload length, the payload, then the checksum with its low byte first:
    // "GS" gives 1B 02 47 53 7C DD.
    for (const auto& c : cases) {
        EcrLink l;
        EXPECT_TRUE(l.MkCmdFrame(c.payload));
        EXPECT_EQ(frameOf(l), c.frame) << c.payload;
    }
}

TEST(MkCmdFrame, LongestPayloadFitsAndLongerIsRefused) {
    EcrLink l;
    std::string p(ecr::kMaxPayload, '\x11');
    ASSERT_TRUE(l.MkCmdFrame(p));
    EXPECT_EQ(l.TxLen, 255);
    EXPECT_EQ(l.TxBuf[1], 251);
    const uint16_t crc = ecr::Crc16Buf(l.TxBuf, 253);
    EXPECT_EQ(l.TxBuf[253], crc & 0xFF);
    EXPECT_EQ(l.TxBuf[254], crc >> 8);

    // 255 still fits a length byte and 256 would wrap to 0 in it, so the full size must be tested.
    // A refusal also resets TxLen, which was 255 above.
    for (size_t n : {252u, 255u, 256u, 400u}) {
        EXPECT_FALSE(l.MkCmdFrame(std::string(n, 'x'))) << n;
        EXPECT_EQ(l.TxLen, 0) << n;
    }
}

TEST(PortCfg, IndexSettersKeepCodesAndTimesInStep) {
    ecr::TPortCfg c{};
    ecr::SetBaudIdx(c, 16);
    EXPECT_EQ(c.BaudConst, 16);
    EXPECT_EQ(c.Time3000, 300);
    EXPECT_EQ(c.Time50, 5);
    ecr::SetBaudIdx(c, 11);
    EXPECT_EQ(std::string(ecr::BaudNames[c.BaudIdx]), "7200");
    EXPECT_EQ(c.Time3000, 4560);
    ecr::SetParityIdx(c, 4);
    EXPECT_EQ(c.ParityConst, 0x38);
    ecr::SetStopBitsIdx(c, 1);
    EXPECT_EQ(c.StopBitsConst, 4);
    ecr::SetDataBitsIdx(c, 3);
    EXPECT_EQ(c.DataBitsConst, 3);
}
