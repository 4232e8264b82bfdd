// Rigid placements: the shared Math objects around a PlacementValue, whose
// arithmetic they use, so a product allocates only its two result objects.
#include "AffineTransform.h"

#include <Math/Quat.h>
#include <Math/Vec3.h>

// Math's private headers, through tamble_Math_private.
#include "Require.h"
#include "Values.h"

#include <utility>

namespace Values = Math::Values;

AffineTransform::AffineTransform()
    : m_position(Math::Vec3::fromXYZ(0.0, 0.0, 0.0)), m_rotation(Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0)) {}

AffineTransform::AffineTransform(std::shared_ptr<Math::Vec3> position, std::shared_ptr<Math::Quat> rotation)
    : m_position(position ? std::move(position) : Math::Vec3::fromXYZ(0.0, 0.0, 0.0)),
      m_rotation(rotation ? std::move(rotation) : Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0)) {}

AffineTransform::AffineTransform(const PlacementValue& value)
    : m_position(Values::make(value.position)), m_rotation(Values::make(value.rotation)) {}

PlacementValue AffineTransform::value() const { return {Values::valueOf(*m_position), Values::valueOf(*m_rotation)}; }

AffineTransform AffineTransform::invert() const { return AffineTransform(::invert(value())); }

AffineTransform AffineTransform::inverse(const std::shared_ptr<Math::Vec3>& position,
                                         const std::shared_ptr<Math::Quat>& rotation) {
    const Math::Vec3& p = Math::require(position, "AffineTransform::inverse");
    const Math::Quat& q = Math::require(rotation, "AffineTransform::inverse");
    return AffineTransform(::invert({Values::valueOf(p), Values::valueOf(q)}));
}

AffineTransform operator*(const AffineTransform& a, const AffineTransform& b) {
    return AffineTransform(compose(a.value(), b.value()));
}
