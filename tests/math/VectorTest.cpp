/*
 * Tests Vec3 through the fixtures' vec and components helpers: normalization, the orthogonal unit
 * vector, scalar results, the arithmetic operators and the rejection of empty operands. Each case
 * that returns a vector also checks that the result is a fresh object and that the receiver and
 * operands keep their components. So the operations are expected to build new vectors, not update
 * their inputs.
 */
#include "MathFixtures.h"

#include <cmath>

using namespace MathTest;

namespace {

struct UnaryCase {
    const char* what;
    std::vector<double> input;
    std::vector<double> expected;
};

} // namespace

// For (3, 0, 4) the length is 5, and 1/5 rounds to a double just above 0.2, so 3 times it gives
// 0.6000000000000001 where 3 / 5 would give 0.6. 1e-200 squared underflows to 0, so that length
// counts as zero and the vector is copied. An infinite length gives a reciprocal of 0, and Inf
// times 0 is NaN.
TEST(Vec3, NormalMultipliesByTheReciprocalAndCopiesOnlyAZeroLength) {
    const UnaryCase cases[] = {
        {"1/5 = 0.2 times 3, not 3 / 5", {3, 0, 4}, {0.6000000000000001, 0, 0.8}},
        {"zero length: a copy", {0, 0, 0}, {0, 0, 0}},
        {"squared length underflows to zero: a copy", {1e-200, 0, 0}, {1e-200, 0, 0}},
        {"NaN length scales", {NaN, 1, 2}, {NaN, NaN, NaN}},
        {"infinite length scales", {Inf, 0, 0}, {NaN, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3Ptr v = vec(c.input[0], c.input[1], c.input[2]);
        Vec3Ptr n = v->normal();
        EXPECT_TRUE(exactly(components(n), c.expected)) << c.what;
        EXPECT_NE(n, v) << c.what << ": always a new object";
        EXPECT_TRUE(exactly(components(v), c.input)) << c.what << ": the receiver is unchanged";
    }
}

// The axis used is that of the component smallest in magnitude: Z on any tie that includes z, Y
// when only x and y tie. (3, -2, 1) crossed with Z gives (-2, -3, 0), whose length sqrt(13) gives
// the factor f. (2, 0.5, -3) crossed with Y gives (3, 0, 2).
TEST(Vec3, OrthogonalUnitVectorCrossesWithTheAxisOfTheSmallestComponent) {
    const double h = 0.7071067811865475;
    const double f = 1.0 / std::sqrt(13.0);
    const UnaryCase cases[] = {
        {"x: crossed with Z", {1, 0, 0}, {0, -1, 0}},
        {"y: crossed with Z", {0, 1, 0}, {1, 0, 0}},
        {"z: crossed with Y", {0, 0, 1}, {-1, 0, 0}},
        {"all equal: Z wins the tie", {1, 1, 1}, {h, -h, 0}},
        {"x and y tie, z smallest", {1, 1, 0}, {h, -h, 0}},
        {"z smallest in magnitude", {3, -2, 1}, {-2 * f, -3 * f, 0}},
        {"y smallest: crossed with Y", {2, 0.5, -3}, {3 / std::sqrt(13.0), 0, 2 / std::sqrt(13.0)}},
        {"x smallest: crossed with X", {0.5, 2, -3}, {0, -3 / std::sqrt(13.0), -2 / std::sqrt(13.0)}},
        {"zero vector: a zero cross product, copied by normal", {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3Ptr v = vec(c.input[0], c.input[1], c.input[2]);
        // The table is compared within 1e-15; the three checks after the loop demand exact bits.
        EXPECT_TRUE(near(components(v->getOrthogonalUnitVector()), c.expected, 1e-15)) << c.what;
    }
    // The printed examples, bit for bit.
    EXPECT_TRUE(exactly(components(vec(1, 1, 1)->getOrthogonalUnitVector()), {h, -h, 0}));
    EXPECT_TRUE(exactly(components(vec(1, 0, 0)->getOrthogonalUnitVector()), {0, -1, 0}));
    EXPECT_TRUE(exactly(components(vec(3, -2, 1)->getOrthogonalUnitVector()), {-2 * f, -3 * f, 0}));
}

TEST(Vec3, ScalarResults) {
    EXPECT_EQ(vec(3, 0, 4)->length(), 5.0);
    EXPECT_EQ(vec(1, 2, 2)->length(), 3.0);
    EXPECT_TRUE(std::isnan(vec(NaN, 0, 0)->length()));
    EXPECT_EQ(vec(1, 2, 3)->dot(vec(4, 5, 6)), 32.0);
    // The product of two vectors is the scalar product, a plain number.
    EXPECT_EQ(vec(1, 2, 3) * vec(4, 5, 6), 32.0);
    // Summed in order: (x·bx + y·by) + z·bz.
    EXPECT_EQ(vec(1e16, 1, -1e16)->dot(vec(1, 1, 1)), 0.0);
    // Here (1 + 1e16) + -1e16 loses the 1 when it is added to 1e16 first; in the next case the
    // large terms cancel first and the 1 survives.
    EXPECT_EQ(vec(1, 1e16, -1e16)->dot(vec(1, 1, 1)), 0.0);
    EXPECT_EQ(vec(1e16, -1e16, 1)->dot(vec(1, 1, 1)), 1.0);
}

TEST(Vec3, VectorResultsAreNewObjects) {
    Vec3Ptr a = vec(1, 2, 3);
    Vec3Ptr zero = vec(0, 0, 0);
    struct Case {
        const char* what;
        std::function<Vec3Ptr()> op;
        std::vector<double> expected;
    };
    // Sign inversion turns a 0 component into -0.0; dividing by zero gives Inf for nonzero
    // components and NaN for 0 / 0.
    const Case cases[] = {
        {"X_AXIS", [] { return Math::Vec3::X_AXIS(); }, {1, 0, 0}},
        {"Y_AXIS", [] { return Math::Vec3::Y_AXIS(); }, {0, 1, 0}},
        {"Z_AXIS", [] { return Math::Vec3::Z_AXIS(); }, {0, 0, 1}},
        {"X cross Y", [] { return Math::Vec3::X_AXIS()->cross(Math::Vec3::Y_AXIS()); }, {0, 0, 1}},
        {"Y cross X", [] { return Math::Vec3::Y_AXIS()->cross(Math::Vec3::X_AXIS()); }, {0, 0, -1}},
        {"cross", [&] { return a->cross(vec(4, 5, 6)); }, {-3, 6, -3}},
        {"sum", [&] { return a + vec(0.5, -2, 10); }, {1.5, 0, 13}},
        {"sum with zero", [&] { return a + zero; }, {1, 2, 3}},
        {"difference", [&] { return a - vec(0.5, -2, 10); }, {0.5, 4, -7}},
        {"scalar on the left", [&] { return 2.0 * a; }, {2, 4, 6}},
        {"scalar on the right", [&] { return a * -0.5; }, {-0.5, -1, -1.5}},
        {"scaled by zero", [&] { return a * 0.0; }, {0, 0, 0}},
        {"quotient", [&] { return a / 4.0; }, {0.25, 0.5, 0.75}},
        {"quotient by zero", [&] { return a / 0.0; }, {Inf, Inf, Inf}},
        {"zero by zero", [&] { return zero / 0.0; }, {NaN, NaN, NaN}},
        {"sign inversion", [] { return -vec(0, 1, 2); }, {-0.0, -1, -2}},
    };
    for (const auto& c : cases) {
        Vec3Ptr result = c.op();
        EXPECT_TRUE(exactly(components(result), c.expected)) << c.what;
        EXPECT_NE(result, a) << c.what;
        EXPECT_NE(result, zero) << c.what;
    }
    // The axis accessors give a distinct object on each call, so one caller's axis cannot be
    // shared with another.
    EXPECT_NE(Math::Vec3::X_AXIS(), Math::Vec3::X_AXIS());
    EXPECT_TRUE(exactly(components(a), {1, 2, 3})) << "operands are unchanged";
}

TEST(Vec3, EmptyOperandsAreRejectedNamingTheOperation) {
    Vec3Ptr a = vec(1, 2, 3);
    Vec3Ptr none;
    // Each entry pairs a call that passes an empty Vec3Ptr, on either side of an operator, with
    // the expected message. The message names the method or operator, and operator- uses the same
    // text for both subtraction and negation.
    expectRejected({
        {[&] { a->dot(none); }, "Math::Vec3::dot: empty operand"},
        {[&] { a->cross(none); }, "Math::Vec3::cross: empty operand"},
        {[&] { (void)(a + none); }, "Math::Vec3 operator+: empty operand"},
        {[&] { (void)(none - a); }, "Math::Vec3 operator-: empty operand"},
        {[&] { (void)(2.0 * none); }, "Math::Vec3 operator*: empty operand"},
        {[&] { (void)(none * 2.0); }, "Math::Vec3 operator*: empty operand"},
        {[&] { (void)(a * none); }, "Math::Vec3 operator*: empty operand"},
        {[&] { (void)(none / 2.0); }, "Math::Vec3 operator/: empty operand"},
        {[&] { (void)(-none); }, "Math::Vec3 operator-: empty operand"},
    });
}
