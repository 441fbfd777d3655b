// A stop asked of long file work (a read or a write of a goods file on the window's runner).
// The work looks at it every kStopEvery records, so that looking costs nothing measurable, and
// ends with FileStopped: what it built is dropped, nothing is written or replaced.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace goods::files {

// True once a stop was asked; empty: the work is never stopped.
using FileStop = std::function<bool()>;

// The work ended at a stop point.
struct FileStopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

inline constexpr std::size_t kStopEvery = 1024;

// Counts records; every kStopEvery-th call asks the stop and throws FileStopped when it was.
class StopPoint {
  public:
    explicit StopPoint(const FileStop& stop) : stop_(stop ? &stop : nullptr) {}
    void operator()() {
        if (stop_ && ++n_ % kStopEvery == 0 && (*stop_)()) throw FileStopped();
    }
    // Asks at once, e.g. before bytes that were built go to their file.
    void now() const {
        if (stop_ && (*stop_)()) throw FileStopped();
    }

  private:
    const FileStop* stop_;
    std::size_t n_ = 0;
};

}  // namespace goods::files
