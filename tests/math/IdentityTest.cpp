// Identities checked over many random inputs.
#include "MathFixtures.h"

#include <random>

using namespace MathTest;
using Math::Matrix4x4;
using Math::Quat;

namespace {

const int Rounds = 2000;

struct Random {
    // Fixed seed, with each component uniform in [-10, 10).
    std::mt19937_64 engine{20240611};
    std::uniform_real_distribution<double> component{-10.0, 10.0};

    double next() { return component(engine); }
    Vec3Ptr vector() { return vec(next(), next(), next()); }
    // Any non-zero quaternion, not only unit ones.
    QuatPtr quaternion() { return quat(next(), next(), next(), next()); }
    QuatPtr rotation() { return Quat::normal(quaternion()); }
};

std::vector<double> identity4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

} // namespace

TEST(Identities, RotatingByQThenByItsInverseGivesTheVectorBack) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        // Odd rounds use a quaternion of arbitrary norm and even rounds a unit one, so inverse
        // must undo rotate in both cases.
        QuatPtr q = i % 2 ? random.quaternion() : random.rotation();
        Vec3Ptr v = random.vector();
        ASSERT_TRUE(near(components(q->inverse()->rotate(q->rotate(v))), components(v), 1e-11)) << "round " << i;
    }
}

TEST(Identities, ProductOfRotationsRotatesByTheLeftOneFirst) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        QuatPtr a = random.rotation(), b = random.rotation();
        Vec3Ptr v = random.vector();
        // Rotating by a·b must equal rotating by a first, then by b.
        ASSERT_TRUE(near(components((a * b)->rotate(v)), components(b->rotate(a->rotate(v))), 1e-11)) << "round " << i;
    }
}

TEST(Identities, FromToTurnsTheFirstDirectionIntoTheSecond) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        Vec3Ptr from = random.vector(), to = random.vector();
        QuatPtr q = Quat::fromTo(from, to);
        ASSERT_TRUE(near(components(q->rotate(from->normal())), components(to->normal()), 1e-11)) << "round " << i;
        // Opposite directions take the half turn.
        ASSERT_TRUE(near(components(Quat::fromTo(from, -from)->rotate(from)), components(-from), 1e-11)) << "round " << i;
    }
}

TEST(Identities, OrthogonalUnitVectorIsUnitAndOrthogonal) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        Vec3Ptr v = random.vector();
        Vec3Ptr o = v->getOrthogonalUnitVector();
        ASSERT_NEAR(o->length(), 1.0, 1e-15) << "round " << i;
        // The orthogonality tolerance scales with |v|, since the dot product grows with it.
        ASSERT_NEAR(o->dot(v), 0.0, 1e-13 * v->length()) << "round " << i;
    }
}

TEST(Identities, PlacementSplitsBackIntoTranslationAndRotation) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        Vec3Ptr t = random.vector();
        QuatPtr q = random.quaternion();
        Matrix4x4Ptr m = Matrix4x4::fromVec3Quat(t, q);
        // getTranslate must return the translation unchanged, bit for bit.
        ASSERT_TRUE(exactly(components(m->getTranslate()), components(t))) << "round " << i;
        // Up to the sign of q: getRotate keeps w non-negative.
        std::vector<double> expected = components(Quat::normal(q->w() < 0 ? -q : q));
        ASSERT_TRUE(near(components(m->getRotate()), expected, 1e-12)) << "round " << i;
        // The placement moves a point as the rotation and the translation do.
        Vec3Ptr v = random.vector();
        ASSERT_TRUE(near(components(m->preMult(v)), components(Quat::normal(q)->rotate(v) + t), 1e-11)) << "round " << i;
        // transform3x3inv must undo transform3x3 within tolerance for the rotation block of a
        // placement.
        ASSERT_TRUE(near(components(m->transform3x3inv(m->transform3x3(v))), components(v), 1e-11)) << "round " << i;
    }
}

TEST(Identities, InverseOfARigidPlacementTimesItselfIsTheIdentity) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        Matrix4x4Ptr m = Matrix4x4::fromVec3Quat(random.vector(), random.quaternion());
        // For a rigid placement the inverse must undo m from either side within 1e-11 per entry.
        // Its translation must also equal getInvTranslate exactly.
        Matrix4x4Ptr inverse = m->inverse();
        ASSERT_TRUE(near(components(inverse * m), identity4(), 1e-11)) << "round " << i;
        ASSERT_TRUE(near(components(m * inverse), identity4(), 1e-11)) << "round " << i;
        ASSERT_TRUE(exactly(components(inverse->getTranslate()), components(m->getInvTranslate()))) << "round " << i;
    }
}

TEST(Identities, ProductOfPlacementsComposesTheirRotations) {
    Random random;
    for (int i = 0; i < Rounds; ++i) {
        QuatPtr a = random.rotation(), b = random.rotation();
        Matrix4x4Ptr ma = Matrix4x4::fromVec3Quat(random.vector(), a);
        Matrix4x4Ptr mb = Matrix4x4::fromVec3Quat(random.vector(), b);
        QuatPtr ab = a * b;
        // getRotate keeps w non-negative, so the expected product is negated when its w is
        // negative.
        std::vector<double> expected = components(ab->w() < 0 ? -ab : ab);
        ASSERT_TRUE(near(components((ma * mb)->getRotate()), expected, 1e-11)) << "round " << i;
        Vec3Ptr v = random.vector();
        // Through preMult, ma·mb moves a point by ma first and then by mb.
        ASSERT_TRUE(near(components((ma * mb)->preMult(v)), components(mb->preMult(ma->preMult(v))), 1e-11))
            << "round " << i;
    }
}
