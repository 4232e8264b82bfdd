#pragma once

// Checks of the operands of the native Math operations: a direct C++ caller
// that passes an empty pointer or a short row gets an exception naming the
// operation, never a null dereference or a read past the end.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace Math {

template <class T>
const T& require(const std::shared_ptr<T>& operand, const char* operation) {
    if (!operand)
        throw std::invalid_argument(std::string(operation) + ": empty operand");
    return *operand;
}

// The matrix constructors read n values of every row or column they are given.
template <class... Vectors>
void requireValues(std::size_t n, const char* operation, const Vectors&... vectors) {
    if (((vectors.size() < n) || ...))
        throw std::invalid_argument(std::string(operation) + ": a vector holds fewer than " + std::to_string(n) +
                                    " values");
}

} // namespace Math
