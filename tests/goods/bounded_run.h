// Runs a piece of a test in a child process under an address-space and a CPU-time limit, so a
// reader that balloons or stalls fails the test instead of taking the machine. The child's exit
// status is returned (128 + the signal when one ended it). Under a sanitizer whose reserved
// shadow memory no address-space limit holds, only the time is bounded.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "sanitizers.h"

namespace testing_support {

inline constexpr bool kMemoryBounded = !kShadowMemory;

inline int RunBounded(const std::function<int()>& body, rlim_t memory_bytes, rlim_t cpu_seconds) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (kMemoryBounded) {
            const struct rlimit as = {memory_bytes, memory_bytes};
            ::setrlimit(RLIMIT_AS, &as);
        }
        const struct rlimit cpu = {cpu_seconds, cpu_seconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
            rc = 98;  // std::bad_alloc at the limit
        }
        std::fflush(nullptr);
        ::_exit(rc);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support
