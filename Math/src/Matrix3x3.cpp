/*
 * Builds 3x3 matrices held in shared pointers and computes their entrywise sum and difference,
 * their matrix product, and the product with a column vector. Each operation unpacks its operands
 * with valueOf into a plain row-major Matrix3x3Value and computes on that. It then packs the one
 * result through make, which goes through fromRowMajor, so the operands are never changed. The
 * free operators first pass each pointer through require, so an empty operand throws before any
 * entry is read.
 */
#include <Math/Matrix3x3.h>
#include <Math/Vec3.h>

#include "Require.h"
#include "Values.h"

#include <functional>
#include <vector>

namespace Math {
namespace Values {

// Copies the nine entries into e[row][column], so e[1][0] holds e10 and e[0][1] holds e01.
Matrix3x3Value valueOf(const Matrix3x3& m) {
    return {{{m.e00(), m.e01(), m.e02()}, {m.e10(), m.e11(), m.e12()}, {m.e20(), m.e21(), m.e22()}}};
}

std::shared_ptr<Matrix3x3> make(const Matrix3x3Value& m) {
    const auto& e = m.e;
    return Matrix3x3::fromRowMajor(e[0][0], e[0][1], e[0][2], e[1][0], e[1][1], e[1][2], e[2][0], e[2][1], e[2][2]);
}

} // namespace Values

std::shared_ptr<Matrix3x3> Matrix3x3::fromRowMajor(double e00, double e01, double e02, double e10, double e11,
                                                   double e12, double e20, double e21, double e22) {
    auto m = std::make_shared<Matrix3x3>();
    m->m_e00 = e00;
    m->m_e01 = e01;
    m->m_e02 = e02;
    m->m_e10 = e10;
    m->m_e11 = e11;
    m->m_e12 = e12;
    m->m_e20 = e20;
    m->m_e21 = e21;
    m->m_e22 = e22;
    return m;
}

// requireValues runs before any indexing, so a row with fewer than three values throws instead of
// being read past its end; values after the third are ignored.
std::shared_ptr<Matrix3x3> Matrix3x3::fromRows(std::vector<double> r0, std::vector<double> r1,
                                               std::vector<double> r2) {
    requireValues(3, "Math::Matrix3x3::fromRows", r0, r1, r2);
    return fromRowMajor(r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], r2[0], r2[1], r2[2]);
}

std::shared_ptr<Matrix3x3> Matrix3x3::fromColumns(std::vector<double> c0, std::vector<double> c1,
                                                  std::vector<double> c2) {
    requireValues(3, "Math::Matrix3x3::fromColumns", c0, c1, c2);
    // Each column supplies one entry of every row: c0[1] lands at e10. So fromColumns({1, 2, 3},
    // ...) gives a first column of 1, 2, 3, not a first row.
    return fromRowMajor(c0[0], c1[0], c2[0], c0[1], c1[1], c2[1], c0[2], c1[2], c2[2]);
}

// diag(2, 3, 4) puts 2, 3 and 4 at e00, e11 and e22 and zero everywhere else.
std::shared_ptr<Matrix3x3> Matrix3x3::diag(double a, double b, double c) {
    return fromRowMajor(a, 0.0, 0.0, 0.0, b, 0.0, 0.0, 0.0, c);
}

} // namespace Math

using Math::Matrix3x3;
using Math::require;
using Math::Vec3;
namespace Values = Math::Values;

std::shared_ptr<Matrix3x3> operator+(const std::shared_ptr<Matrix3x3>& a, const std::shared_ptr<Matrix3x3>& b) {
    return Values::make(Values::entrywise(Values::valueOf(require(a, "Math::Matrix3x3 operator+")),
                                          Values::valueOf(require(b, "Math::Matrix3x3 operator+")), std::plus<double>()));
}

std::shared_ptr<Matrix3x3> operator-(const std::shared_ptr<Matrix3x3>& a, const std::shared_ptr<Matrix3x3>& b) {
    return Values::make(Values::entrywise(Values::valueOf(require(a, "Math::Matrix3x3 operator-")),
                                          Values::valueOf(require(b, "Math::Matrix3x3 operator-")), std::minus<double>()));
}

std::shared_ptr<Matrix3x3> operator*(const std::shared_ptr<Matrix3x3>& a, const std::shared_ptr<Matrix3x3>& b) {
    Values::Matrix3x3Value l = Values::valueOf(require(a, "Math::Matrix3x3 operator*"));
    Values::Matrix3x3Value r = Values::valueOf(require(b, "Math::Matrix3x3 operator*"));
    Values::Matrix3x3Value p;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.e[row][col] = (l.e[row][0] * r.e[0][col] + l.e[row][1] * r.e[1][col]) + l.e[row][2] * r.e[2][col];
    return Values::make(p);
}

// A column vector on the right: A·v.
std::shared_ptr<Vec3> operator*(const std::shared_ptr<Matrix3x3>& a, const std::shared_ptr<Vec3>& v) {
    const Matrix3x3& m = require(a, "Math::Matrix3x3 operator*");
    const Vec3& p = require(v, "Math::Matrix3x3 operator*");
    // Each component is one matrix row dotted with (x, y, z), for example x' = e00·x + e01·y +
    // e02·z, summed in that order.
    return Vec3::fromXYZ((m.e00() * p.x() + m.e01() * p.y()) + m.e02() * p.z(),
                         (m.e10() * p.x() + m.e11() * p.y()) + m.e12() * p.z(),
                         (m.e20() * p.x() + m.e21() * p.y()) + m.e22() * p.z());
}
