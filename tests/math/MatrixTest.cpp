/*
 * Tests Matrix4x4 and Matrix3x3 against values worked out by hand or rebuilt with the same order
 * of floating-point operations, so most checks compare bit for bit. Placements are built from a
 * translation and a quaternion. The tests pin down the layout (rotation block as rows, translation
 * in the last row, vectors multiplied as rows from the left), the order in which products apply,
 * how getRotate picks among its candidates, and how empty operands and short vectors are rejected.
 */
#include "MathFixtures.h"

using namespace MathTest;
using Math::Matrix3x3;
using Math::Matrix4x4;
using Math::Quat;

namespace {

// Tiny is what the quarter-turn placement holds where exact arithmetic gives zero, because Pi / 2
// is rounded.
const double Tiny = 2.220446049250313e-16;

// t must hold at least three values; only the first three are read.
Matrix4x4Ptr placementOf(std::vector<double> t, QuatPtr q) {
    return Matrix4x4::fromVec3Quat(vec(t[0], t[1], t[2]), std::move(q));
}

// Embeds a row-major 3x3 block of nine values in a 4x4 with zero translation and e33 = 1.
Matrix4x4Ptr fromBlock(const std::vector<double>& r) {
    return Matrix4x4::fromRowMajor(r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1);
}

} // namespace

