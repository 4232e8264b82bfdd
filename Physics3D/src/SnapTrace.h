#pragma once

// The snap solver's trace lines. Their arguments (names copied out of the
// model) cost more than the solver's own arithmetic, so they are built only
// when the default logger takes trace lines.

#include <spdlog/spdlog.h>

inline bool snapTraceEnabled() { return spdlog::default_logger_raw()->should_log(spdlog::level::trace); }

// A trace line whose arguments are evaluated only when it is printed.
#define SNAP_TRACE_IF_ENABLED(...)                                                                               \
    do {                                                                                                         \
        if (snapTraceEnabled())                                                                                  \
            SPDLOG_TRACE(__VA_ARGS__);                                                                           \
    } while (false)

// The same, naming the function "snap" from the helpers of its passes too.
#define SNAP_TRACE(...)                                                                                          \
    do {                                                                                                         \
        if (snapTraceEnabled())                                                                                  \
            spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, "snap"},                    \
                                              spdlog::level::trace, __VA_ARGS__);                                \
    } while (false)
