#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace TambleTest {

// The message of the exception of type E that f throws; "<no exception>"
// when it returns, or a marker when it throws something else.
template <class E = std::runtime_error>
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("<other exception: ") + e.what() + ">";
    }
    return "<no exception>";
}

} // namespace TambleTest
