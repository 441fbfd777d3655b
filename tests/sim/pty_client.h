// A bare termios client for the simulated register: its own frame builder and CRC, so the
// tests check the simulator against an independent reading of the line protocol.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simtest {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// CRC-16/KERMIT by the byte-wise formula (the simulator computes it bit by bit).
inline std::uint16_t kermit(const Bytes& b, std::size_t n) {
    std::uint16_t c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t x = (c ^ b[i]) & 0xFF;
        x = (x ^ (x << 4)) & 0xFF;
        c = static_cast<std::uint16_t>((c >> 8) ^ (x << 8) ^ (x << 3) ^ (x >> 4));
    }
    return c;
}
inline std::uint16_t kermit(const Bytes& b) {
    return kermit(b, b.size());
}

inline Bytes frame(const Bytes& payload) {
    Bytes f{0x1B, static_cast<std::uint8_t>(payload.size())};
    f.insert(f.end(), payload.begin(), payload.end());
    const auto c = kermit(f);
    f.push_back(static_cast<std::uint8_t>(c & 0xFF));
    f.push_back(static_cast<std::uint8_t>(c >> 8));
    return f;
}

inline Bytes packet(std::uint8_t type, const Bytes& data, std::uint8_t h1 = 0) {
    Bytes p{type, static_cast<std::uint8_t>(data.size() + 2), 0, h1};
    p.insert(p.end(), data.begin(), data.end());
    const auto c = kermit(p);
    p.push_back(static_cast<std::uint8_t>(c & 0xFF));
    p.push_back(static_cast<std::uint8_t>(c >> 8));
    return p;
}

inline const Bytes kAckFrame{0x0C, 0x00, 0xA0, 0xA9};

struct Packet {
    Bytes raw;
    std::uint8_t type() const { return raw[0]; }
    std::size_t length() const { return raw[1]; }
    Bytes data() const { return Bytes(raw.begin() + 4, raw.end() - 2); }
    bool crcOk() const {
        const auto n = raw.size() - 2;
        return kermit(raw, n) == (raw[n] | raw[n + 1] << 8);
    }
};

class PtyClient {
  public:
    explicit PtyClient(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~PtyClient() { ::close(fd_); }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    void write(const Bytes& b) {
        std::size_t off = 0;
        while (off < b.size()) {
            const auto n = ::write(fd_, b.data() + off, b.size() - off);
            if (n > 0) {
                off += static_cast<std::size_t>(n);
            } else {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
    }
    void sendFrame(const Bytes& payload) { write(frame(payload)); }
    void sendFrame(std::string_view payload) { sendFrame(bytes(payload)); }
    void sendAck() { write(kAckFrame); }

    // Exactly n bytes, or fewer when the time runs out.
    Bytes read(std::size_t n, std::chrono::milliseconds timeout = 2000ms) {
        Bytes out;
        const auto end = Clock::now() + timeout;
        while (out.size() < n) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() < 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            std::uint8_t buf[4096];
            const auto got = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
            if (got > 0) out.insert(out.end(), buf, buf + got);
        }
        return out;
    }

    // Everything that arrives until the line has been quiet for `quiet`.
    Bytes drain(std::chrono::milliseconds quiet = 150ms) {
        Bytes out;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return out;
            std::uint8_t buf[4096];
            const auto got = ::read(fd_, buf, sizeof buf);
            if (got > 0) out.insert(out.end(), buf, buf + got);
        }
    }

    // One packet: its 4-byte header, then L more bytes (data and CRC).
    std::optional<Packet> readPacket(std::chrono::milliseconds timeout = 2000ms) {
        Packet p;
        p.raw = read(4, timeout);
        if (p.raw.size() < 4) return std::nullopt;
        const Bytes rest = read(p.raw[1], timeout);
        if (rest.size() < p.raw[1]) return std::nullopt;
        p.raw.insert(p.raw.end(), rest.begin(), rest.end());
        return p;
    }

    // Reads a whole answer as the PC does: skips SYN, acknowledges partial packets, collects the
    // data; returns the final packet (nullopt when the line goes quiet first).
    std::optional<Packet> readAnswer(Bytes& data, int* partials = nullptr, int* syns = nullptr) {
        for (;;) {
            auto p = readPacket();
            if (!p) return std::nullopt;
            if (p->type() == 0x16) {
                if (syns) ++*syns;
                continue;
            }
            if (p->type() == 0x06 && p->raw[3] == 0x18) return p;
            const Bytes d = p->data();
            if (p->type() == 0x1D || p->type() == 0x06) data.insert(data.end(), d.begin(), d.end());
            if (p->type() != 0x1D) return p;
            if (partials) ++*partials;
            sendAck();
        }
    }

  private:
    int fd_ = -1;
};

}  // namespace simtest
