/*
 * Shared helpers for the math tests: short constructors around the library factories, flattening
 * of vectors, quaternions and matrices into component lists, and gtest predicates that compare
 * those lists bit for bit or within a relative tolerance. A failure prints every component with 17
 * significant digits, so values that differ only in the last bit still print differently.
 * Rejection and expectRejected run a list of direct calls that must each throw
 * std::invalid_argument with a given message.
 */
#pragma once

#include <Math/Matrix3x3.h>
#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Utils.h>
#include <Math/Vec3.h>

#include <tamble/Any.h>

#include "support/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace MathTest {

using Tamble::Core::Any;
using TambleTest::messageOf;
using Vec3Ptr = std::shared_ptr<Math::Vec3>;
using QuatPtr = std::shared_ptr<Math::Quat>;
using Matrix3x3Ptr = std::shared_ptr<Math::Matrix3x3>;
using Matrix4x4Ptr = std::shared_ptr<Math::Matrix4x4>;

// NaN and Inf feed degenerate inputs and expected results; sameDouble below makes an expected NaN
// match a produced NaN.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
const double Pi = 3.141592653589793;

// vec and quat return the shared pointers the factories give, so tests pass them straight to the
// pointer operators and methods.
inline Vec3Ptr vec(double x, double y, double z) { return Math::Vec3::fromXYZ(x, y, z); }
inline QuatPtr quat(double x, double y, double z, double w) { return Math::Quat::fromXYZW(x, y, z, w); }
// obj wraps an object pointer as an Any for calls made through the registered scripting entries.
inline Any obj(Tamble::Core::ObjectPtr object) { return Any::fromObject(std::move(object)); }

// Vectors flatten as x, y, z and quaternions as x, y, z, w, with w last.
inline std::vector<double> components(const Math::Vec3& v) { return {v.x(), v.y(), v.z()}; }
inline std::vector<double> components(const Math::Quat& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Matrices flatten row-major, e00 first and e22 or e33 last.
inline std::vector<double> components(const Math::Matrix3x3& m) {
    return {m.e00(), m.e01(), m.e02(), m.e10(), m.e11(), m.e12(), m.e20(), m.e21(), m.e22()};
}
inline std::vector<double> components(const Math::Matrix4x4& m) {
    return {m.e00(), m.e01(), m.e02(), m.e03(), m.e10(), m.e11(), m.e12(), m.e13(),
            m.e20(), m.e21(), m.e22(), m.e23(), m.e30(), m.e31(), m.e32(), m.e33()};
}
template <class T>
std::vector<double> components(const std::shared_ptr<T>& p) {
    // An empty pointer flattens to an empty list, so any non-empty expectation fails on size
    // instead of dereferencing null.
    return p ? components(*p) : std::vector<double>{};
}

// The same double to the bit: the sign of a zero counts and NaN equals NaN.
inline bool sameDouble(double a, double b) {
    // NaN is handled first because NaN == NaN is false.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // a == b alone treats 0.0 and -0.0 as equal; the signbit test keeps them apart, so an expected
    // -0.0 fails against a produced 0.
    return a == b && std::signbit(a) == std::signbit(b);
}

inline std::string show(const std::vector<double>& values) {
    std::string out = "(";
    char buffer[32];
    for (size_t i = 0; i < values.size(); ++i) {
        // %.17g shows enough digits to tell neighbouring doubles apart, e.g. 0.9999999999999996
        // instead of 1.
        std::snprintf(buffer, sizeof buffer, "%.17g", values[i]);
        out += (i ? ", " : "") + std::string(buffer);
    }
    return out + ")";
}

inline ::testing::AssertionResult exactly(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A size mismatch fails at once, and the loop stops at the first component that differs.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = sameDouble(actual[i], expected[i]);
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
}

// Equal within tol relative to the expected magnitude (at least 1).
inline ::testing::AssertionResult near(const std::vector<double>& actual, const std::vector<double>& expected,
                                       double tol = 1e-12) {
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = std::fabs(actual[i] - expected[i]) <= tol * std::fmax(1.0, std::fabs(expected[i]));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(actual) << ", expected about " << show(expected);
}

// A direct call with an empty operand and the message it must be rejected with.
struct Rejection {
    // call must throw std::invalid_argument; message is the exact text expected.
    std::function<void()> call;
    const char* message;
};

// EXPECT rather than ASSERT, so one failing case does not hide the rest.
inline void expectRejected(const std::vector<Rejection>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(messageOf<std::invalid_argument>(c.call), c.message);
}

} // namespace MathTest
