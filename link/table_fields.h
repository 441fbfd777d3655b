// Helpers shared by the settings-table, header, tax, clock and fiscal-memory handlers: the
// transaction set-up they all use and the reply fields they turn into text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codecs.h"
#include "ecr_link.h"

namespace ecr::fields {

inline bool blankOrControl(uint8_t c) {
    return c <= 0x20;
}

inline std::string trimBoth(std::string_view s) {
    while (!s.empty() && blankOrControl(static_cast<uint8_t>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && blankOrControl(static_cast<uint8_t>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

inline std::string trimEnd(std::string_view s) {
    while (!s.empty() && blankOrControl(static_cast<uint8_t>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// count bytes of the reply from off, as characters; the caller has checked the size.
inline std::string text(const Bytes& d, size_t off, size_t count) {
    return std::string(reinterpret_cast<const char*>(d.data()) + off, count);
}

inline int32_t i32(const Bytes& d, size_t off) {
    return LeToInt32(d.data() + off, 4);
}

inline uint16_t u16(const Bytes& d, size_t off) {
    return LeToWord(d.data() + off, 2);
}

inline int16_t s16(const Bytes& d, size_t off) {
    return static_cast<int16_t>(LeToWord(d.data() + off, 2));
}

inline int64_t i64(const Bytes& d, size_t off) {
    return BinToInt64(d.data() + off, 8);
}

// A fiscal-memory date: day, month, 16-bit year.
inline std::string fmDate(const Bytes& d, size_t off, char sep) {
    return IntToStrZ(d[off], 2) + sep + IntToStrZ(d[off + 1], 2) + sep +
           std::to_string(u16(d, off + 2));
}

// index := record - 1 without overflow for the lowest record number.
inline int32_t indexOf(int32_t record) {
    return static_cast<int32_t>(static_cast<uint32_t>(record) - 1u);
}

// Every handler of these families keeps the reply and writes no file unless it says so.
inline int32_t send(EcrLink& l, const std::string& payload) {
    l.NoSave = true;
    l.KeepData = 'm';
    l.MkCmdFrame(payload);
    return l.SendRcv();
}

// The transaction ended in success with a reply to decode.
inline bool answered(EcrLink& l, int32_t rc) {
    return rc == 0 && l.CmdOk;
}

inline void wrongAnswer(EcrLink& l) {
    l.LastErr = 304;
    l.CmdResult.clear();
}

}  // namespace ecr::fields
