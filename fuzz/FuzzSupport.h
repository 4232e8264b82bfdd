#pragma once

// Shared by the harnesses: how deep expressions go, and the cutting of the
// owner cycles of evaluated trees (the tests' own), so that LeakSanitizer
// reports only real leaks.

#include "support/BreakTrees.h"

#include <cstddef>

namespace TambleFuzz {

// Deepest expression a decoder builds: past where the evaluator refuses an
// expression for the room left on the stack, even on a sanitizer build.
inline size_t maxExpressionDepth() { return 20000; }

using TambleTest::breakTrees;

} // namespace TambleFuzz