TEST(Matrix4x4, PlacementOfAQuarterTurnAboutZ) {
    Matrix4x4Ptr m = placementOf({1, 2, 3}, Quat::angleAxis(Pi / 2, vec(0, 0, 1)));
    // The rotation block sits in rows 0 to 2 as rows and the translation in row 3.
    EXPECT_TRUE(exactly(components(m), {Tiny, 1, 0, 0, -1, Tiny, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    // preMult takes (1, 0, 0) as a row: row 0 (Tiny, 1, 0) plus the translation (1, 2, 3) gives (1
    // + Tiny, 3, 3), printed as 1.0000000000000002.
    EXPECT_TRUE(exactly(components(m->preMult(vec(1, 0, 0))), {1.0000000000000002, 3, 3}));
    EXPECT_TRUE(exactly(components(m->getRotate()), {0, 0, 0.7071067811865475, 0.7071067811865476}));
    EXPECT_TRUE(exactly(components(m->getTranslate()), {1, 2, 3}));

    Matrix4x4Ptr inverse = m->inverse();
    // The inverse's last row is minus the translation, rotated back, so (1, 2, 3) becomes (-2,
    // about 1, -3). getInvTranslate returns the same three values.
    EXPECT_TRUE(exactly({inverse->e30(), inverse->e31(), inverse->e32(), inverse->e33()}, {-2, 0.9999999999999996, -3, 1}));
    EXPECT_TRUE(exactly(components(m->getInvTranslate()), {-2, 0.9999999999999996, -3}));
    // The round trip picks up rounding, so it is checked with near.
    EXPECT_TRUE(near(components(inverse->preMult(m->preMult(vec(4, -5, 6)))), {4, -5, 6}));
}

TEST(Matrix4x4, ProductAppliesTheLeftOperandFirst) {
    QuatPtr a = Quat::angleAxis(0.7, vec(1, 2, 3));
    QuatPtr b = Quat::angleAxis(-1.9, vec(-2, 0.5, 1));
    Matrix4x4Ptr ma = placementOf({1, 0, 0}, a);
    Matrix4x4Ptr mb = placementOf({0, 0, 5}, b);
    Vec3Ptr v = vec(0.3, -4, 2);
    // (ma * mb) applied to v equals ma applied first and then mb.
    EXPECT_TRUE(near(components((ma * mb)->preMult(v)), components(mb->preMult(ma->preMult(v)))));
    std::vector<double> rotation = components((ma * mb)->getRotate());
    std::vector<double> expected = components(a * b);
    // q and -q give the same rotation, so the expected quaternion is negated when its w sign
    // differs from the result's before comparing.
    if (rotation[3] * expected[3] < 0)
        expected = components(-(a * b));
    EXPECT_TRUE(near(rotation, expected));
}

TEST(Matrix4x4, GetRotatePicksTheLargestDiagonalTermAndKeepsWNonNegative) {
    struct Case {
        const char* what;
        Matrix4x4Ptr m;
        std::vector<double> expected;
    };
    // 2s equals sqrt(0.5), the x expected in the tie case.
    const double s = std::sqrt(0.25 / 2.0);
    // The cases give the four candidates in the order w, x, y, z: 1 plus the trace for w, and for
    // each axis 1 plus its own diagonal entry minus the other two. The largest wins, an earlier
    // one keeps its place on a tie, and the winning component is half the square root of its
    // candidate. For diagonal (0, 0, -1) the candidates are (0, 2, 2, 0), so x wins with sqrt(2) /
    // 2. For 4 rad the half angle of 2 rad has a negative cosine, so all four components are
    // negated, which leaves x and y as -0.0.
    const Case cases[] = {
        {"4 rad about z: the sign flips so that w >= 0", placementOf({0, 0, 0}, Quat::angleAxis(4.0, vec(0, 0, 1))),
         {-0.0, -0.0, -0.9092974268256817, 0.4161468365471424}},
        {"identity", placementOf({5, 6, 7}, quat(0, 0, 0, 1)), {0, 0, 0, 1}},
        {"diagonal (-1, -1, 1): the z candidate", fromBlock({-1, 0, 0, 0, -1, 0, 0, 0, 1}), {0, 0, 1, 0}},
        {"diagonal (1, -1, -1): the x candidate", fromBlock({1, 0, 0, 0, -1, 0, 0, 0, -1}), {1, 0, 0, 0}},
        {"diagonal (-1, 1, -1): the y candidate", fromBlock({-1, 0, 0, 0, 1, 0, 0, 0, -1}), {0, 1, 0, 0}},
        {"all-zero block: all candidates 1, the first wins", fromBlock({0, 0, 0, 0, 0, 0, 0, 0, 0}), {0, 0, 0, 0.5}},
        {"x and y candidates tie: x wins", fromBlock({0, 0, 0, 0, 0, 0, 0, 0, -1}), {2 * s, 0, 0, 0}},
        {"NaN on the diagonal: every candidate NaN", fromBlock({NaN, 0, 0, 0, -1, 0, 0, 0, -1}), {NaN, NaN, NaN, NaN}},
        // Candidates (NaN, -inf, inf, NaN): the first stays though the third is larger.
        {"a NaN first candidate is never displaced", fromBlock({-Inf, 0, 0, 0, Inf, 0, 0, 0, 0}), {NaN, NaN, NaN, NaN}},
        // Candidates (inf, NaN, NaN, -inf).
        {"a NaN candidate never displaces", fromBlock({Inf, 0, 0, 0, Inf, 0, 0, 0, 5}), {0, 0, 0, NaN}},
    };
    // exactly tells -0.0 from 0, and the streamed text names the failing case.
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(components(c.m->getRotate()), c.expected)) << c.what;
}

TEST(Matrix4x4, FromVec3QuatNormalisesTheQuaternion) {
    const std::vector<double> identityWith123 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    // The zero quaternion still gives the identity block, and one of norm 2 gives the same matrix
    // as the unit one.
    EXPECT_TRUE(exactly(components(placementOf({1, 2, 3}, quat(0, 0, 0, 0))), identityWith123));
    EXPECT_TRUE(exactly(components(placementOf({1, 2, 3}, quat(0, 0, 0, 2))), identityWith123));
    EXPECT_TRUE(exactly(components(placementOf({1, 2, 3}, quat(0, 0, 0, 1))), identityWith123));
}

TEST(Matrix4x4, PointAndDirectionProducts) {
    // The identity with translation (1, 2, 3) in the last row.
    Matrix4x4Ptr shifted = Matrix4x4::fromRowMajor(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
    const double seventh = 1.0 / 7.0;
    // e03, e13, e23 and e33 are read by none of the four.
    Matrix4x4Ptr block = Matrix4x4::fromRowMajor(1, 2, 3, 90, 4, 5, 6, 91, 7, 8, 9, 92, 10, 20, 30, 93);
    struct Case {
        const char* what;
        Vec3Ptr result;
        std::vector<double> expected;
    };
    // postMult takes the vector as a column and divides by e30 x + e31 y + e32 z + 1. On shifted,
    // (1, 1, 1) gives 1 / (1 + 2 + 3 + 1) = 1/7, and (-1, 0, 0) gives -1 + 1 = 0, hence -Inf and
    // 0/0 = NaN. On block the divisor is 10 + 1 = 11, and the expected values are written as
    // numerators times 1.0 / 11 so they match bit for bit. preMult of row (0, 1, 0) gives (4, 5,
    // 6) + (10, 20, 30).
    const Case cases[] = {
        {"postMult divides by the fourth component", shifted->postMult(vec(1, 1, 1)), {seventh, seventh, seventh}},
        {"preMult adds the translation", shifted->preMult(vec(1, 1, 1)), {2, 3, 4}},
        {"transform3x3: a row vector", block->transform3x3(vec(1, 0, 0)), {1, 2, 3}},
        {"transform3x3inv: a column vector", block->transform3x3inv(vec(1, 0, 0)), {1, 4, 7}},
        {"preMult of a row", block->preMult(vec(0, 1, 0)), {14, 25, 36}},
        {"postMult of a column", block->postMult(vec(1, 0, 0)), {1 * (1.0 / 11), 4 * (1.0 / 11), 7 * (1.0 / 11)}},
        {"postMult with a zero denominator", shifted->postMult(vec(-1, 0, 0)), {-Inf, NaN, NaN}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(components(c.result), c.expected)) << c.what;
}

TEST(Matrix4x4, EntrywiseOperationsTransposeAndCopy) {
    std::vector<double> a(16), b(16);
    for (int i = 0; i < 16; ++i) {
        // a runs from 1 to 16 and b from -3 in steps of 0.5, so every entry differs.
        a[i] = i + 1;
        b[i] = 0.5 * i - 3;
    }
    auto make = [](const std::vector<double>& e) {
        return Matrix4x4::fromRowMajor(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12],
                                       e[13], e[14], e[15]);
    };
    Matrix4x4Ptr ma = make(a), mb = make(b);
    std::vector<double> sum(16), difference(16), transposed(16), product(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            sum[4 * r + c] = a[4 * r + c] + b[4 * r + c];
            difference[4 * r + c] = a[4 * r + c] - b[4 * r + c];
            transposed[4 * r + c] = a[4 * c + r];
            // Row r of a times column c of b, summed left to right in this grouping so the exact
            // comparison holds.
            product[4 * r + c] = ((a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c]) + a[4 * r + 2] * b[8 + c]) +
                                 a[4 * r + 3] * b[12 + c];
        }
    EXPECT_TRUE(exactly(components(ma + mb), sum));
    EXPECT_TRUE(exactly(components(ma - mb), difference));
    EXPECT_TRUE(exactly(components(ma * mb), product));
    EXPECT_TRUE(exactly(components(ma->transpose()), transposed));
    Matrix4x4Ptr copy = ma->copy();
    // copy makes a new object with equal components.
    EXPECT_NE(copy, ma);
    EXPECT_TRUE(exactly(components(copy), a));
    // The rigid inverse drops e03, e13, e23 and keeps e33.
    Matrix4x4Ptr inverse = ma->inverse();
    // e33 of a is 16.
    EXPECT_TRUE(exactly({inverse->e03(), inverse->e13(), inverse->e23(), inverse->e33()}, {0, 0, 0, 16}));
}

TEST(Matrix4x4, RowsAndColumns) {
    // r0's fifth value is ignored: longer vectors are accepted and only shorter ones are rejected.
    std::vector<double> r0{1, 2, 3, 4, 99}, r1{5, 6, 7, 8}, r2{9, 10, 11, 12}, r3{13, 14, 15, 16};
    Matrix4x4Ptr rows = Matrix4x4::fromRows(r0, r1, r2, r3);
    EXPECT_TRUE(exactly(components(rows), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // fromColumns on the same vectors builds the transpose of fromRows.
    EXPECT_TRUE(exactly(components(Matrix4x4::fromColumns(r0, r1, r2, r3)), components(rows->transpose())));
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { Matrix4x4::fromRows(r0, r1, {1, 2, 3}, r3); }),
              "Math::Matrix4x4::fromRows: a vector holds fewer than 4 values");
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { Matrix4x4::fromColumns({}, r1, r2, r3); }),
              "Math::Matrix4x4::fromColumns: a vector holds fewer than 4 values");
}

