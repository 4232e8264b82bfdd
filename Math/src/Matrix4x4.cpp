/*
 * Builds 4x4 placement matrices and computes with them on plain Matrix4x4Value copies: transpose,
 * product, rigid inverse, reading back the translation and rotation, and building a matrix from a
 * translation and a quaternion. The layout is for row vectors on the left: the translation sits in
 * the bottom row (e30, e31, e32) and the rotation block is the upper-left 3x3. Members unpack with
 * valueOf, call one Values function and pack with make, so inverse and fromVec3Quat allocate only
 * their result. rigidInverse and rotationOf read the upper-left block as a rotation and check no
 * determinant.
 */
#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Vec3.h>

#include "Require.h"
#include "Values.h"

#include <cmath>
#include <functional>
#include <vector>

namespace Math {
namespace Values {

// Row-major copy: e[r][c] holds the accessor e<r><c>, so the bottom row e[3] holds the
// translation.
Matrix4x4Value valueOf(const Matrix4x4& m) {
    return {{{m.e00(), m.e01(), m.e02(), m.e03()},
             {m.e10(), m.e11(), m.e12(), m.e13()},
             {m.e20(), m.e21(), m.e22(), m.e23()},
             {m.e30(), m.e31(), m.e32(), m.e33()}}};
}

std::shared_ptr<Matrix4x4> make(const Matrix4x4Value& m) {
    const auto& e = m.e;
    return Matrix4x4::fromRowMajor(e[0][0], e[0][1], e[0][2], e[0][3], e[1][0], e[1][1], e[1][2], e[1][3], e[2][0],
                                   e[2][1], e[2][2], e[2][3], e[3][0], e[3][1], e[3][2], e[3][3]);
}

// p.e[r][c] is row r of a times column c of b, summed left to right; with row vectors, v·p applies
// a before b.
Matrix4x4Value product(const Matrix4x4Value& a, const Matrix4x4Value& b) {
    Matrix4x4Value p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.e[r][c] = ((a.e[r][0] * b.e[0][c] + a.e[r][1] * b.e[1][c]) + a.e[r][2] * b.e[2][c]) + a.e[r][3] * b.e[3][c];
    return p;
}

Matrix4x4Value transpose(const Matrix4x4Value& m) {
    Matrix4x4Value t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.e[r][c] = m.e[c][r];
    return t;
}

// -(R·t) with the translation t taken as a column.
Vec3Value invTranslate(const Matrix4x4Value& m) {
    const auto& e = m.e;
    // Component i is -(row i of the rotation block · t), which equals -t·Rᵀ: the translation that
    // undoes v·R + t once the block is transposed. Example: an identity block with t = (1, 2, 3)
    // gives (-1, -2, -3).
    double t0 = e[3][0], t1 = e[3][1], t2 = e[3][2];
    return {-((e[0][0] * t0 + e[0][1] * t1) + e[0][2] * t2), -((e[1][0] * t0 + e[1][1] * t1) + e[1][2] * t2),
            -((e[2][0] * t0 + e[2][1] * t1) + e[2][2] * t2)};
}

// Assumes a rigid placement: no determinant, the rotation block transposed.
Matrix4x4Value rigidInverse(const Matrix4x4Value& m) {
    Vec3Value it = invTranslate(m);
    // The transpose gives the block Rᵀ but also moves the translation row into the last column;
    // the next three stores clear that column, and the three after them put the new translation in
    // the bottom row.
    Matrix4x4Value inv = transpose(m);
    inv.e[0][3] = 0.0;
    inv.e[1][3] = 0.0;
    inv.e[2][3] = 0.0;
    inv.e[3][0] = it.x;
    inv.e[3][1] = it.y;
    inv.e[3][2] = it.z;
    // The corner is copied from m rather than set to 1, so the input's e33 carries through
    // unchanged.
    inv.e[3][3] = m.e[3][3];
    return inv;
}

// The largest-diagonal-term method; the result's w is never negative.
QuatValue rotationOf(const Matrix4x4Value& m) {
    const auto& e = m.e;
    // For a rotation from a unit quaternion these four values are 4w², 4x², 4y² and 4z². Choosing
    // the largest keeps the later square root and scaling away from a near-zero divisor.
    const double candidates[4] = {((1.0 + e[0][0]) + e[1][1]) + e[2][2], ((1.0 + e[0][0]) - e[1][1]) - e[2][2],
                                  ((1.0 - e[0][0]) + e[1][1]) - e[2][2], ((1.0 - e[0][0]) - e[1][1]) + e[2][2]};
    // Strict comparison: the first maximum wins, and NaN never displaces nor
    // is displaced.
    int j = 0;
    for (int i = 1; i < 4; ++i)
        if (candidates[i] > candidates[j])
            j = i;
    QuatValue q;
    // Each case puts the chosen candidate in its own component and mirrored off-diagonal sums or
    // differences in the other three. All four then carry the common factor 4 times the chosen
    // component, which s removes.
    switch (j) {
    case 0:
        q = {e[1][2] - e[2][1], e[2][0] - e[0][2], e[0][1] - e[1][0], candidates[0]};
        break;
    case 1:
        q = {candidates[1], e[1][0] + e[0][1], e[2][0] + e[0][2], e[1][2] - e[2][1]};
        break;
    case 2:
        q = {e[1][0] + e[0][1], candidates[2], e[2][1] + e[1][2], e[2][0] - e[0][2]};
        break;
    default:
        q = {e[2][0] + e[0][2], e[2][1] + e[1][2], candidates[3], e[0][1] - e[1][0]};
        break;
    }
    // s = 1/(4·|chosen component|). Identity example: the candidates are 4, 0, 0, 0, so j = 0, q =
    // (0, 0, 0, 4), s = sqrt(0.25 / 4) = 0.25, and the result is (0, 0, 0, 1).
    double s = std::sqrt(0.25 / candidates[j]);
    // Negating all four components gives the same rotation; this picks, of q and -q, the one whose
    // w is not negative.
    if (q.w < 0.0)
        s = -s;
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Matrix4x4Value placement(const Vec3Value& t, const QuatValue& q) {
    // A zero quaternion stays zero and gives the identity block.
    QuatValue n = unit(q).value_or(q);
    // The doubled components give the terms 2xy, 2wz and so on. The block is laid out for row
    // vectors, so e01 is xy + wz where a column-vector matrix would hold xy - wz.
    double x2 = n.x + n.x, y2 = n.y + n.y, z2 = n.z + n.z;
    double xx = n.x * x2, xy = n.x * y2, xz = n.x * z2;
    double yy = n.y * y2, yz = n.y * z2, zz = n.z * z2;
    double wx = n.w * x2, wy = n.w * y2, wz = n.w * z2;
    // The translation fills the bottom row and the last column is (0, 0, 0, 1). Example: q = (0,
    // 0, 0, 1) gives the identity block with t in row 3.
    return {{{1.0 - (yy + zz), xy + wz, xz - wy, 0.0},
             {xy - wz, 1.0 - (xx + zz), yz + wx, 0.0},
             {xz + wy, yz - wx, 1.0 - (xx + yy), 0.0},
             {t.x, t.y, t.z, 1.0}}};
}

} // namespace Values

using namespace Values;

// Arguments come row by row: e00 to e03 form the first row and e30 to e33 the last.
std::shared_ptr<Matrix4x4> Matrix4x4::fromRowMajor(double e00, double e01, double e02, double e03, double e10,
                                                   double e11, double e12, double e13, double e20, double e21,
                                                   double e22, double e23, double e30, double e31, double e32,
                                                   double e33) {
    auto m = std::make_shared<Matrix4x4>();
    m->m_e00 = e00;
    m->m_e01 = e01;
    m->m_e02 = e02;
    m->m_e03 = e03;
    m->m_e10 = e10;
    m->m_e11 = e11;
    m->m_e12 = e12;
    m->m_e13 = e13;
    m->m_e20 = e20;
    m->m_e21 = e21;
    m->m_e22 = e22;
    m->m_e23 = e23;
    m->m_e30 = e30;
    m->m_e31 = e31;
    m->m_e32 = e32;
    m->m_e33 = e33;
    return m;
}

std::shared_ptr<Matrix4x4> Matrix4x4::fromRows(std::vector<double> r0, std::vector<double> r1,
                                               std::vector<double> r2, std::vector<double> r3) {
    // Checked before indexing; a vector with fewer than four values throws, and any values past
    // the fourth are ignored.
    requireValues(4, "Math::Matrix4x4::fromRows", r0, r1, r2, r3);
    return fromRowMajor(r0[0], r0[1], r0[2], r0[3], r1[0], r1[1], r1[2], r1[3], r2[0], r2[1], r2[2], r2[3], r3[0],
                        r3[1], r3[2], r3[3]);
}

std::shared_ptr<Matrix4x4> Matrix4x4::fromColumns(std::vector<double> c0, std::vector<double> c1,
                                                  std::vector<double> c2, std::vector<double> c3) {
    requireValues(4, "Math::Matrix4x4::fromColumns", c0, c1, c2, c3);
    // Each argument is a column: c3[0] lands at e03 and c0[3] at e30.
    return fromRowMajor(c0[0], c1[0], c2[0], c3[0], c0[1], c1[1], c2[1], c3[1], c0[2], c1[2], c2[2], c3[2], c0[3],
                        c1[3], c2[3], c3[3]);
}

// placement normalises the quaternion first, so a non-unit q still gives a rotation block; an
// empty pointer throws from require.
std::shared_ptr<Matrix4x4> Matrix4x4::fromVec3Quat(std::shared_ptr<Vec3> t, std::shared_ptr<Quat> q) {
    return make(placement(valueOf(require(t, "Math::Matrix4x4::fromVec3Quat")),
                          valueOf(require(q, "Math::Matrix4x4::fromVec3Quat"))));
}

std::shared_ptr<Matrix4x4> Matrix4x4::transpose() const { return make(Values::transpose(valueOf(*this))); }

std::shared_ptr<Matrix4x4> Matrix4x4::copy() const { return make(valueOf(*this)); }

// Reads the bottom row directly, with no unpacking.
std::shared_ptr<Vec3> Matrix4x4::getTranslate() const { return Vec3::fromXYZ(m_e30, m_e31, m_e32); }

// Returns -t·Rᵀ, the translation of inverse(); for an identity block this is just -getTranslate().
std::shared_ptr<Vec3> Matrix4x4::getInvTranslate() const { return make(invTranslate(valueOf(*this))); }

// Through rigidInverse the result is the inverse only while the upper-left block is orthonormal
// and e33 is 1.
std::shared_ptr<Matrix4x4> Matrix4x4::inverse() const { return make(rigidInverse(valueOf(*this))); }

std::shared_ptr<Quat> Matrix4x4::getRotate() const { return make(rotationOf(valueOf(*this))); }

// The placement of a point: v·M with the translation, no division.
std::shared_ptr<Vec3> Matrix4x4::preMult(std::shared_ptr<Vec3> v) const {
    // Example: an identity block with bottom row (1, 2, 3) maps v = (1, 1, 1) to (2, 3, 4); e03,
    // e13, e23 and e33 are never read.
    const Vec3& p = require(v, "Math::Matrix4x4::preMult");
    double x = p.x(), y = p.y(), z = p.z();
    return Vec3::fromXYZ(((x * m_e00 + y * m_e10) + z * m_e20) + m_e30, ((x * m_e01 + y * m_e11) + z * m_e21) + m_e31,
                         ((x * m_e02 + y * m_e12) + z * m_e22) + m_e32);
}

// Column vector: M·(v, 1) divided by its fourth component, with 1 in place
// of e33 and without e03, e13, e23.
std::shared_ptr<Vec3> Matrix4x4::postMult(std::shared_ptr<Vec3> v) const {
    const Vec3& p = require(v, "Math::Matrix4x4::postMult");
    double x = p.x(), y = p.y(), z = p.z();
    // The bottom row serves as the projective row of a column-vector product. When that sum is
    // zero, d is infinite and the components become infinity or NaN.
    double d = 1.0 / (((m_e30 * x + m_e31 * y) + m_e32 * z) + 1.0);
    return Vec3::fromXYZ(((m_e00 * x + m_e01 * y) + m_e02 * z) * d, ((m_e10 * x + m_e11 * y) + m_e12 * z) * d,
                         ((m_e20 * x + m_e21 * y) + m_e22 * z) * d);
}

// A direction under the rotation block: v·R.
std::shared_ptr<Vec3> Matrix4x4::transform3x3(std::shared_ptr<Vec3> v) const {
    const Vec3& p = require(v, "Math::Matrix4x4::transform3x3");
    double x = p.x(), y = p.y(), z = p.z();
    // Same block as preMult, but the bottom row is not added, so the translation has no effect on
    // a direction.
    return Vec3::fromXYZ((x * m_e00 + y * m_e10) + z * m_e20, (x * m_e01 + y * m_e11) + z * m_e21,
                         (x * m_e02 + y * m_e12) + z * m_e22);
}

// Column vector: R·v, which undoes transform3x3 for an orthonormal R.
std::shared_ptr<Vec3> Matrix4x4::transform3x3inv(std::shared_ptr<Vec3> v) const {
    const Vec3& p = require(v, "Math::Matrix4x4::transform3x3inv");
    double x = p.x(), y = p.y(), z = p.z();
    // Reads the block by rows instead of columns, which is v·Rᵀ; this equals the inverse rotation
    // only when R is orthonormal.
    return Vec3::fromXYZ((x * m_e00 + y * m_e01) + z * m_e02, (x * m_e10 + y * m_e11) + z * m_e12,
                         (x * m_e20 + y * m_e21) + z * m_e22);
}

} // namespace Math

using Math::Matrix4x4;
using Math::require;
namespace Values = Math::Values;

// Entrywise over all sixteen entries, the bottom row and last column included, so the sum of two
// placements is generally not a placement.
std::shared_ptr<Matrix4x4> operator+(const std::shared_ptr<Matrix4x4>& a, const std::shared_ptr<Matrix4x4>& b) {
    return Values::make(Values::entrywise(Values::valueOf(require(a, "Math::Matrix4x4 operator+")),
                                          Values::valueOf(require(b, "Math::Matrix4x4 operator+")), std::plus<double>()));
}

std::shared_ptr<Matrix4x4> operator-(const std::shared_ptr<Matrix4x4>& a, const std::shared_ptr<Matrix4x4>& b) {
    return Values::make(Values::entrywise(Values::valueOf(require(a, "Math::Matrix4x4 operator-")),
                                          Values::valueOf(require(b, "Math::Matrix4x4 operator-")), std::minus<double>()));
}

// A is applied first: v·(A·B) = (v·A)·B.
std::shared_ptr<Matrix4x4> operator*(const std::shared_ptr<Matrix4x4>& a, const std::shared_ptr<Matrix4x4>& b) {
    return Values::make(Values::product(Values::valueOf(require(a, "Math::Matrix4x4 operator*")),
                                        Values::valueOf(require(b, "Math::Matrix4x4 operator*"))));
}
