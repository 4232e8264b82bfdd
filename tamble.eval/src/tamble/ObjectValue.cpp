/*
 * Defines the exception objectOf throws for a value holding no object.
 */
#include "ObjectValue.h"

#include <stdexcept>

namespace Tamble::Core {

void throwNotAnObject() { throw std::runtime_error("Any does not represent an Object"); }

} // namespace Tamble::Core
