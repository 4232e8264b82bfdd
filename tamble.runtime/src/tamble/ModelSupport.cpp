/*
 * Converts an Array value to doubles in order through asReal. Int elements widen, and any other
 * element or a non-Array value throws.
 */
#include <tamble/ModelSupport.h>

namespace Tamble::Core {

std::vector<double> realArray(const Any& value) {
    const std::vector<Any>& elements = value.asArray();
    std::vector<double> result;
    result.reserve(elements.size());
    for (const Any& element : elements)
        result.push_back(element.asReal());
    return result;
}

} // namespace Tamble::Core
