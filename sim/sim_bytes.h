// Byte strings and little-endian fields as the register lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline Bytes toBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

inline std::string toString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The low `width` bytes of v, least significant first.
inline void appendLe(Bytes& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void appendI32(Bytes& out, std::int32_t v) {
    appendLe(out, static_cast<std::uint32_t>(v), 4);
}

inline void appendI40(Bytes& out, std::int64_t v) {
    appendLe(out, static_cast<std::uint64_t>(v), 5);
}

inline void appendI64(Bytes& out, std::int64_t v) {
    appendLe(out, static_cast<std::uint64_t>(v), 8);
}

inline void appendU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void appendText(Bytes& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}

// Overwrites `width` bytes at off; the caller checks that they are there.
inline void putLe(Bytes& out, std::size_t off, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void putI32(Bytes& out, std::size_t off, std::int32_t v) {
    putLe(out, off, static_cast<std::uint32_t>(v), 4);
}

inline void putI64(Bytes& out, std::size_t off, std::int64_t v) {
    putLe(out, off, static_cast<std::uint64_t>(v), 8);
}

// The readers below do not check bounds: the caller checks that off + width <= b.size().
inline std::uint64_t getLe(const Bytes& b, std::size_t off, int width) {
    std::uint64_t u = 0;
    for (int i = 0; i < width; ++i) u |= static_cast<std::uint64_t>(b[off + i]) << (8 * i);
    return u;
}

inline std::uint16_t getU16(const Bytes& b, std::size_t off) {
    return static_cast<std::uint16_t>(getLe(b, off, 2));
}

inline std::int16_t getI16(const Bytes& b, std::size_t off) {
    return static_cast<std::int16_t>(getU16(b, off));
}

inline std::int32_t getI32(const Bytes& b, std::size_t off) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getLe(b, off, 4)));
}

// A 40-bit amount, its top bit the sign.
inline std::int64_t getI40(const Bytes& b, std::size_t off) {
    std::uint64_t u = getLe(b, off, 5);
    if (u & (std::uint64_t{1} << 39)) u |= ~std::uint64_t{0} << 40;
    return static_cast<std::int64_t>(u);
}

// A 40-bit field read without its sign: 0 to 2^40 - 1.
inline std::int64_t getU40(const Bytes& b, std::size_t off) {
    return static_cast<std::int64_t>(getLe(b, off, 5));
}

inline std::int64_t getI64(const Bytes& b, std::size_t off) {
    return static_cast<std::int64_t>(getLe(b, off, 8));
}

}  // namespace sim
