#pragma once

#include "PlacementValue.h"

#include <Math/MathForward.h>

#include <memory>

// A rigid placement of the snap assembly: p -> R p + position, R being the
// rotation of the (unit) quaternion. Both members are never empty; copies
// share the two Math objects, and no operation changes them in place.
class AffineTransform {
public:
    // The identity.
    AffineTransform();
    // An empty position stands for (0, 0, 0), an empty rotation for the
    // identity; a given object is shared, not copied.
    AffineTransform(std::shared_ptr<Math::Vec3> position, std::shared_ptr<Math::Quat> rotation);
    // New objects holding the value.
    explicit AffineTransform(const PlacementValue& value);
    AffineTransform(const AffineTransform&) = default;
    AffineTransform(AffineTransform&&) = default;
    AffineTransform& operator=(const AffineTransform&) = default;
    AffineTransform& operator=(AffineTransform&&) = default;

    std::shared_ptr<Math::Vec3> getPosition() const { return m_position; }
    std::shared_ptr<Math::Quat> getRotation() const { return m_rotation; }

    PlacementValue value() const;

    AffineTransform invert() const;
    // The inverse of the placement given by two non-empty objects.
    static AffineTransform inverse(const std::shared_ptr<Math::Vec3>& position,
                                   const std::shared_ptr<Math::Quat>& rotation);

private:
    std::shared_ptr<Math::Vec3> m_position;
    std::shared_ptr<Math::Quat> m_rotation;
};

// The composed placement: (a * b)(p) = a(b(p)), b applied first.
AffineTransform operator*(const AffineTransform& a, const AffineTransform& b);
