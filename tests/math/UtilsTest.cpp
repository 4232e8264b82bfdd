/*
 * Checks the Utils reductions and the tolerance comparison against tables of inputs and exact
 * expected results, including empty input, NaN, signed zero and sums whose result depends on the
 * order of addition.
 */
#include "MathFixtures.h"

using namespace MathTest;
using Math::Utils;

namespace {

struct ReductionCase {
    const char* what;
    // Takes the values by value, so each call gets its own copy; the loop's second check confirms
    // that the table entry still holds what it held before the call.
    double (*reduce)(std::vector<double>);
    std::vector<double> values;
    double expected;
};

} // namespace

TEST(Utils, Reductions) {
    // Worked cases: 1 + 1e16 rounds back to 1e16, because doubles there are 2 apart, so the first
    // sum ends at 0, while adding the 1 last keeps it. {5, 1, 9, 0} sorts to {0, 1, 5, 9}, and the
    // mean of 1 and 5 is 3. With NaN sorted last, 3 is the middle of {1, 3, NaN}. The harmonic
    // mean of {1, 2, 4} is 3 / 1.75. A NaN after the first value is passed over by min and max,
    // but a NaN first value is returned.
    const ReductionCase cases[] = {
        {"sum of nothing", Utils::sum, {}, 0.0},
        {"sum, left to right", Utils::sum, {1, 1e16, -1e16}, 0.0},
        {"sum, left to right (other order)", Utils::sum, {1e16, -1e16, 1}, 1.0},
        {"sum of -0 starts from +0", Utils::sum, {-0.0}, 0.0},
        {"mean of nothing", Utils::mean, {}, 0.0},
        {"mean", Utils::mean, {1, 2}, 1.5},
        {"mean of three", Utils::mean, {1, 2, 6}, 3.0},
        {"mean: the sum left to right", Utils::mean, {1, 1e16, -1e16}, 0.0},
        {"median of nothing", Utils::median, {}, 0.0},
        {"median of one", Utils::median, {7}, 7.0},
        {"median of two", Utils::median, {4, 1}, 2.5},
        {"median of two: their mean starts from +0", Utils::median, {-0.0, -0.0}, 0.0},
        {"median sorts first", Utils::median, {3, 1, 2}, 2.0},
        {"median of an even count sorts first", Utils::median, {5, 1, 9, 0}, 3.0},
        {"median of sorted values", Utils::median, {0, 1, 5, 9, 12}, 5.0},
        {"median puts NaN last", Utils::median, {NaN, 3, 1}, 3.0},
        {"median of NaN", Utils::median, {NaN}, NaN},
        {"harmonic mean", Utils::harmonicMean, {1, 2, 4}, 1.7142857142857142},
        {"harmonic mean: a value near zero", Utils::harmonicMean, {1, 1e-9}, 0.0},
        {"harmonic mean of nothing is 0 / 0", Utils::harmonicMean, {}, NaN},
        {"min of nothing", Utils::min, {}, 0.0},
        {"min", Utils::min, {2, -1, 5}, -1.0},
        {"min skips NaN", Utils::min, {2, NaN, 1}, 1.0},
        {"min keeps a NaN first value", Utils::min, {NaN, 1}, NaN},
        {"max of nothing", Utils::max, {}, 0.0},
        {"max", Utils::max, {2, -1, 5}, 5.0},
        {"max skips NaN", Utils::max, {2, NaN, 7}, 7.0},
        {"max keeps a NaN first value", Utils::max, {NaN, 1}, NaN},
    };
    for (const auto& c : cases) {
        // Copied before the call so the second check can compare the entry with its earlier state.
        const std::vector<double> before = c.values;
        EXPECT_TRUE(exactly({c.reduce(c.values)}, {c.expected})) << c.what;
        EXPECT_TRUE(exactly(c.values, before)) << c.what << ": the caller's array is not changed";
    }
}

TEST(Utils, EqualsIsStrictlyWithinTwoToTheMinus26) {
    struct Case {
        double a, b;
        bool expected;
    };
    // 2^-26 is about 1.49e-8, so a gap of 1e-8 passes. NaN and infinite operands never compare
    // equal, not even two equal infinities, while +0 and -0 do.
    const Case cases[] = {
        {0.1 + 0.2, 0.3, true},
        {1.0, 1.0, true},
        {1.0, 1.00000001, true},
        {1.0, 1.0 + 0x1p-26, false}, // the difference equals the tolerance
        {1.0, 1.0 + 0x1p-27, true},
        {NaN, NaN, false},
        {Inf, Inf, false},
        {-Inf, Inf, false},
        {0.0, -0.0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::equals(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
