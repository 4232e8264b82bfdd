// Rigid placements: construction, product order and inverse.
#include "SnapFixtures.h"

using namespace SnapTest;

namespace {

// The number of random cases each property test draws.
const int Rounds = 1000;

} // namespace

// Both the default and the null-component constructions read back as the identity: zero position
// and the quaternion (0, 0, 0, 1), w last.
TEST(AffineTransform, DefaultIsTheIdentityAndEmptyComponentsStandForIt) {
    AffineTransform identity;
    EXPECT_TRUE(exactly(components(identity.getPosition()), {0, 0, 0}));
    EXPECT_TRUE(exactly(components(identity.getRotation()), {0, 0, 0, 1}));

    AffineTransform empty(nullptr, nullptr);
    EXPECT_TRUE(exactly(components(empty.getPosition()), {0, 0, 0}));
    EXPECT_TRUE(exactly(components(empty.getRotation()), {0, 0, 0, 1}));
}

// The getters return the very objects passed in, and a copy keeps pointing to the same ones.
TEST(AffineTransform, SharesTheObjectsItIsGivenAndCopiesShareThem) {
    Vec3Ptr position = vec(1, 2, 3);
    QuatPtr rotation = quat(0, 0, 0, 1);
    AffineTransform t(position, rotation);
    AffineTransform copy = t;
    EXPECT_EQ(t.getPosition(), position);
    EXPECT_EQ(t.getRotation(), rotation);
    EXPECT_EQ(copy.getPosition(), position);
    EXPECT_EQ(copy.getRotation(), rotation);
}

TEST(AffineTransform, ProductCarriesAPointByTheRightOperandFirst) {
    AffineTransform a(vec(1, 0, 0), quat(0, 0, 0, 1));
    AffineTransform b(vec(0, 2, 0), Math::Quat::angleAxis(Pi / 2, vec(0, 0, 1)));
    // For a * b, b acts first: the origin goes to (0, 2, 0) under b, then a adds (1, 0, 0) to give
    // (1, 2, 0). For b * a, a gives (1, 0, 0), b's quarter turn about z maps it to (0, 1, 0), and
    // adding (0, 2, 0) gives (0, 3, 0).
    EXPECT_TRUE(near(components(carry(a * b, vec(0, 0, 0))), {1, 2, 0}));
    EXPECT_TRUE(near(components(carry(b * a, vec(0, 0, 0))), {0, 3, 0}));
}

TEST(AffineTransform, ProductWithTheIdentityKeepsThePlacement) {
    AffineTransform t(vec(1, 2, 3), Math::Quat::angleAxis(4.0, vec(0, 0, 1)));
    // The rotation comes back normalised with w >= 0: the same rotation.
    EXPECT_TRUE(exactly(components((t * AffineTransform()).getPosition()), {1, 2, 3}));
    // A turn of 4 about z is (0, 0, sin 2, cos 2), about (0, 0, 0.909, -0.416); w < 0, so the sign
    // flips.
    EXPECT_TRUE(near(components((AffineTransform() * t).getRotation()), {0, 0, -0.9092974268256817, 0.4161468365471424}));
}

TEST(AffineTransform, ProductOfRandomPlacementsCarriesLikeTheTwoInTurn) {
    RandomPlacements random;
    for (int i = 0; i < Rounds; ++i) {
        AffineTransform a = random.placement(), b = random.placement();
        Vec3Ptr p = random.vector();
        // Composing and then carrying must agree with carrying through b and then a, within 1e-10.
        ASSERT_TRUE(near(components(carry(a * b, p)), components(carry(a, carry(b, p))), 1e-10)) << "round " << i;
    }
}

TEST(AffineTransform, InverseUndoesThePlacementFromEitherSide) {
    RandomPlacements random;
    for (int i = 0; i < Rounds; ++i) {
        AffineTransform t = random.placement();
        // The inverse must cancel the placement whether it is applied before or after it.
        ASSERT_TRUE(samePlacement(t.invert() * t, AffineTransform())) << "round " << i;
        ASSERT_TRUE(samePlacement(t * t.invert(), AffineTransform())) << "round " << i;
        Vec3Ptr p = random.vector();
        ASSERT_TRUE(near(components(carry(t.invert(), carry(t, p))), components(p), 1e-10)) << "round " << i;
    }
}

TEST(AffineTransform, StaticInverseMatchesInvertAndRejectsEmptyObjects) {
    AffineTransform t(vec(1, 2, 3), Math::Quat::angleAxis(Pi / 2, vec(0, 0, 1)));
    // The static form, taking the raw position and rotation, must match invert() bit for bit.
    AffineTransform inverse = AffineTransform::inverse(t.getPosition(), t.getRotation());
    EXPECT_TRUE(exactly(components(inverse.getPosition()), components(t.invert().getPosition())));
    EXPECT_TRUE(exactly(components(inverse.getRotation()), components(t.invert().getRotation())));
    // The matrix inverse of the placement, split again.
    auto n = Math::Matrix4x4::fromVec3Quat(t.getPosition(), t.getRotation())->inverse();
    EXPECT_TRUE(exactly(components(inverse.getPosition()), components(n->getTranslate())));
    EXPECT_TRUE(exactly(components(inverse.getRotation()), components(n->getRotate())));

    // Each null component throws the same message.
    expectRejected({
        {[] { AffineTransform::inverse(nullptr, quat(0, 0, 0, 1)); }, "AffineTransform::inverse: empty operand"},
        {[] { AffineTransform::inverse(vec(0, 0, 0), nullptr); }, "AffineTransform::inverse: empty operand"},
    });
}

// The placements are computed on plain values; the Math objects' own
// operations give the same bits: the product through the matrix product
// with b's matrix on the left, the inverse through the matrix inverse.
TEST(AffineTransform, ProductAndInverseGiveTheBitsOfTheMathObjects) {
    RandomPlacements random;
    for (int i = 0; i < Rounds; ++i) {
        AffineTransform a = random.placement(), b = random.placement();
        auto ma = Math::Matrix4x4::fromVec3Quat(a.getPosition(), a.getRotation());
        auto mb = Math::Matrix4x4::fromVec3Quat(b.getPosition(), b.getRotation());
        AffineTransform ab = a * b;
        // The position and rotation of a * b must equal, bit for bit, those of the matrix product
        // with b's matrix on the left.
        ASSERT_TRUE(exactly(components(ab.getPosition()), components((mb * ma)->getTranslate()))) << "round " << i;
        ASSERT_TRUE(exactly(components(ab.getRotation()), components((mb * ma)->getRotate()))) << "round " << i;
        // invert() must reproduce the split matrix inverse exactly.
        AffineTransform inverse = a.invert();
        ASSERT_TRUE(exactly(components(inverse.getPosition()), components(ma->inverse()->getTranslate())))
            << "round " << i;
        ASSERT_TRUE(exactly(components(inverse.getRotation()), components(ma->inverse()->getRotate())))
            << "round " << i;
    }
}
