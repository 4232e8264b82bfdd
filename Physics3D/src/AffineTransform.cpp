// Rigid placements composed and inverted through 4x4 matrices. The Math
// operations run on plain values here (same bits as the model operations),
// so a product allocates only its two result objects.
#include "AffineTransform.h"

#include <Math/Quat.h>
#include <Math/Vec3.h>

// Math's private headers, through tamble_Math_private.
#include "Require.h"
#include "Values.h"

#include <utility>

namespace Values = Math::Values;

namespace {

Values::Matrix4x4Value placementOf(const Math::Vec3& position, const Math::Quat& rotation) {
    return Values::placement(Values::valueOf(position), Values::valueOf(rotation));
}

// Translation and rotation of a placement matrix as a new transform.
AffineTransform split(const Values::Matrix4x4Value& m) {
    return AffineTransform(Math::Vec3::fromXYZ(m.e[3][0], m.e[3][1], m.e[3][2]),
                           Values::make(Values::rotationOf(m)));
}

} // namespace

AffineTransform::AffineTransform()
    : m_position(Math::Vec3::fromXYZ(0.0, 0.0, 0.0)), m_rotation(Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0)) {}

AffineTransform::AffineTransform(std::shared_ptr<Math::Vec3> position, std::shared_ptr<Math::Quat> rotation)
    : m_position(position ? std::move(position) : Math::Vec3::fromXYZ(0.0, 0.0, 0.0)),
      m_rotation(rotation ? std::move(rotation) : Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0)) {}

AffineTransform AffineTransform::invert() const { return inverse(m_position, m_rotation); }

AffineTransform AffineTransform::inverse(const std::shared_ptr<Math::Vec3>& position,
                                         const std::shared_ptr<Math::Quat>& rotation) {
    const Math::Vec3& p = Math::require(position, "AffineTransform::inverse");
    const Math::Quat& q = Math::require(rotation, "AffineTransform::inverse");
    return split(Values::rigidInverse(placementOf(p, q)));
}

// Row vectors: v·(Mb·Ma) applies b first, then a.
AffineTransform operator*(const AffineTransform& a, const AffineTransform& b) {
    Values::Matrix4x4Value ma = placementOf(*a.getPosition(), *a.getRotation());
    Values::Matrix4x4Value mb = placementOf(*b.getPosition(), *b.getRotation());
    return split(Values::product(mb, ma));
}
