// The line under the packet reader and the exchange: the serial port is one, a buffer in
// memory another (fuzzing and unit tests of the reader without a device).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ecr {

using LineClock = std::chrono::steady_clock;

class ByteSource {
  public:
    // Results besides a byte count.
    static constexpr int32_t kFailed = -1;  // the call failed; the device may still be there
    static constexpr int32_t kGone = -2;    // the device is gone (unplugged, hung up, closed)

    virtual ~ByteSource() = default;

    // Places up to n bytes in buf and returns once n have arrived or the deadline has passed:
    // the count (0 when nothing came), or kFailed/kGone when the line failed before any byte.
    virtual int32_t read(uint8_t* buf, int32_t n, LineClock::time_point deadline) = 0;
    // Sends all n bytes: n, or kFailed/kGone.
    virtual int32_t write(const uint8_t* buf, int32_t n) = 0;
    // Drops whatever has arrived and was not read yet.
    virtual void flush() = 0;
    // How long one read of the link waits for the register.
    virtual std::chrono::milliseconds readTimeout() const = 0;
};

// A line in memory: what the register sends is queued by the caller, what the link writes
// is kept. Reads never wait: an empty queue is a line that has gone quiet.
class MemoryLine : public ByteSource {
  public:
    int32_t read(uint8_t* buf, int32_t n, LineClock::time_point deadline) override;
    int32_t write(const uint8_t* buf, int32_t n) override;
    void flush() override;
    std::chrono::milliseconds readTimeout() const override { return timeout_; }

    // Bytes that arrive now.
    void push(const uint8_t* bytes, size_t n);
    // Bytes that arrive once the next command frame (a write starting with 0x1B) has gone out.
    void answerNextFrame(std::vector<uint8_t> bytes);
    // When the queue runs dry, reads fail with this code instead of timing out (0: time out).
    void failWhenEmpty(int32_t code) { fail_when_empty_ = code; }
    // Writes fail with this code (0: they succeed).
    void failWrites(int32_t code) { fail_writes_ = code; }

    const std::vector<uint8_t>& written() const { return written_; }
    size_t pending() const { return queue_.size() - pos_; }
    void clearWritten() { written_.clear(); }

  private:
    std::vector<uint8_t> queue_;
    size_t pos_ = 0;
    std::vector<uint8_t> next_answer_;
    bool answer_armed_ = false;
    std::vector<uint8_t> written_;
    int32_t fail_when_empty_ = 0;
    int32_t fail_writes_ = 0;
    std::chrono::milliseconds timeout_{0};
};

}  // namespace ecr
