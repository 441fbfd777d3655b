#include "simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "families.h"
#include "sim_crc.h"

namespace sim {

using namespace std::chrono;

namespace {
constexpr auto kLastChunkLead = microseconds(300);
}

// One direction of the line at the configured baud rate. Bytes queue behind those still on the
// wire, and times are reckoned from the start of a burst, so neither rounding nor a late wake-up
// adds up over a long transfer.
struct Simulator::Line {
    int baud = 0;
    Clock::time_point start{};
    std::uint64_t bytes = 0;

    Clock::duration wire(std::uint64_t n) const {
        if (baud <= 0) return Clock::duration::zero();
        return duration_cast<Clock::duration>(nanoseconds(n * 10'000'000'000ULL / baud));
    }
    // n more bytes that go on the line no earlier than `from`: when the last of them is through.
    Clock::time_point add(std::size_t n, Clock::time_point from) {
        if (baud <= 0) return from;
        if (from > start + wire(bytes)) {
            start = from;
            bytes = 0;
        }
        bytes += n;
        return start + wire(bytes);
    }
};

Simulator::Simulator(Options options)
    : opt_(std::move(options)),
      rxLine_(std::make_unique<Line>()),
      txLine_(std::make_unique<Line>()) {
    opt_.packetData = std::clamp<std::size_t>(opt_.packetData, 1, packet::kMaxData);
    opt_.synInterval = std::max(opt_.synInterval, milliseconds(1));
    rxLine_->baud = txLine_->baud = std::max(opt_.baud, 0);
    registerFamilies(reg_);
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    if (!opt_.linkPath.empty()) {
        struct stat st {};
        if (lstat(opt_.linkPath.c_str(), &st) == 0) {
            // Replace a stale link of an earlier run, but never a real file.
            if (!S_ISLNK(st.st_mode) || unlink(opt_.linkPath.c_str()) != 0) {
                const int err = S_ISLNK(st.st_mode) ? errno : EEXIST;
                ::close(wake_[0]);
                ::close(wake_[1]);
                throw std::system_error(err, std::generic_category(), opt_.linkPath);
            }
        }
        if (symlink(pty_.slavePath().c_str(), opt_.linkPath.c_str()) != 0) {
            const int err = errno;
            ::close(wake_[0]);
            ::close(wake_[1]);
            throw std::system_error(err, std::generic_category(), opt_.linkPath);
        }
        linkMade_ = true;
    }
}

Simulator::~Simulator() {
    stop();
    if (linkMade_) {
        char target[256];
        const auto n = readlink(opt_.linkPath.c_str(), target, sizeof target - 1);
        if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == pty_.slavePath())
            unlink(opt_.linkPath.c_str());
    }
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void Simulator::start() {
    if (thread_.joinable()) return;
    char drain[16];
    while (read(wake_[0], drain, sizeof drain) > 0) {
    }
    stop_ = false;
    thread_ = std::thread([this] { run(); });
}

void Simulator::stop() {
    stop_ = true;
    const char x = 1;
    [[maybe_unused]] const auto n = write(wake_[1], &x, 1);
    if (thread_.joinable()) thread_.join();
}

void Simulator::script(std::string_view prefix, Answer answer) {
    std::lock_guard lock(mutex_);
    for (auto& [p, a] : script_) {
        if (p == prefix) {
            a = std::move(answer);
            return;
        }
    }
    script_.emplace_back(std::string(prefix), std::move(answer));
}

void Simulator::clearScript() {
    std::lock_guard lock(mutex_);
    script_.clear();
}

void Simulator::setFault(Fault fault, FaultMode mode) {
    std::lock_guard lock(mutex_);
    fault_ = std::move(fault);
    faultMode_ = mode;
}

void Simulator::clearFault() {
    std::lock_guard lock(mutex_);
    fault_.reset();
}

std::vector<Bytes> Simulator::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<Simulator::Arrival> Simulator::arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

std::size_t Simulator::ackCount() const {
    std::lock_guard lock(mutex_);
    return acks_;
}

bool Simulator::waitFrames(std::size_t n, milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return seen_.wait_for(lock, timeout, [&] { return frames_.size() >= n; });
}

bool Simulator::waitAcks(std::size_t n, milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return seen_.wait_for(lock, timeout, [&] { return acks_ >= n; });
}

std::optional<Answer> Simulator::scripted(const Bytes& payload) {
    std::lock_guard lock(mutex_);
    const std::string p = toString(payload);
    const Answer* best = nullptr;
    std::size_t bestLen = 0;
    for (const auto& [prefix, answer] : script_) {
        if (p.starts_with(prefix) && (!best || prefix.size() > bestLen)) {
            best = &answer;
            bestLen = prefix.size();
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<Fault> Simulator::takeFault() {
    std::lock_guard lock(mutex_);
    std::optional<Fault> f = fault_;
    if (faultMode_ == FaultMode::Once) fault_.reset();
    return f;
}

// ---- input ----

void Simulator::readInput() {
    std::uint8_t buf[4096];
    for (;;) {
        const auto n = read(pty_.master(), buf, sizeof buf);
        if (n <= 0) return;  // EAGAIN: all read; errors cannot happen while our slave is open
        const auto arrival = rxLine_->add(static_cast<std::size_t>(n), Clock::now());
        rx_.insert(rx_.end(), buf, buf + n);
        parseInput(arrival);
    }
}

void Simulator::parseInput(Clock::time_point arrival) {
    static constexpr std::uint8_t kAckFrame[4] = {packet::kAckFrameStart, 0x00, 0xA0, 0xA9};
    const auto waitForMore = [&] {
        if (!partial_) partialSince_ = Clock::now();
        partial_ = true;
    };
    for (;;) {
        const auto start = std::find_if(rx_.begin(), rx_.end(), [](std::uint8_t b) {
            return b == packet::kFrameStart || b == packet::kAckFrameStart;
        });
        if (start != rx_.begin()) partial_ = false;
        rx_.erase(rx_.begin(), start);
        if (rx_.empty()) return;

        if (rx_[0] == packet::kAckFrameStart) {
            const std::size_t have = std::min<std::size_t>(rx_.size(), 4);
            if (!std::equal(rx_.begin(), rx_.begin() + have, kAckFrame)) {
                rx_.erase(rx_.begin());
                partial_ = false;
                continue;
            }
            if (have < 4) return waitForMore();
            rx_.erase(rx_.begin(), rx_.begin() + 4);
            partial_ = false;
            ++acksWaiting_;
            lastAckWire_ = arrival;
            {
                std::lock_guard lock(mutex_);
                ++acks_;
                arrivals_.push_back({true, arrival - rxLine_->wire(4), arrival});
            }
            seen_.notify_all();
            continue;
        }

        if (rx_.size() < 2) return waitForMore();
        const std::size_t need = std::size_t{rx_[1]} + 4;
        if (rx_.size() < need) return waitForMore();
        const std::uint16_t crc = crc16Kermit(rx_.data(), need - 2);
        const std::uint16_t got = static_cast<std::uint16_t>(rx_[need - 2] | rx_[need - 1] << 8);
        Incoming in{Bytes(rx_.begin() + 2, rx_.begin() + static_cast<long>(need) - 2), crc == got,
                    arrival};
        rx_.erase(rx_.begin(), rx_.begin() + static_cast<long>(need));
        partial_ = false;
        {
            std::lock_guard lock(mutex_);
            arrivals_.push_back({false, arrival - rxLine_->wire(need), arrival});
            if (in.crcOk) frames_.push_back(in.payload);
        }
        if (in.crcOk) seen_.notify_all();
        pending_.push_back(std::move(in));
    }
}

template <class Pred>
bool Simulator::pump(Clock::time_point deadline, Pred until) {
    while (!stopping()) {
        if (until()) return true;
        auto now = Clock::now();
        if (partial_ && now >= partialSince_ + opt_.frameGap) {
            // A frame that never completes is noise; look for the next start after it.
            rx_.erase(rx_.begin());
            partial_ = false;
            parseInput(now);
            continue;
        }
        if (now >= deadline) return until();
        auto wakeAt = std::min(deadline, now + seconds(1));
        if (partial_) wakeAt = std::min(wakeAt, partialSince_ + opt_.frameGap);
        const auto wait = duration_cast<nanoseconds>(wakeAt - now);
        timespec ts{static_cast<time_t>(wait.count() / 1'000'000'000),
                    static_cast<long>(wait.count() % 1'000'000'000)};
        pollfd fds[2] = {{pty_.master(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (ppoll(fds, 2, &ts, nullptr) > 0 && (fds[0].revents & POLLIN)) readInput();
    }
    return false;
}

void Simulator::pumpUntil(Clock::time_point deadline) {
    pump(deadline, [] { return false; });
}

// ---- output ----

bool Simulator::writeAll(const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        if (stopping()) return false;
        const auto w = write(pty_.master(), p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        // The pty buffer is full: keep reading while the client catches up.
        pollfd fds[2] = {{pty_.master(), POLLOUT | POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, 1000) > 0 && (fds[0].revents & POLLIN)) readInput();
    }
    return true;
}

bool Simulator::send(const Bytes& bytes, Clock::time_point from) {
    // Small chunks: the pty holds only about 4 KiB, and when paced each chunk goes out at the
    // moment its last byte would be through the wire (about 5 ms of wire time per chunk). Each
    // chunk follows the one before it on the wire, whenever this thread got round to writing
    // that one.
    const std::size_t chunk =
        opt_.baud > 0 ? std::clamp<std::size_t>(static_cast<std::size_t>(opt_.baud) / 2000, 1, 512)
                      : 1024;
    for (std::size_t off = 0; off < bytes.size(); off += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - off);
        if (opt_.baud > 0) {
            const auto due = txLine_->add(n, from);
            if (opt_.onPaced) opt_.onPaced(due, n);
            if (off + n < bytes.size()) {
                pumpUntil(due);
            } else {
                // The last chunk is what the PC waits for. Timers wake a tenth of a millisecond
                // late or more: sleep to just before its moment and wait out the rest here.
                pumpUntil(due - kLastChunkLead);
                while (Clock::now() < due && !stopping()) {
                }
            }
        }
        if (!writeAll(bytes.data() + off, n)) return false;
    }
    return !stopping();
}

bool Simulator::synFor(Clock::time_point end, bool untilFrame) {
    const std::size_t before = pending_.size();
    auto next = Clock::now();
    for (;;) {
        if (stopping()) return false;
        if (!untilFrame && Clock::now() >= end) return true;
        if (!send(makeSyn(), Clock::now())) return false;
        next += opt_.synInterval;
        if (untilFrame) {
            if (pump(next, [&] { return pending_.size() > before; })) return true;
        } else {
            pumpUntil(std::min(next, end));
        }
    }
}

// ---- serving ----

void Simulator::run() {
    // Pacing sleeps to the microsecond; the default slack of 50 us would be added to every
    // packet's last chunk.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (!stopping()) {
        if (pending_.empty()) {
            pump(Clock::time_point::max(), [&] { return !pending_.empty(); });
            continue;
        }
        const Incoming in = std::move(pending_.front());
        pending_.erase(pending_.begin());
        serve(in);
    }
}

void Simulator::serve(const Incoming& in) {
    using K = Fault::Kind;
    // Not before the frame would have come through the wire.
    pumpUntil(in.arrived);
    if (!in.crcOk) {
        send(makeRefusal(packet::kNak, code::kReceiveError), in.arrived);
        return;
    }

    Answer a;
    if (auto s = scripted(in.payload)) {
        a = std::move(*s);
    } else {
        try {
            a = reg_.handle(in.payload);
        } catch (const std::exception&) {
            a = Answer::nak(code::kCannotProcess);
        }
    }
    const std::optional<Fault> fault = takeFault();
    const auto is = [&](K k) { return fault && fault->kind == k; };

    if (is(K::Silence)) return;
    if (is(K::SynOnly)) {
        synFor(Clock::time_point::max(), true);
        return;
    }
    // The answer starts once the frame is in and the work is done, however late this thread is.
    auto ready = in.arrived;
    const auto work = a.work + opt_.work;
    if (work > milliseconds(0)) {
        ready = Clock::now() + work;
        if (!synFor(ready, false)) return;
    }

    if (is(K::OneShort) && !a.data.empty()) a.data.pop_back();
    if (is(K::OneLong) && !a.refusal) a.data.push_back(0x00);
    if (is(K::DataThenRefusal)) {
        if (a.data.empty()) a.data = fault->bytes;
        a.refusal = Answer::Refusal{fault->type, static_cast<std::uint8_t>(fault->value)};
    }
    if (is(K::Refuse) || is(K::RefuseNoCode))
        a = Answer{{}, Answer::Refusal{fault->type, static_cast<std::uint8_t>(fault->value)}, {}};

    // The packets: data in partial packets, the last of them an ACK unless a refusal follows.
    std::vector<Bytes> chunks;
    for (std::size_t off = 0; off < a.data.size(); off += opt_.packetData) {
        const auto from = a.data.begin() + static_cast<long>(off);
        chunks.emplace_back(
            from, from + static_cast<long>(std::min(opt_.packetData, a.data.size() - off)));
    }
    const bool ackLast = !a.refusal && !chunks.empty();
    const std::size_t partials = ackLast ? chunks.size() - 1 : chunks.size();
    std::vector<Bytes> packets;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        packets.push_back(makePacket(i < partials ? packet::kGs : packet::kAck, chunks[i]));
    if (a.refusal)
        packets.push_back(makeRefusal(a.refusal->type, a.refusal->code));
    else if (chunks.empty())
        packets.push_back(makeAckNoData());

    Bytes& last = packets.back();
    if (is(K::RefuseNoCode)) last = makePacket(fault->type, {});
    if (is(K::UnknownType))
        last = makePacket(static_cast<std::uint8_t>(fault->value),
                          Bytes(last.begin() + 4, last.end() - 2), last[3]);
    if (is(K::Truncated))
        last.resize(4 + static_cast<std::size_t>(std::clamp(fault->value, 0, last[1] - 1)));
    if (is(K::ShortHeader)) last.resize(static_cast<std::size_t>(std::clamp(fault->value, 1, 3)));
    if (is(K::ZeroLength)) {
        const Bytes head{last[0], 0x00};
        last = head;
        appendU16(last, crc16Kermit(head.data(), head.size()));
    }

    if (is(K::Garbage) && !send(fault->bytes, ready)) return;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        Bytes out = std::move(packets[i]);
        if (is(K::LeadingZero)) out.insert(out.begin(), 0x00);
        const bool partial = i < partials;
        if (partial) acksWaiting_ = 0;
        if (!send(out, ready)) return;
        if (!partial) continue;
        // Flow control: the next packet only after the PC has acknowledged this one. A new
        // command in the meantime, or no acknowledge in time, ends this answer.
        const std::size_t before = pending_.size();
        pump(Clock::now() + opt_.ackTimeout,
             [&] { return acksWaiting_ > 0 || pending_.size() > before; });
        if (acksWaiting_ == 0) return;
        acksWaiting_ = 0;
        // The next packet follows the acknowledge frame's last byte on the wire.
        ready = lastAckWire_;
    }
}

}  // namespace sim
