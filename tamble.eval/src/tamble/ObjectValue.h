#pragma once

#include <tamble/Any.h>
#include <tamble/Object.h>

namespace Tamble::Core {

// The value's object, for a receiver or a step along a path. Throws
// "Any does not represent an Object" for any other kind, and also for an
// Object value whose pointer was moved away, so that no caller calls through
// an empty pointer.
ObjectPtr objectOf(const Any& value);

} // namespace Tamble::Core
