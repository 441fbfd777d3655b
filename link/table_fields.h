// The fields of the register's answers: little-endian numbers, text bytes and dates at an
// offset. The caller has checked the answer's size. The handlers' other steps are in
// handler_steps.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codecs.h"
#include "ecr_link.h"
#include "handler_steps.h"

namespace ecr::fields {

// count bytes of the reply from off, as characters.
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

// A number as a result field.
inline std::string num(int64_t v) {
    return std::to_string(v) + ";";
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

}  // namespace ecr::fields
