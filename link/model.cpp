/*
 * Asks the device for two values through SendCmd, reading CmdOk and RcvData after each exchange,
 * and matches a text against ModelPatterns. Replies are checked for length before they are used,
 * and a bad one leaves its code in LastErr.
 */
#include "model.h"
#include "ecr_link.h"

namespace ecr {

bool EcrLink::QueryVersion(std::string& text) {
    if (SendCmd("V0") != 0) return false;
    if (!CmdOk || RcvData.size() != 32) {
        LastErr = 301;
        return false;
    }
    text.assign(RcvData.begin(), RcvData.end());
    LastErr = 0;
    return true;
}

void EcrLink::QueryGM(std::string& text) {
    GmResult.clear();
    if (SendCmd("GM") != 0) {
        text = GmResult = "-1;";
        return;
    }
    if (CmdOk && RcvData.size() >= 4) {
        // Little-endian: the bytes 10 27 00 00 give 0x2710, so text becomes "10000;".
        const int32_t v = static_cast<int32_t>(
            static_cast<uint32_t>(RcvData[0]) | (static_cast<uint32_t>(RcvData[1]) << 8) |
            (static_cast<uint32_t>(RcvData[2]) << 16) | (static_cast<uint32_t>(RcvData[3]) << 24));
        GmResult = std::to_string(v);
        text = GmResult + ";";
    } else {
        text = GmResult = "-1;";
        LastErr = 304;
    }
}

// The result is the matching row plus one, or 0 for none; the first match wins.
uint8_t EcrLink::GetModelIdx(const std::string& text) {
    LastModelIdx = 0;
    for (uint8_t i = 0; i < 4; ++i) {
        if (WildMatch(text, ModelPatterns[i])) {
            LastModelIdx = static_cast<uint8_t>(i + 1);
            return LastModelIdx;
        }
    }
    return 0;
}

}  // namespace ecr
