// Every operation against its formula, written out in the order of
// evaluation that fixes its rounding, over random inputs of mixed
// magnitudes: the two must agree to the bit. (Inputs of small integers round
// alike in any order and would let a reordered sum pass.)
#include "MathFixtures.h"

#include <random>

using namespace MathTest;
using Math::Matrix3x3;
using Math::Matrix4x4;
using Math::Quat;
using Math::Vec3;

namespace {

const int Rounds = 500;

// 32 values per round, mantissas of both signs scaled by 2^-20 ... 2^20.
struct MixedMagnitudes {
    // A fixed seed makes every run draw the same inputs, so a failing round can be reproduced from
    // its number.
    std::mt19937_64 engine{20240613};
    std::uniform_real_distribution<double> mantissa{-1.0, 1.0};
    std::uniform_int_distribution<int> exponent{-20, 20};

    std::vector<double> next() {
        std::vector<double> r(32);
        // ldexp scales a mantissa in [-1, 1) by 2^e, with e from -20 to 20. One vector therefore
        // mixes values that differ by up to about 2^40, enough for a change in summation order to
        // alter the last bits.
        for (double& value : r)
            value = std::ldexp(mantissa(engine), exponent(engine));
        return r;
    }
};

using R = const std::vector<double>&;
using Values = std::vector<double>;

// A and B: r[0..15] and r[16..31], row-major.
Matrix4x4Ptr matrixA(R r) {
    return Matrix4x4::fromRowMajor(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12],
                                   r[13], r[14], r[15]);
}
Matrix4x4Ptr matrixB(R r) {
    return Matrix4x4::fromRowMajor(r[16], r[17], r[18], r[19], r[20], r[21], r[22], r[23], r[24], r[25], r[26], r[27],
                                   r[28], r[29], r[30], r[31]);
}
// a and b read matrixA and matrixB by row and column; for example, a(r, 1, 2) is r[6] and b(r, 1,
// 2) is r[22].
double a(R r, int row, int col) { return r[4 * row + col]; }
double b(R r, int row, int col) { return r[16 + 4 * row + col]; }
// The 3x3 matrices: r[0..8] and r[9..17].
double a3(R r, int row, int col) { return r[3 * row + col]; }
double b3(R r, int row, int col) { return r[9 + 3 * row + col]; }
// A placement from r: translation r[0..2], rotation r[3..6] (any norm).
Matrix4x4Ptr placement(R r) { return Matrix4x4::fromVec3Quat(vec(r[0], r[1], r[2]), quat(r[3], r[4], r[5], r[6])); }

// Pairs an operation with its written-out formula. Both return a flat list of doubles, so exactly
// can compare them element by element.
struct Case {
    const char* what;
    std::function<Values(R)> actual;
    std::function<Values(R)> formula;
};

