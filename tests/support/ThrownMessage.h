#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace TambleTest {

// The message of the std::runtime_error that f throws, or "<no exception>".
inline std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no exception>";
}

} // namespace TambleTest
