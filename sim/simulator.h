// The simulated register on a pseudo-terminal: receives command frames, answers with reply
// packets from its register state (or from a script), paces the line at a baud rate if asked,
// and can misbehave on request.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sim_bytes.h"
#include "sim_packets.h"
#include "sim_pty.h"
#include "sim_register.h"

namespace sim {

struct Options {
    int baud = 0;  // 0: no pacing; otherwise every byte takes 10 bits of wire time both ways
    std::size_t packetData = packet::kMaxData;  // data bytes per reply packet, 1..253
    std::chrono::milliseconds synInterval{200};
    std::chrono::milliseconds work{0};  // added to every answer's own work time
    // How long to wait for the acknowledge frame of a partial packet before giving up the answer.
    std::chrono::milliseconds ackTimeout{3000};
    // A frame begun but not finished for this long is taken as noise and skipped.
    std::chrono::milliseconds frameGap{1000};
    // When set, a symlink to the slave is made there (and removed at the end).
    std::string linkPath;
    // Paced only: called on the serving thread before each chunk of an answer goes out, with the
    // moment its last byte is through the wire and its size. Tests watch the schedule with it.
    std::function<void(std::chrono::steady_clock::time_point due, std::size_t bytes)> onPaced;
};

struct Fault {
    enum class Kind {
        Silence,          // no answer at all
        LeadingZero,      // one 0x00 in front of every packet of the answer but the SYNs
        UnknownType,      // the final packet carries type `value` (default 0x55)
        Truncated,        // the final packet stops `value` body bytes after its 4-byte header
        ShortHeader,      // only the first `value` (1..3) bytes of the final packet
        SynOnly,          // SYN packets at the cadence until the next frame arrives
        ZeroLength,       // the final packet with L = 0: type, 00 and its CRC, 4 bytes
        DataThenRefusal,  // the data (or `bytes` when the answer has none) in partial packets,
                          // then refusal `type` with `value` as the code
        Refuse,           // refusal `type` with code `value` instead of the answer (0 too)
        RefuseNoCode,     // refusal `type` without its code byte (L = 2) instead of the answer
        Garbage,          // `bytes` sent before the answer
        OneShort,         // the answer's data less their last byte
        OneLong,          // the answer's data and one more byte
    };
    Kind kind = Kind::Silence;
    int value = 0;
    std::uint8_t type = packet::kNak;
    Bytes bytes;

