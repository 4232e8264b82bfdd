#include "StackLimit.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace Tamble::Core {

namespace {

// Room kept free below the deepest check; a quarter of a smaller stack.
constexpr size_t kReserve = 128 * 1024;
// Assumed free below the first check when the thread's bounds are unknown.
constexpr size_t kAssumedFree = 256 * 1024;

uintptr_t computeStackLimit(uintptr_t position) {
    pthread_attr_t attributes;
    void* low = nullptr;
    size_t size = 0;
    bool known = false;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        known = pthread_attr_getstack(&attributes, &low, &size) == 0 && size > 0;
        pthread_attr_destroy(&attributes);
    }
    if (!known)
        return position > kAssumedFree ? position - kAssumedFree : 0;
    return reinterpret_cast<uintptr_t>(low) + std::min(kReserve, size / 4);
}

} // namespace

uintptr_t stackLimit() {
    // Reading the bounds may parse /proc on the main thread: once per thread.
    thread_local const uintptr_t limit = computeStackLimit(stackPosition());
    return limit;
}

} // namespace Tamble::Core
