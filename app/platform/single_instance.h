// One copy of the program (of either build) at a time: a lock file named after the mutex of the
// original, in the user's runtime folder. A copy that crashed leaves a stale lock, which the
// next start takes over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

inline constexpr const char* kInstanceName = "8D4F1C76-10D8-4066-82AE-B160E4A77380";

class SingleInstance {
  public:
    // folder: where the lock lives; empty for the runtime folder (or the temporary one).
    explicit SingleInstance(const QString& folder = {});
    // True when another copy holds the lock; otherwise this object holds it until destroyed.
    bool AlreadyRunning();

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
