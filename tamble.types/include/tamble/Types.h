#pragma once

#include <cstdint>

namespace Tamble {

// Position of a token or a diagnostic, and the number of a diagnostic.
using line_t = uint64_t;
using col_t = uint64_t;
using error_code_t = uint64_t;

} // namespace Tamble
