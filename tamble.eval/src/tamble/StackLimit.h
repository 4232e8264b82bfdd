#pragma once

#include <cstdint>

namespace Tamble::Core {

// The lowest stack address that a recursive walk may reach on the calling
// thread: the low end of the thread's stack plus a reserve for what runs
// below the deepest check (native calls, reports, throwing). Computed once
// per thread. Stacks grow downwards on every platform we build for.
uintptr_t stackLimit();

// Where the calling function's frame is, to compare with stackLimit();
// always inlined, so that it is the caller's frame.
__attribute__((always_inline)) inline uintptr_t stackPosition() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

} // namespace Tamble::Core
