#include "ObjectValue.h"

#include <stdexcept>

namespace Tamble::Core {

ObjectPtr objectOf(const Any& value) {
    ObjectPtr object = value.asObject();
    if (!object)
        throw std::runtime_error("Any does not represent an Object");
    return object;
}

} // namespace Tamble::Core