// Built once on first use and shared by every round.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"Vec3 length: (x·x + y·y) + z·z", [](R r) { return Values{vec(r[0], r[1], r[2])->length()}; },
         [](R r) { return Values{std::sqrt((r[0] * r[0] + r[1] * r[1]) + r[2] * r[2])}; }},
        {"Quat inverse: the conjugate divided by ((x·x + y·y) + z·z) + w·w",
         [](R r) { return components(quat(r[0], r[1], r[2], r[3])->inverse()); },
         [](R r) {
             // The squares are added left to right, x then y then z then w, as the parentheses
             // fix.
             double n = ((r[0] * r[0] + r[1] * r[1]) + r[2] * r[2]) + r[3] * r[3];
             return Values{-r[0] / n, -r[1] / n, -r[2] / n, r[3] / n};
         }},
        {"Quat normal: times the reciprocal of the norm",
         [](R r) { return components(Quat::normal(quat(r[0], r[1], r[2], r[3]))); },
         [](R r) {
             // The reciprocal is taken once and then multiplied in, which rounds differently from
             // dividing each component by the norm.
             double f = 1.0 / std::sqrt(((r[0] * r[0] + r[1] * r[1]) + r[2] * r[2]) + r[3] * r[3]);
             return Values{r[0] * f, r[1] * f, r[2] * f, r[3] * f};
         }},
        {"Quat angleAxis: ((n·s)·f, ..., c)", [](R r) { return components(Quat::angleAxis(r[0], vec(r[1], r[2], r[3]))); },
         [](R r) {
             // The axis r[1..3] is normalized through the reciprocal f. Each component is first
             // multiplied by the sine of half the angle r[0], and f is applied after that.
             double f = 1.0 / std::sqrt((r[1] * r[1] + r[2] * r[2]) + r[3] * r[3]);
             double h = 0.5 * r[0];
             double s = std::sin(h);
             return Values{(r[1] * s) * f, (r[2] * s) * f, (r[3] * s) * f, std::cos(h)};
         }},
        {"Quat fromTo: the clamped cosine dot / (la·lb)",
         [](R r) { return components(Quat::fromTo(vec(r[0], r[1], r[2]), vec(r[3], r[4], r[5]))); },
         [](R r) {
             Vec3Ptr from = vec(r[0], r[1], r[2]), to = vec(r[3], r[4], r[5]);
             // The cosine is clamped into [-1, 1] before acos, since rounding can push the ratio
             // just past 1 for nearly parallel vectors.
             double k = ((r[0] * r[3] + r[1] * r[4]) + r[2] * r[5]) / (from->length() * to->length());
             return components(Quat::angleAxis(std::acos(std::fmin(1.0, std::fmax(-1.0, k))), from->cross(to)));
         }},
        {"Quat rotate: q ⊗ (v, 0), then ⊗ conj(q)",
         [](R r) { return components(quat(r[0], r[1], r[2], r[3])->rotate(vec(r[4], r[5], r[6]))); },
         [](R r) {
             double x = r[0], y = r[1], z = r[2], w = r[3], vx = r[4], vy = r[5], vz = r[6];
             // t is q ⊗ (v, 0), written out component by component. The result is t ⊗ conj(q) with
             // conj(q) = (-x, -y, -z, w), and its scalar part is not returned.
             double tx = (w * vx + y * vz) - z * vy;
             double ty = (w * vy + z * vx) - x * vz;
             double tz = (w * vz + x * vy) - y * vx;
             double tw = ((-x) * vx - y * vy) - z * vz;
             return Values{((tx * w + (-x) * tw) + (-z) * ty) + y * tz, ((ty * w + (-y) * tw) + (-x) * tz) + z * tx,
                           ((tz * w + (-z) * tw) + (-y) * tx) + x * ty};
         }},
        {"Quat product a·b", [](R r) { return components(quat(r[0], r[1], r[2], r[3]) * quat(r[4], r[5], r[6], r[7])); },
         [](R r) {
             // Hamilton product, with each component's four terms added in this fixed order.
             double ax = r[0], ay = r[1], az = r[2], aw = r[3], bx = r[4], by = r[5], bz = r[6], bw = r[7];
             return Values{((ax * bw + aw * bx) + az * by) - ay * bz, ((ay * bw - az * bx) + aw * by) + ax * bz,
                           ((az * bw + ay * bx) - ax * by) + aw * bz, ((aw * bw - ax * bx) - ay * by) - az * bz};
         }},
        {"Matrix3x3 product",
         [](R r) {
             return components(Matrix3x3::fromRowMajor(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]) *
                               Matrix3x3::fromRowMajor(r[9], r[10], r[11], r[12], r[13], r[14], r[15], r[16], r[17]));
         },
         [](R r) {
             Values p;
             // Each entry is the three products added as (p0 + p1) + p2.
             for (int row = 0; row < 3; ++row)
                 for (int col = 0; col < 3; ++col)
                     p.push_back((a3(r, row, 0) * b3(r, 0, col) + a3(r, row, 1) * b3(r, 1, col)) +
                                 a3(r, row, 2) * b3(r, 2, col));
             return p;
         }},
        {"Matrix3x3 times a column vector",
         [](R r) {
             return components(Matrix3x3::fromRowMajor(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]) *
                               vec(r[9], r[10], r[11]));
         },
         [](R r) {
             Values p;
             for (int row = 0; row < 3; ++row)
                 p.push_back((a3(r, row, 0) * r[9] + a3(r, row, 1) * r[10]) + a3(r, row, 2) * r[11]);
             return p;
         }},
        {"Matrix4x4 product", [](R r) { return components(matrixA(r) * matrixB(r)); },
         [](R r) {
             Values p;
             for (int row = 0; row < 4; ++row)
                 for (int col = 0; col < 4; ++col)
                     p.push_back(((a(r, row, 0) * b(r, 0, col) + a(r, row, 1) * b(r, 1, col)) + a(r, row, 2) * b(r, 2, col)) +
                                 a(r, row, 3) * b(r, 3, col));
             return p;
         }},
        {"Matrix4x4 getInvTranslate: -(R·t)", [](R r) { return components(matrixA(r)->getInvTranslate()); },
         [](R r) {
             Values p;
             // The translation t is row 3 and R is the upper-left 3x3 taken row by row. Entry 0,
             // for example, is -((r[0]·r[12] + r[1]·r[13]) + r[2]·r[14]).
             for (int row = 0; row < 3; ++row)
                 p.push_back(-((a(r, row, 0) * a(r, 3, 0) + a(r, row, 1) * a(r, 3, 1)) + a(r, row, 2) * a(r, 3, 2)));
             return p;
         }},
        {"Matrix4x4 preMult: v·M plus the translation",
         [](R r) { return components(matrixA(r)->preMult(vec(r[16], r[17], r[18]))); },
         [](R r) {
             Values p;
             // The row vector multiplies M's columns, and the translation entry of row 3 is added
             // last.
             for (int col = 0; col < 3; ++col)
                 p.push_back(((r[16] * a(r, 0, col) + r[17] * a(r, 1, col)) + r[18] * a(r, 2, col)) + a(r, 3, col));
             return p;
         }},
        {"Matrix4x4 transform3x3: v·R", [](R r) { return components(matrixA(r)->transform3x3(vec(r[16], r[17], r[18]))); },
         [](R r) {
             Values p;
             for (int col = 0; col < 3; ++col)
                 p.push_back((r[16] * a(r, 0, col) + r[17] * a(r, 1, col)) + r[18] * a(r, 2, col));
             return p;
         }},
        {"Matrix4x4 transform3x3inv: R·v",
         [](R r) { return components(matrixA(r)->transform3x3inv(vec(r[16], r[17], r[18]))); },
         [](R r) {
             Values p;
             for (int row = 0; row < 3; ++row)
                 p.push_back((r[16] * a(r, row, 0) + r[17] * a(r, row, 1)) + r[18] * a(r, row, 2));
             return p;
         }},
        {"Matrix4x4 postMult: M·(v, 1) times the reciprocal of its fourth component",
         [](R r) { return components(matrixA(r)->postMult(vec(r[16], r[17], r[18]))); },
         [](R r) {
             // d is the reciprocal of the fourth component, taken once and multiplied into each of
             // the three others.
             double d = 1.0 / (((a(r, 3, 0) * r[16] + a(r, 3, 1) * r[17]) + a(r, 3, 2) * r[18]) + 1.0);
             Values p;
             for (int row = 0; row < 3; ++row)
                 p.push_back(((a(r, row, 0) * r[16] + a(r, row, 1) * r[17]) + a(r, row, 2) * r[18]) * d);
             return p;
         }},
        {"Matrix4x4 fromVec3Quat", [](R r) { return components(placement(r)); },
         [](R r) {
             // The quaternion is normalized first, so any non-zero norm gives a rotation.
             Values n = components(Quat::normal(quat(r[3], r[4], r[5], r[6])));
             double x = n[0], y = n[1], z = n[2], w = n[3];
             // Doubled components give each entry with one multiplication, e.g. 1 - 2(y² + z²) as
             // 1 - (yy + zz). The rotation fills the upper 3x3 and r[0..2] fills row 3.
             double x2 = x + x, y2 = y + y, z2 = z + z;
             double xx = x * x2, xy = x * y2, xz = x * z2, yy = y * y2, yz = y * z2, zz = z * z2;
             double wx = w * x2, wy = w * y2, wz = w * z2;
             return Values{1.0 - (yy + zz), xy + wz, xz - wy, 0, xy - wz, 1.0 - (xx + zz), yz + wx, 0,
                           xz + wy, yz - wx, 1.0 - (xx + yy), 0, r[0], r[1], r[2], 1};
         }},
        {"Matrix4x4 getRotate of a placement: the largest candidate",
         [](R r) { return components(placement(r)->getRotate()); },
         [](R r) {
             Values m = components(placement(r));
             auto e = [&](int row, int col) { return m[4 * row + col]; };
             // For a unit rotation, the candidates 1 + trace and its three sign-flipped variants
             // equal 4w², 4x², 4y² and 4z². The largest gives the best-conditioned square root.
             const double c[4] = {((1.0 + e(0, 0)) + e(1, 1)) + e(2, 2), ((1.0 + e(0, 0)) - e(1, 1)) - e(2, 2),
                                  ((1.0 - e(0, 0)) + e(1, 1)) - e(2, 2), ((1.0 - e(0, 0)) - e(1, 1)) + e(2, 2)};
             // Ties keep the earlier candidate, because only a strictly larger value moves j.
             int j = 0;
             for (int i = 1; i < 4; ++i)
                 if (c[i] > c[j])
                     j = i;
             const double q[4][4] = {{e(1, 2) - e(2, 1), e(2, 0) - e(0, 2), e(0, 1) - e(1, 0), c[0]},
                                     {c[1], e(1, 0) + e(0, 1), e(2, 0) + e(0, 2), e(1, 2) - e(2, 1)},
                                     {e(1, 0) + e(0, 1), c[2], e(2, 1) + e(1, 2), e(2, 0) - e(0, 2)},
                                     {e(2, 0) + e(0, 2), e(2, 1) + e(1, 2), c[3], e(0, 1) - e(1, 0)}};
             // s is 0.5 / sqrt(c[j]), so c[j]·s = sqrt(c[j]) / 2 recovers the chosen component.
             // The other entries in row j are four times products of that component with the
             // others, and s turns them into components too.
             double s = std::sqrt(0.25 / c[j]);
             // Negating s when the w entry is negative keeps w non-negative, picking one of the
             // two quaternions for the same rotation.
             if (q[j][3] < 0.0)
                 s = -s;
             return Values{q[j][0] * s, q[j][1] * s, q[j][2] * s, q[j][3] * s};
         }},
    };
    return all;
}

} // namespace

TEST(EvaluationOrder, EveryOperationRoundsAsItsFormula) {
    MixedMagnitudes random;
    for (int round = 0; round < Rounds; ++round) {
        // Every case in a round reads the same 32 values, each using only the indices it needs.
        // The first mismatch stops the test and names the case and the round.
        const std::vector<double> r = random.next();
        for (const Case& c : cases())
            ASSERT_TRUE(exactly(c.actual(r), c.formula(r))) << c.what << ", round " << round;
    }
}
