/*
 * Implements 3-vector arithmetic: length, normalisation, dot and cross products, a unit vector
 * orthogonal to a given one, sums, differences and scaling. The Values functions work on plain
 * Vec3Value copies and are shared with the quaternion and matrix code. Vec3 members and the free
 * operators unpack with valueOf, call one of these functions and pack the result with make.
 * Operands behind empty pointers throw from require before any component is read.
 */
#include <Math/Vec3.h>

#include "Require.h"
#include "Values.h"

#include <cmath>

namespace Math {
namespace Values {

Vec3Value valueOf(const Vec3& v) { return {v.x(), v.y(), v.z()}; }

std::shared_ptr<Vec3> make(const Vec3Value& v) { return Vec3::fromXYZ(v.x, v.y, v.z); }

// Adds x² + y² first, then z²; components whose squares overflow give an infinite length.
double length(const Vec3Value& v) { return std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z); }

Vec3Value normal(const Vec3Value& v) {
    double l = length(v);
    // Only an exactly zero length keeps the components; NaN and infinity scale.
    if (l == 0.0)
        return v;
    double f = 1.0 / l;
    return {v.x * f, v.y * f, v.z * f};
}

double dot(const Vec3Value& a, const Vec3Value& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

Vec3Value cross(const Vec3Value& a, const Vec3Value& b) {
    // Right-handed: cross((1, 0, 0), (0, 1, 0)) = (0, 0, 1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3Value orthogonalUnit(const Vec3Value& v) {
    double ax = std::fabs(v.x);
    double ay = std::fabs(v.y);
    double az = std::fabs(v.z);
    // The axis of the smallest component; ties go to Z before Y before X,
    // and a NaN comparison counts as false.
    Vec3Value axis{0.0, 0.0, 1.0};
    // Example: for v = (3, 1, 2), ay > ax fails and az > ay holds, so the axis is Y; cross(v, Y) =
    // (-2, 0, 3), which is then divided by √13.
    if (ay > ax) {
        if (az > ax)
            axis = {1.0, 0.0, 0.0};
    } else if (az > ay) {
        axis = {0.0, 1.0, 0.0};
    }
    // Crossing with the axis of v's smallest component keeps the product away from zero for any
    // nonzero v. A zero v gives a zero cross product, which normal returns unchanged.
    return normal(cross(v, axis));
}

Vec3Value sum(const Vec3Value& a, const Vec3Value& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vec3Value difference(const Vec3Value& a, const Vec3Value& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3Value scaled(const Vec3Value& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

} // namespace Values

using namespace Values;

std::shared_ptr<Vec3> Vec3::fromXYZ(double x, double y, double z) {
    auto v = std::make_shared<Vec3>();
    v->m_x = x;
    v->m_y = y;
    v->m_z = z;
    return v;
}

// Each call allocates a new vector, so changing one result never affects another.
std::shared_ptr<Vec3> Vec3::X_AXIS() { return fromXYZ(1.0, 0.0, 0.0); }
std::shared_ptr<Vec3> Vec3::Y_AXIS() { return fromXYZ(0.0, 1.0, 0.0); }
std::shared_ptr<Vec3> Vec3::Z_AXIS() { return fromXYZ(0.0, 0.0, 1.0); }

double Vec3::length() const { return Values::length(valueOf(*this)); }

// A zero vector comes back as a new zero vector, not a unit one.
std::shared_ptr<Vec3> Vec3::normal() const { return make(Values::normal(valueOf(*this))); }

double Vec3::dot(std::shared_ptr<Vec3> b) const {
    return Values::dot(valueOf(*this), valueOf(require(b, "Math::Vec3::dot")));
}

std::shared_ptr<Vec3> Vec3::cross(std::shared_ptr<Vec3> b) const {
    return make(Values::cross(valueOf(*this), valueOf(require(b, "Math::Vec3::cross"))));
}

std::shared_ptr<Vec3> Vec3::getOrthogonalUnitVector() const { return make(orthogonalUnit(valueOf(*this))); }

} // namespace Math

using Math::require;
using Math::Vec3;
namespace Values = Math::Values;

std::shared_ptr<Vec3> operator+(const std::shared_ptr<Vec3>& a, const std::shared_ptr<Vec3>& b) {
    return Values::make(Values::sum(Values::valueOf(require(a, "Math::Vec3 operator+")),
                                    Values::valueOf(require(b, "Math::Vec3 operator+"))));
}

std::shared_ptr<Vec3> operator-(const std::shared_ptr<Vec3>& a, const std::shared_ptr<Vec3>& b) {
    return Values::make(Values::difference(Values::valueOf(require(a, "Math::Vec3 operator-")),
                                           Values::valueOf(require(b, "Math::Vec3 operator-"))));
}

std::shared_ptr<Vec3> operator*(double s, const std::shared_ptr<Vec3>& a) {
    return Values::make(Values::scaled(Values::valueOf(require(a, "Math::Vec3 operator*")), s));
}

std::shared_ptr<Vec3> operator*(const std::shared_ptr<Vec3>& a, double s) {
    return Values::make(Values::scaled(Values::valueOf(require(a, "Math::Vec3 operator*")), s));
}

// The scalar product, not a componentwise one.
double operator*(const std::shared_ptr<Vec3>& a, const std::shared_ptr<Vec3>& b) {
    return Values::dot(Values::valueOf(require(a, "Math::Vec3 operator*")),
                       Values::valueOf(require(b, "Math::Vec3 operator*")));
}

// Divides each component by s instead of multiplying by 1/s as scaled does, so the result can
// differ in the last bit from a * (1 / s).
std::shared_ptr<Vec3> operator/(const std::shared_ptr<Vec3>& a, double s) {
    const Vec3& v = require(a, "Math::Vec3 operator/");
    return Vec3::fromXYZ(v.x() / s, v.y() / s, v.z() / s);
}

std::shared_ptr<Vec3> operator-(const std::shared_ptr<Vec3>& a) {
    const Vec3& v = require(a, "Math::Vec3 operator-");
    // Negates each component; zeros become negative zeros.
    return Vec3::fromXYZ(-v.x(), -v.y(), -v.z());
}
