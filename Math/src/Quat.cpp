/*
 * Implements quaternion arithmetic on components (x, y, z, w), where w is the scalar part:
 * conjugate, inverse, normalisation, construction from an angle and axis or from one direction to
 * another, product, and rotation of a vector. Values functions compute on plain QuatValue and
 * Vec3Value copies. The Quat members and free operators require non-empty operands, unpack them
 * with valueOf and pack the one result with make. fromTo builds on angleAxis and the vector
 * helpers, and the matrix code's placement calls unit.
 */
#include <Math/Quat.h>
#include <Math/Vec3.h>

#include "Require.h"
#include "Values.h"

#include <cmath>

namespace Math {
namespace Values {

QuatValue valueOf(const Quat& q) { return {q.x(), q.y(), q.z(), q.w()}; }

std::shared_ptr<Quat> make(const QuatValue& q) { return Quat::fromXYZW(q.x, q.y, q.z, q.w); }

QuatValue conj(const QuatValue& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Divides the conjugate by the squared norm, so the inverse of a unit quaternion is its conjugate;
// a zero quaternion gives 0/0, NaN in every component.
QuatValue inverse(const QuatValue& q) {
    double n = ((q.x * q.x + q.y * q.y) + q.z * q.z) + q.w * q.w;
    QuatValue c = conj(q);
    return {c.x / n, c.y / n, c.z / n, c.w / n};
}

std::optional<QuatValue> unit(const QuatValue& q) {
    double n = std::sqrt(((q.x * q.x + q.y * q.y) + q.z * q.z) + q.w * q.w);
    // Written as !(n > 0.0) so that a NaN norm also yields nullopt, as zero does.
    if (!(n > 0.0))
        return std::nullopt;
    double f = 1.0 / n;
    return QuatValue{q.x * f, q.y * f, q.z * f, q.w * f};
}

// The axis need not be unit: its components are divided by its length. Example: angle π with axis
// (0, 0, 2) gives h = π/2 and s = 1, so the result is (0, 0, 1, about 0).
QuatValue angleAxis(double angle, const Vec3Value& axis) {
    double l = length(axis);
    // An axis shorter than DoubleEpsilon gives the identity whatever the angle.
    if (l < DoubleEpsilon)
        return {0.0, 0.0, 0.0, 1.0};
    double f = 1.0 / l;
    double h = 0.5 * angle;
    double c = std::cos(h);
    double s = std::sin(h);
    return {(axis.x * s) * f, (axis.y * s) * f, (axis.z * s) * f, c};
}

QuatValue fromTo(const Vec3Value& from, const Vec3Value& to) {
    double la = length(from);
    double lb = length(to);
    Vec3Value c = cross(from, to);
    // A near-zero cross product means the vectors are parallel, opposite, or one is zero; only a
    // positive dot product is taken as parallel.
    if (length(c) < DoubleEpsilon) {
        if (dot(from, to) > 0.0)
            return {0.0, 0.0, 0.0, 1.0};
        // Opposite, zero or NaN: a half turn about an axis orthogonal to from.
        Vec3Value o = orthogonalUnit(from);
        // With w = 0 and a unit vector part this is a rotation by π, since cos(π/2) = 0 and
        // sin(π/2) = 1.
        return {o.x, o.y, o.z, 0.0};
    }
    // fmax turns a NaN cosine into -1.
    double k = dot(from, to) / (la * lb);
    // The clamp keeps rounding from pushing k past ±1 and out of acos's domain; the cross product
    // is the axis, and angleAxis divides it by its own length.
    return angleAxis(std::acos(std::fmin(1.0, std::fmax(-1.0, k))), c);
}

QuatValue product(const QuatValue& a, const QuatValue& b) {
    // Equals the Hamilton product b⊗a, for example w = bw·aw - b·a. That is why rotating by the
    // result applies a first.
    return {((a.x * b.w + a.w * b.x) + a.z * b.y) - a.y * b.z,
            ((a.y * b.w - a.z * b.x) + a.w * b.y) + a.x * b.z,
            ((a.z * b.w + a.y * b.x) - a.x * b.y) + a.w * b.z,
            ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z};
}

Vec3Value rotate(const QuatValue& q, const Vec3Value& v) {
    // t = q ⊗ (v, 0), then r = t ⊗ conj(q); nothing is normalised.
    double tx = (q.w * v.x + q.y * v.z) - q.z * v.y;
    // tx, ty and tz are the vector part of q ⊗ (v, 0), and tw is -(q's vector part · v). For a
    // non-unit q the result is also scaled by the squared norm.
    double ty = (q.w * v.y + q.z * v.x) - q.x * v.z;
    double tz = (q.w * v.z + q.x * v.y) - q.y * v.x;
    double tw = ((-q.x) * v.x - q.y * v.y) - q.z * v.z;
    return {((tx * q.w + (-q.x) * tw) + (-q.z) * ty) + q.y * tz,
            ((ty * q.w + (-q.y) * tw) + (-q.x) * tz) + q.z * tx,
            ((tz * q.w + (-q.z) * tw) + (-q.y) * tx) + q.x * ty};
}

} // namespace Values

using namespace Values;

std::shared_ptr<Quat> Quat::fromXYZW(double x, double y, double z, double w) {
    auto q = std::make_shared<Quat>();
    q->m_x = x;
    q->m_y = y;
    q->m_z = z;
    q->m_w = w;
    return q;
}

std::shared_ptr<Quat> Quat::angleAxis(double angle, std::shared_ptr<Vec3> axis) {
    return make(Values::angleAxis(angle, valueOf(require(axis, "Math::Quat::angleAxis"))));
}

std::shared_ptr<Quat> Quat::fromTo(std::shared_ptr<Vec3> from, std::shared_ptr<Vec3> to) {
    return make(Values::fromTo(valueOf(require(from, "Math::Quat::fromTo")), valueOf(require(to, "Math::Quat::fromTo"))));
}

// Both a zero norm and a NaN norm give nullopt from unit, hence the fallback.
std::shared_ptr<Quat> Quat::normal(std::shared_ptr<Quat> q) {
    std::optional<QuatValue> scaled = unit(valueOf(require(q, "Math::Quat::normal")));
    // A zero or NaN norm gives back the argument itself, not a copy.
    return scaled ? make(*scaled) : q;
}

std::shared_ptr<Quat> Quat::conj() const { return make(Values::conj(valueOf(*this))); }

// Unlike conj, this divides by the squared norm, so it differs from conj exactly when q is not
// unit.
std::shared_ptr<Quat> Quat::inverse() const { return make(Values::inverse(valueOf(*this))); }

std::shared_ptr<Vec3> Quat::rotate(std::shared_ptr<Vec3> v) const {
    return make(Values::rotate(valueOf(*this), valueOf(require(v, "Math::Quat::rotate"))));
}

} // namespace Math

using Math::Quat;
using Math::require;
namespace Values = Math::Values;

std::shared_ptr<Quat> operator*(const std::shared_ptr<Quat>& q, double s) {
    const Quat& a = require(q, "Math::Quat operator*");
    return Quat::fromXYZW(a.x() * s, a.y() * s, a.z() * s, a.w() * s);
}

// Same componentwise scaling as q * s, with the operands in the other order.
std::shared_ptr<Quat> operator*(double s, const std::shared_ptr<Quat>& q) {
    const Quat& a = require(q, "Math::Quat operator*");
    return Quat::fromXYZW(a.x() * s, a.y() * s, a.z() * s, a.w() * s);
}

// Applies a first, then b.
std::shared_ptr<Quat> operator*(const std::shared_ptr<Quat>& a, const std::shared_ptr<Quat>& b) {
    return Values::make(Values::product(Values::valueOf(require(a, "Math::Quat operator*")),
                                        Values::valueOf(require(b, "Math::Quat operator*"))));
}

// Each component is divided separately; s = 0 gives infinities, or NaN for a zero component.
std::shared_ptr<Quat> operator/(const std::shared_ptr<Quat>& q, double s) {
    const Quat& a = require(q, "Math::Quat operator/");
    return Quat::fromXYZW(a.x() / s, a.y() / s, a.z() / s, a.w() / s);
}

// a / b is product(a, inverse(b)): a is applied first, then the inverse of b.
std::shared_ptr<Quat> operator/(const std::shared_ptr<Quat>& a, const std::shared_ptr<Quat>& b) {
    return Values::make(Values::product(Values::valueOf(require(a, "Math::Quat operator/")),
                                        Values::inverse(Values::valueOf(require(b, "Math::Quat operator/")))));
}

std::shared_ptr<Quat> operator+(const std::shared_ptr<Quat>& a, const std::shared_ptr<Quat>& b) {
    const Quat& l = require(a, "Math::Quat operator+");
    const Quat& r = require(b, "Math::Quat operator+");
    // Componentwise and not renormalised, so the sum of two unit quaternions is generally not
    // unit.
    return Quat::fromXYZW(l.x() + r.x(), l.y() + r.y(), l.z() + r.z(), l.w() + r.w());
}

std::shared_ptr<Quat> operator-(const std::shared_ptr<Quat>& a, const std::shared_ptr<Quat>& b) {
    const Quat& l = require(a, "Math::Quat operator-");
    const Quat& r = require(b, "Math::Quat operator-");
    return Quat::fromXYZW(l.x() - r.x(), l.y() - r.y(), l.z() - r.z(), l.w() - r.w());
}

// All four components, the scalar part too: not the conjugate.
std::shared_ptr<Quat> operator-(const std::shared_ptr<Quat>& q) {
    const Quat& a = require(q, "Math::Quat operator-");
    return Quat::fromXYZW(-a.x(), -a.y(), -a.z(), -a.w());
}
