/*
 * Plays the register from memory: bytes queued by push() are handed out by read(), and write()
 * keeps what was sent and can release one prepared answer.
 */
#include "byte_source.h"

#include <algorithm>
#include <cstring>

namespace ecr {

int32_t MemoryLine::read(uint8_t* buf, int32_t n, LineClock::time_point) {
    if (n <= 0) return 0;
    const size_t take = std::min(static_cast<size_t>(n), pending());
    if (take == 0) return fail_when_empty_ ? fail_when_empty_ : 0;
    std::memcpy(buf, queue_.data() + pos_, take);
    pos_ += take;
    // Storage is reclaimed only once everything queued has been read; until then pos_ marks the
    // first unread byte.
    if (pos_ == queue_.size()) {
        queue_.clear();
        pos_ = 0;
    }
    return static_cast<int32_t>(take);
}

int32_t MemoryLine::write(const uint8_t* buf, int32_t n) {
    if (fail_writes_) return fail_writes_;
    if (n <= 0) return 0;
    written_.insert(written_.end(), buf, buf + n);
    // Disarmed before queuing, so one prepared answer serves one frame; other writes leave it
    // waiting.
    if (answer_armed_ && buf[0] == 0x1B) {
        answer_armed_ = false;
        push(next_answer_.data(), next_answer_.size());
        next_answer_.clear();
    }
    return n;
}

void MemoryLine::flush() {
    queue_.clear();
    pos_ = 0;
}

void MemoryLine::push(const uint8_t* bytes, size_t n) {
    queue_.insert(queue_.end(), bytes, bytes + n);
}

void MemoryLine::answerNextFrame(std::vector<uint8_t> bytes) {
    next_answer_ = std::move(bytes);
    answer_armed_ = true;
}

}  // namespace ecr