    static Fault make(Kind k, int value = 0, std::uint8_t type = packet::kNak, Bytes bytes = {}) {
        Fault f;
        f.kind = k;
        f.value = value;
        f.type = type;
        f.bytes = std::move(bytes);
        return f;
    }
    static Fault silence() { return make(Kind::Silence); }
    static Fault leadingZero() { return make(Kind::LeadingZero); }
    static Fault unknownType(std::uint8_t t = 0x55) { return make(Kind::UnknownType, t); }
    static Fault truncated(int bodyBytes = 1) { return make(Kind::Truncated, bodyBytes); }
    static Fault shortHeader(int n = 2) { return make(Kind::ShortHeader, n); }
    static Fault synOnly() { return make(Kind::SynOnly); }
    static Fault zeroLength() { return make(Kind::ZeroLength); }
    static Fault dataThenNak(std::uint8_t code, Bytes fallback = Bytes(8, 0x11)) {
        return make(Kind::DataThenRefusal, code, packet::kNak, std::move(fallback));
    }
    static Fault dataThenEot(std::uint8_t code, Bytes fallback = Bytes(8, 0x11)) {
        return make(Kind::DataThenRefusal, code, packet::kEot, std::move(fallback));
    }
    static Fault nak(std::uint8_t code) { return make(Kind::Refuse, code, packet::kNak); }
    static Fault eot(std::uint8_t code) { return make(Kind::Refuse, code, packet::kEot); }
    // Refusals no register may send: code 0, and no code byte at all.
    static Fault zeroCode(std::uint8_t type = packet::kNak) { return make(Kind::Refuse, 0, type); }
    static Fault noCode(std::uint8_t type = packet::kNak) {
        return make(Kind::RefuseNoCode, 0, type);
    }
    static Fault garbage(Bytes b = {0x55, 0xAA, 0x13, 0x37, 0x00, 0xFF}) {
        return make(Kind::Garbage, 0, 0, std::move(b));
    }
    static Fault oneShort() { return make(Kind::OneShort); }
    static Fault oneLong() { return make(Kind::OneLong); }
};

enum class FaultMode {
    Once,    // the next answered command only
    Always,  // every command until clearFault()
};

class Simulator {
  public:
    // Opens the pty (and the symlink) at once; throws std::system_error if it cannot.
    explicit Simulator(Options options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    void start();
    void stop();  // joins the serving thread; safe to call twice

    const std::string& slavePath() const { return pty_.slavePath(); }
    Register& reg() { return reg_; }

    // Scripted answers win over the register: the longest matching payload prefix is used.
    void script(std::string_view prefix, Answer answer);
    void script(const Bytes& prefix, Answer answer) { script(toString(prefix), std::move(answer)); }
    void clearScript();

    void setFault(Fault fault, FaultMode mode = FaultMode::Once);
    void clearFault();

    // What came in: payloads of the frames with a good CRC, in order, and acknowledge frames.
    std::vector<Bytes> frames() const;
    // Every frame (good CRC or not) and acknowledge frame as it came in: when its first byte
    // went onto the wire and when its last one was through (paced; unpaced both are the moment
    // it was read). Benchmarks check the PC's pauses with it.
    struct Arrival {
        bool ack = false;
        std::chrono::steady_clock::time_point start{};
        std::chrono::steady_clock::time_point end{};
    };
    std::vector<Arrival> arrivals() const;
    std::size_t ackCount() const;
    bool waitFrames(std::size_t n, std::chrono::milliseconds timeout) const;
    bool waitAcks(std::size_t n, std::chrono::milliseconds timeout) const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Incoming {
        Bytes payload;
        bool crcOk = true;
        Clock::time_point arrived;  // wire time of the frame's last byte
    };
    struct Line;  // wire-time bookkeeping of one direction

    void run();
    void serve(const Incoming& in);
    std::optional<Answer> scripted(const Bytes& payload);
    std::optional<Fault> takeFault();

    // Reads whatever comes in until the deadline; returns early once `until` holds.
    template <class Pred>
    bool pump(Clock::time_point deadline, Pred until);
    void pumpUntil(Clock::time_point deadline);
    void readInput();
    void parseInput(Clock::time_point arrival);
    // Paced, the bytes go on the wire no earlier than `from`; false when stopping.
    bool send(const Bytes& bytes, Clock::time_point from);
    bool writeAll(const std::uint8_t* p, std::size_t n);
    bool synFor(Clock::time_point end, bool untilFrame);
    bool stopping() const { return stop_.load(); }

    Options opt_;
    Pty pty_;
    Register reg_;
    int wake_[2] = {-1, -1};  // self-pipe that breaks the poll on stop
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool linkMade_ = false;

    mutable std::mutex mutex_;  // guards script, fault, observations
    mutable std::condition_variable seen_;
    std::vector<std::pair<std::string, Answer>> script_;
    std::optional<Fault> fault_;
    FaultMode faultMode_ = FaultMode::Once;
    std::vector<Bytes> frames_;
    std::vector<Arrival> arrivals_;
    std::size_t acks_ = 0;

    // Serving thread only.
    Bytes rx_;
    bool partial_ = false;  // rx_ starts with a frame still coming in
    Clock::time_point partialSince_{};
    std::vector<Incoming> pending_;
    std::size_t acksWaiting_ = 0;
    Clock::time_point lastAckWire_{};
    std::unique_ptr<Line> rxLine_, txLine_;
};

}  // namespace sim
