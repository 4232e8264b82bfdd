/*
 * Tests the quaternion type: construction by angleAxis and fromTo with their thresholds and
 * degenerate inputs, rotation of vectors, the order in which products compose rotations,
 * normalisation, conjugate, inverse, scaling and the rejection of empty operands. Components are
 * listed x, y, z, w. They are compared exactly where the expected value can be rebuilt with the
 * same arithmetic, and within a tolerance otherwise.
 */
#include "MathFixtures.h"

using namespace MathTest;
using Math::Quat;

namespace {

QuatPtr quarterTurnAboutZ() { return Quat::angleAxis(Pi / 2, vec(0, 0, 1)); }
QuatPtr quarterTurnAboutX() { return Quat::angleAxis(Pi / 2, vec(1, 0, 0)); }

} // namespace

TEST(Quat, AngleAxis) {
    struct Case {
        const char* what;
        double angle;
        std::vector<double> axis;
        std::vector<double> expected;
    };
    // An axis shorter than 2^-52 gives the identity, while one of exactly 2^-52 is normalised, so
    // angle 1 yields (sin 0.5, 0, 0, cos 0.5). A NaN length fails the threshold test and so
    // reaches the division, but w = cos(0) stays 1. For the half turn, w is the computed cosine of
    // the rounded Pi / 2, not 0.
    const Case cases[] = {
        {"quarter turn about z", Pi / 2, {0, 0, 1}, {0, 0, 0.7071067811865475, 0.7071067811865476}},
        {"half turn about x: w as computed", Pi, {1, 0, 0}, {1, 0, 0, 6.123233995736766e-17}},
        {"zero axis: identity", 2.5, {0, 0, 0}, {0, 0, 0, 1}},
        {"axis below 2^-52: identity", 1.0, {1e-17, 0, 0}, {0, 0, 0, 1}},
        {"axis of length 2^-52 exactly: not below", 1.0, {0x1p-52, 0, 0}, {std::sin(0.5), 0, 0, std::cos(0.5)}},
        {"NaN axis length: NaN", 0.0, {NaN, 0, 0}, {NaN, NaN, NaN, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(components(Quat::angleAxis(c.angle, vec(c.axis[0], c.axis[1], c.axis[2]))), c.expected))
            << c.what;
    // The axis is normalised: its size does not matter.
    EXPECT_TRUE(exactly(components(Quat::angleAxis(1.0, vec(0, 0, 2))),
                        components(Quat::angleAxis(1.0, vec(0, 0, 1)))));
}

TEST(Quat, RotateAppliesTheRightHandRuleWithoutNormalising) {
    struct Case {
        const char* what;
        QuatPtr q;
        std::vector<double> v;
        std::vector<double> expected;
    };
    // With q = (0, 0, 0, 2) the vector is scaled by the squared norm, 4, because rotate does not
    // normalise.
    const Case cases[] = {
        {"x by a quarter turn about z", quarterTurnAboutZ(), {1, 0, 0}, {2.220446049250313e-16, 1, 0}},
        {"y by a quarter turn about z", quarterTurnAboutZ(), {0, 1, 0}, {-1, 2.220446049250313e-16, 0}},
        {"identity", quat(0, 0, 0, 1), {1, 2, 3}, {1, 2, 3}},
        {"a quaternion of norm 2 scales by 4", quat(0, 0, 0, 2), {1, 0, 0}, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3Ptr v = vec(c.v[0], c.v[1], c.v[2]);
        Vec3Ptr r = c.q->rotate(v);
        EXPECT_TRUE(exactly(components(r), c.expected)) << c.what;
        // rotate returns a new vector and never the argument object.
        EXPECT_NE(r, v) << c.what;
    }
}

TEST(Quat, ProductAppliesTheLeftOperandFirst) {
    QuatPtr a = quarterTurnAboutZ();
    QuatPtr b = quarterTurnAboutX();
    // a turns x into y and b turns y into z, so a * b, which applies a first, takes x to z. In b *
    // a, b leaves x alone and a turns it into y.
    EXPECT_TRUE(near(components((a * b)->rotate(vec(1, 0, 0))), {0, 0, 1}, 1e-15));
    EXPECT_TRUE(near(components((b * a)->rotate(vec(1, 0, 0))), {0, 1, 0}, 1e-15));
    EXPECT_TRUE(near(components(a * b), {0.5, -0.5, 0.5, 0.5}, 1e-15));
    // The operator product a·b is the Hamilton product b ⊗ a, in this order of evaluation.
    QuatPtr p = quat(1, 2, 3, 4) * quat(5, 6, 7, 8);
    EXPECT_TRUE(exactly(components(p), {((1.0 * 8 + 4.0 * 5) + 3.0 * 6) - 2.0 * 7, ((2.0 * 8 - 3.0 * 5) + 4.0 * 6) + 1.0 * 7,
                                        ((3.0 * 8 + 2.0 * 5) - 1.0 * 6) + 4.0 * 7, ((4.0 * 8 - 1.0 * 5) - 2.0 * 6) - 3.0 * 7}));
    // The same values as plain numbers: w = 32 - 5 - 12 - 21 = -6.
    EXPECT_TRUE(exactly(components(p), {32, 32, 56, -6}));
}

TEST(Quat, FromTo) {
    const double h = 0.7071067811865475;
    struct Case {
        const char* what;
        std::vector<double> from, to, expected;
    };
    // Opposite vectors and a zero second vector both give the half turn (0, -1, 0, 0) for from =
    // (1, 0, 0). A zero first vector gives all zeros, not the identity.
    const Case cases[] = {
        {"same direction: identity", {1, 0, 0}, {2, 0, 0}, {0, 0, 0, 1}},
        {"opposite: half turn about the orthogonal unit vector", {1, 0, 0}, {-1, 0, 0}, {0, -1, 0, 0}},
        {"opposite along z", {0, 0, 1}, {0, 0, -3}, {-1, 0, 0, 0}},
        {"quarter turn", {1, 0, 0}, {0, 1, 0}, {0, 0, h, 0.7071067811865476}},
        {"zero first vector", {0, 0, 0}, {1, 0, 0}, {0, 0, 0, 0}},
        {"zero second vector", {1, 0, 0}, {0, 0, 0}, {0, -1, 0, 0}},
        // A cross product of length 2^-52 exactly is not below the threshold:
        // the arc cosine of -1 about it, not the half turn about (0, -1, 0).
        {"cross product at the threshold", {1, 0, 0}, {-1, 0x1p-52, 0}, {0, -0.0, 1, 6.123233995736766e-17}},
        // Rounding carries the cosine past 1 and past -1; clamped, it gives
        // the angles 0 and pi instead of NaN.
        {"cosine rounded above 1", {3, 0.1, 1}, {9, 0.30000000000000010, 3}, {-0.0, 0, 0, 1}},
        {"cosine rounded below -1", {7, 0.1, 1}, {-14, -0.19999999999999982, -2},
         {-0.14430689307172856, 0, 0.9895329810632816, 6.123233995736766e-17}},
    };
    for (const auto& c : cases) {
        Vec3Ptr from = vec(c.from[0], c.from[1], c.from[2]);
        Vec3Ptr to = vec(c.to[0], c.to[1], c.to[2]);
        EXPECT_TRUE(exactly(components(Quat::fromTo(from, to)), c.expected)) << c.what;
    }
}

TEST(Quat, NormalConjugateInverseAndNegation) {
    QuatPtr zero = quat(0, 0, 0, 0);
    // normal returns the argument itself when the norm is zero or NaN, and a new object otherwise.
    EXPECT_EQ(Quat::normal(zero), zero) << "a zero norm gives back the very object";
    QuatPtr nan = quat(NaN, 0, 0, 0);
    EXPECT_EQ(Quat::normal(nan), nan) << "a NaN norm gives back the very object";
    QuatPtr two = quat(0, 0, 0, 2);
    QuatPtr unit = Quat::normal(two);
    EXPECT_NE(unit, two);
    EXPECT_TRUE(exactly(components(unit), {0, 0, 0, 1}));
    // (0, 3, 0, 4) has norm 5, and the result matches the components multiplied by 0.2.
    EXPECT_TRUE(exactly(components(Quat::normal(quat(0, 3, 0, 4))), {0, 3 * 0.2, 0, 4 * 0.2}));

    struct Case {
        const char* what;
        QuatPtr result;
        std::vector<double> expected;
    };
    // conj negates only x, y and z, so zeros turn into -0.0. The inverse of a zero quaternion
    // divides 0 by 0 in every component. Dividing by zero follows the sign of each component, with
    // 0 / 0 giving NaN.
    const Case cases[] = {
        {"conj", quat(1, 2, 3, 4)->conj(), {-1, -2, -3, 4}},
        {"conj of zeros", quat(0, 0, 0, 0)->conj(), {-0.0, -0.0, -0.0, 0}},
        {"negation: all four", -quat(1, 2, 3, 4), {-1, -2, -3, -4}},
        {"inverse", quat(0, 0, 0, 2)->inverse(), {-0.0, -0.0, -0.0, 0.5}},
        {"inverse of zero", quat(0, 0, 0, 0)->inverse(), {NaN, NaN, NaN, NaN}},
        {"scaled on the right", quat(1, 2, 3, 4) * 0.5, {0.5, 1, 1.5, 2}},
        {"scaled on the left", 2.0 * quat(1, 2, 3, 4), {2, 4, 6, 8}},
        {"divided", quat(1, 2, 3, 4) / 4.0, {0.25, 0.5, 0.75, 1}},
        {"divided by zero", quat(1, -2, 0, 4) / 0.0, {Inf, -Inf, NaN, Inf}},
        {"sum", quat(1, 2, 3, 4) + quat(0.5, 0.5, -3, 1), {1.5, 2.5, 0, 5}},
        {"difference", quat(1, 2, 3, 4) - quat(0.5, 0.5, -3, 1), {0.5, 1.5, 6, 3}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(components(c.result), c.expected)) << c.what;
}

TEST(Quat, QuotientIsTheProductWithTheInverse) {
    QuatPtr a = quat(1, 2, 3, 4);
    QuatPtr b = quat(-0.5, 0.25, 2, 1);
    // The quotient matches a times the inverse of b bit for bit.
    EXPECT_TRUE(exactly(components(a / b), components(a * b->inverse())));
    // Multiplying back by b recovers a only up to rounding.
    EXPECT_TRUE(near(components((a / b) * b), components(a)));
}

TEST(Quat, EmptyOperandsAreRejectedNamingTheOperation) {
    QuatPtr q = quat(0, 0, 0, 1);
    QuatPtr none;
    Vec3Ptr noVector;
    // Each message names the operation and holds whether the empty operand is on the left or the
    // right.
    expectRejected({
        {[&] { Quat::angleAxis(1.0, noVector); }, "Math::Quat::angleAxis: empty operand"},
        {[&] { Quat::fromTo(vec(1, 0, 0), noVector); }, "Math::Quat::fromTo: empty operand"},
        {[&] { Quat::fromTo(noVector, vec(1, 0, 0)); }, "Math::Quat::fromTo: empty operand"},
        {[&] { Quat::normal(none); }, "Math::Quat::normal: empty operand"},
        {[&] { q->rotate(noVector); }, "Math::Quat::rotate: empty operand"},
        {[&] { (void)(none * 2.0); }, "Math::Quat operator*: empty operand"},
        {[&] { (void)(2.0 * none); }, "Math::Quat operator*: empty operand"},
        {[&] { (void)(q * none); }, "Math::Quat operator*: empty operand"},
        {[&] { (void)(none / 2.0); }, "Math::Quat operator/: empty operand"},
        {[&] { (void)(q / none); }, "Math::Quat operator/: empty operand"},
        {[&] { (void)(none + q); }, "Math::Quat operator+: empty operand"},
        {[&] { (void)(q - none); }, "Math::Quat operator-: empty operand"},
        {[&] { (void)(-none); }, "Math::Quat operator-: empty operand"},
    });
}
