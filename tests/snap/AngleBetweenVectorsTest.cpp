#include "SnapFixtures.h"

#include "AngleBetweenVectors.h"

#include <cmath>
#include <cstring>
#include <random>

using namespace SnapTest;

TEST(AngleBetweenVectors, SignedAboutTheRotationVector) {
    struct Case {
        Vec3Ptr vector1, vector2, rotVector;
        double expected;
    };
    const double tiny = 1e-17; // below the machine epsilon
    const std::vector<Case> cases = {
        {vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, 1), Pi / 2},
        {vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, -1), -Pi / 2},
        {vec(0, 1, 0), vec(1, 0, 0), vec(0, 0, 1), -Pi / 2},
        {vec(1, 0, 0), vec(-1, 0, 0), vec(0, 0, 1), Pi},
        {vec(1, 0, 0), vec(-1, 0, 0), vec(0, 0, -1), Pi}, // a zero cross product counts as positive
        {vec(1, 0, 0), vec(-1, 0, 0), vec(0, 1, 0), Pi},
        {vec(2, 0, 0), vec(3, 3, 0), vec(0, 0, 5), Pi / 4}, // lengths do not matter
        {vec(1, 0, 0), vec(1, 0, 0), vec(0, 0, 1), 0},
        {vec(0, 0, 0), vec(0, 1, 0), vec(0, 0, 1), 0},
        {vec(1, 0, 0), vec(0, 0, 0), vec(0, 0, 1), 0},
        {vec(tiny, 0, 0), vec(0, 1, 0), vec(0, 0, 1), 0},
        {vec(0x1p-52, 0, 0), vec(0, 1, 0), vec(0, 0, 1), Pi / 2}, // the machine epsilon itself is not below it
        // The unit vector of (1, 1, 1) has a dot product with itself of
        // 1.0000000000000002: clamped to 1 and -1, not NaN from acos.
        {vec(1, 1, 1), vec(1, 1, 1), vec(0, 0, 1), 0},
        {vec(1, 1, 1), vec(-1, -1, -1), vec(0, 0, 1), Pi},
        {vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, 0), Pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(components(c.vector1)) + " to " + show(components(c.vector2)) + " about " +
                     show(components(c.rotVector)));
        EXPECT_NEAR(angleBetweenVectors(c.vector1, c.vector2, c.rotVector), c.expected, 1e-15);
    }
}

TEST(AngleBetweenVectors, TurningByTheAngleCarriesTheFirstOntoTheSecond) {
    RandomPlacements random;
    for (int i = 0; i < 1000; ++i) {
        Vec3Ptr axis = random.vector()->normal();
        // Two vectors perpendicular to the axis.
        Vec3Ptr u = axis->getOrthogonalUnitVector();
        Vec3Ptr v = Math::Quat::angleAxis(random.next(), axis)->rotate(u);
        double angle = angleBetweenVectors(u, v, axis);
        ASSERT_LE(std::fabs(angle), Pi);
        ASSERT_TRUE(near(components(Math::Quat::angleAxis(angle, axis)->rotate(u)), components(v), 1e-9)) << i;
    }
}

// The angle on plain values and on Math objects, to the bit, for random
// vectors: the object form is the other's reading of its arguments.
TEST(AngleBetweenVectors, PlainValuesGiveTheBitsOfTheObjectForm) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> component(-3.0, 3.0);
    auto next = [&] { return Math::Values::Vec3Value{component(engine), component(engine), component(engine)}; };
    for (int i = 0; i < 1000; ++i) {
        auto v1 = next(), v2 = next(), axis = next();
        double plain = angleBetweenVectors(v1, v2, axis);
        double objects = angleBetweenVectors(Math::Values::make(v1), Math::Values::make(v2), Math::Values::make(axis));
        // The same formula written out on the objects' operations.
        auto u1 = Math::Values::make(v1)->normal(), u2 = Math::Values::make(v2)->normal();
        double a = std::acos(std::fmin(1.0, std::fmax(-1.0, u1->dot(u2))));
        double formula = u1->cross(u2)->dot(Math::Values::make(axis)) < 0.0 ? -a : a;
        ASSERT_EQ(std::memcmp(&plain, &objects, sizeof plain), 0) << "round " << i;
        ASSERT_EQ(std::memcmp(&plain, &formula, sizeof plain), 0) << "round " << i;
    }
}
