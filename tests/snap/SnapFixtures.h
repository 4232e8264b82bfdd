#pragma once

// Helpers shared by the snap tests: placements built from numbers, points
// carried by a placement, and random placements for the identities.

#include "math/MathFixtures.h"

#include "Snap.h"

#include <Physics3D/Transform.h>

#include <memory>
#include <random>
#include <vector>

namespace SnapTest {

using namespace MathTest;

inline AffineTransform placement(Vec3Ptr position, QuatPtr rotation) {
    return AffineTransform(std::move(position), std::move(rotation));
}

// Where a placement carries a point: the rotated point plus the translation.
inline Vec3Ptr carry(const AffineTransform& t, const Vec3Ptr& p) {
    return Math::Matrix4x4::fromVec3Quat(t.getPosition(), t.getRotation())->preMult(p);
}

// Two placements that carry every point alike (the quaternions may differ in
// sign): compared on the origin and the three unit points.
inline ::testing::AssertionResult samePlacement(const AffineTransform& a, const AffineTransform& b,
                                                double tol = 1e-11) {
    for (const Vec3Ptr& p : {vec(0, 0, 0), vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, 1)}) {
        auto result = near(components(carry(a, p)), components(carry(b, p)), tol);
        if (!result)
            return result << " for the point " << show(components(p));
    }
    return ::testing::AssertionSuccess();
}

// A new model Transform; either component may be left empty.
inline std::shared_ptr<Physics3D::Transform> transform(Vec3Ptr position, QuatPtr rotation) {
    auto t = std::make_shared<Physics3D::Transform>();
    if (position)
        t->setDynamic("position", obj(position));
    if (rotation)
        t->setDynamic("rotation", obj(rotation));
    return t;
}

struct RandomPlacements {
    std::mt19937_64 engine{20240612};
    std::uniform_real_distribution<double> component{-10.0, 10.0};

    double next() { return component(engine); }
    Vec3Ptr vector() { return vec(next(), next(), next()); }
    QuatPtr rotation() { return Math::Quat::normal(quat(next(), next(), next(), next())); }
    AffineTransform placement() { return AffineTransform(vector(), rotation()); }
};

} // namespace SnapTest