TEST(Matrix3x3, ConstructionAndProducts) {
    // The 99 in r0 is ignored, as in the 4x4 case.
    std::vector<double> r0{1, 2, 3, 99}, r1{4, 5, 6}, r2{7, 8, 9};
    Matrix3x3Ptr m = Matrix3x3::fromRows(r0, r1, r2);
    EXPECT_TRUE(exactly(components(m), {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(exactly(components(Matrix3x3::fromColumns(r0, r1, r2)), {1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_TRUE(exactly(components(Matrix3x3::fromRowMajor(1, 2, 3, 4, 5, 6, 7, 8, 9)), components(m)));
    EXPECT_TRUE(exactly(components(Matrix3x3::diag(2, -3, 0.5)), {2, 0, 0, 0, -3, 0, 0, 0, 0.5}));

    Matrix3x3Ptr n = Matrix3x3::fromRowMajor(0.5, -1, 2, 0, 3, -4, 1, 1, 1);
    EXPECT_TRUE(exactly(components(m + n), {1.5, 1, 5, 4, 8, 2, 8, 9, 10}));
    EXPECT_TRUE(exactly(components(m - n), {0.5, 3, 1, 4, 2, 10, 6, 7, 8}));
    // Entry 00 of m * n is 1 * 0.5 + 2 * 0 + 3 * 1 = 3.5.
    EXPECT_TRUE(exactly(components(m * n), {3.5, 8, -3, 8, 17, -6, 12.5, 26, -9}));
    // A column vector on the right.
    EXPECT_TRUE(exactly(components(m * vec(1, 0, 0)), {1, 4, 7}));
    // Row 0 dotted with (1, -1, 2) gives 1 - 2 + 6 = 5.
    EXPECT_TRUE(exactly(components(m * vec(1, -1, 2)), {5, 11, 17}));

    EXPECT_EQ(messageOf<std::invalid_argument>([&] { Matrix3x3::fromRows(r0, {4, 5}, r2); }),
              "Math::Matrix3x3::fromRows: a vector holds fewer than 3 values");
    EXPECT_EQ(messageOf<std::invalid_argument>([&] { Matrix3x3::fromColumns(r0, r1, {}); }),
              "Math::Matrix3x3::fromColumns: a vector holds fewer than 3 values");
}

TEST(Matrices, EmptyOperandsAreRejectedNamingTheOperation) {
    // m and m3 are identities; only emptiness matters in the calls below.
    Matrix4x4Ptr m = Matrix4x4::fromRowMajor(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    Matrix3x3Ptr m3 = Matrix3x3::diag(1, 1, 1);
    Matrix4x4Ptr none;
    Matrix3x3Ptr none3;
    Vec3Ptr noVector;
    QuatPtr noQuat;
    // Methods are named as Class::method, and operators as the class followed by a space and the
    // operator.
    expectRejected({
        {[&] { Matrix4x4::fromVec3Quat(noVector, quat(0, 0, 0, 1)); }, "Math::Matrix4x4::fromVec3Quat: empty operand"},
        {[&] { Matrix4x4::fromVec3Quat(vec(0, 0, 0), noQuat); }, "Math::Matrix4x4::fromVec3Quat: empty operand"},
        {[&] { m->preMult(noVector); }, "Math::Matrix4x4::preMult: empty operand"},
        {[&] { m->postMult(noVector); }, "Math::Matrix4x4::postMult: empty operand"},
        {[&] { m->transform3x3(noVector); }, "Math::Matrix4x4::transform3x3: empty operand"},
        {[&] { m->transform3x3inv(noVector); }, "Math::Matrix4x4::transform3x3inv: empty operand"},
        {[&] { (void)(m + none); }, "Math::Matrix4x4 operator+: empty operand"},
        {[&] { (void)(none - m); }, "Math::Matrix4x4 operator-: empty operand"},
        {[&] { (void)(m * none); }, "Math::Matrix4x4 operator*: empty operand"},
        {[&] { (void)(m3 + none3); }, "Math::Matrix3x3 operator+: empty operand"},
        {[&] { (void)(none3 - m3); }, "Math::Matrix3x3 operator-: empty operand"},
        {[&] { (void)(m3 * none3); }, "Math::Matrix3x3 operator*: empty operand"},
        {[&] { (void)(m3 * noVector); }, "Math::Matrix3x3 operator*: empty operand"},
        {[&] { (void)(none3 * vec(1, 0, 0)); }, "Math::Matrix3x3 operator*: empty operand"},
    });
}
