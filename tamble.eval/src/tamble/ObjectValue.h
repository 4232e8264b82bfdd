#pragma once

#include <tamble/Any.h>
#include <tamble/Object.h>

namespace Tamble::Core {

// Throws "Any does not represent an Object".
[[noreturn]] void throwNotAnObject();

// The value's object, for a receiver or a step along a path. Throws
// "Any does not represent an Object" for any other kind, and also for an
// Object value whose pointer was moved away, so that no caller calls through
// an empty pointer. Inline: every member access and path step takes one.
inline ObjectPtr objectOf(const Any& value) {
    ObjectPtr object = value.asObject();
    if (!object)
        throwNotAnObject();
    return object;
}

} // namespace Tamble::Core
