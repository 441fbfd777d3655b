// The program's own operator new and delete, counting the bytes live and their peak while
// counting is on: for the whole program (gCounting) or for one thread (tCounting). Include it
// in one file of a benchmark program only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
thread_local bool tCounting = false;
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// Every block carries its size and whether it was counted, so a block freed on another thread
// or after counting stopped is still taken off.
struct alignas(std::max_align_t) Head {
    std::size_t size;
    bool counted;
};

void* allocate(std::size_t n) {
    auto* h = static_cast<Head*>(std::malloc(sizeof(Head) + n));
    if (!h) throw std::bad_alloc();
    h->size = n;
    h->counted = tCounting || gCounting.load(std::memory_order_relaxed);
    if (h->counted) {
        const long long live = gLive += static_cast<long long>(n);
        long long peak = gPeak.load();
        while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
        }
    }
    return h + 1;
}

void release(void* p) noexcept {
    if (!p) return;
    Head* h = static_cast<Head*>(p) - 1;
    if (h->counted) gLive -= static_cast<long long>(h->size);
    std::free(h);
}

}  // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
