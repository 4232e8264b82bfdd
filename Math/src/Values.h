#pragma once

// The Math arithmetic on plain values. The model classes unpack their
// operands into these, compute, and pack the one result into a new object,
// so an operation built from others (fromTo, inverse, fromVec3Quat...)
// allocates nothing but its result. Every function keeps the evaluation
// order of the model operation it serves: results are exact to the bit.

#include <cstddef>
#include <memory>
#include <optional>

namespace Math {

class Vec3;
class Quat;
class Matrix3x3;
class Matrix4x4;

namespace Values {

struct Vec3Value {
    double x, y, z;
};

// Vector part first, scalar part last.
struct QuatValue {
    double x, y, z, w;
};

// e[row][column].
struct Matrix3x3Value {
    double e[3][3];
};

struct Matrix4x4Value {
    double e[4][4];
};

Vec3Value valueOf(const Vec3& v);
QuatValue valueOf(const Quat& q);
Matrix3x3Value valueOf(const Matrix3x3& m);
Matrix4x4Value valueOf(const Matrix4x4& m);

std::shared_ptr<Vec3> make(const Vec3Value& v);
std::shared_ptr<Quat> make(const QuatValue& q);
std::shared_ptr<Matrix3x3> make(const Matrix3x3Value& m);
std::shared_ptr<Matrix4x4> make(const Matrix4x4Value& m);

// Below this a length (an axis, a cross product, a vector an angle is
// measured from) counts as zero: the double machine epsilon, 2^-52.
constexpr double DoubleEpsilon = 0x1p-52;

// Vectors.
double length(const Vec3Value& v);
Vec3Value normal(const Vec3Value& v);
double dot(const Vec3Value& a, const Vec3Value& b);
Vec3Value cross(const Vec3Value& a, const Vec3Value& b);
Vec3Value orthogonalUnit(const Vec3Value& v);
Vec3Value sum(const Vec3Value& a, const Vec3Value& b);

// Quaternions.
QuatValue conj(const QuatValue& q);
QuatValue inverse(const QuatValue& q);
// q scaled to unit norm; nothing when the norm is not positive.
std::optional<QuatValue> unit(const QuatValue& q);
QuatValue angleAxis(double angle, const Vec3Value& axis);
QuatValue fromTo(const Vec3Value& from, const Vec3Value& to);
// The operator product a·b: a is applied first.
QuatValue product(const QuatValue& a, const QuatValue& b);
Vec3Value rotate(const QuatValue& q, const Vec3Value& v);

// Matrices of either size, entry by entry: op(a(r, c), b(r, c)).
template <class Matrix, class Op>
Matrix entrywise(Matrix a, const Matrix& b, Op op) {
    constexpr std::size_t n = sizeof(a.e) / sizeof(a.e[0]);
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            a.e[r][c] = op(a.e[r][c], b.e[r][c]);
    return a;
}

// 4x4 placements (row vectors on the left).
Matrix4x4Value product(const Matrix4x4Value& a, const Matrix4x4Value& b);
Matrix4x4Value transpose(const Matrix4x4Value& m);
Vec3Value invTranslate(const Matrix4x4Value& m);
Matrix4x4Value rigidInverse(const Matrix4x4Value& m);
QuatValue rotationOf(const Matrix4x4Value& m);
Matrix4x4Value placement(const Vec3Value& t, const QuatValue& q);

} // namespace Values
} // namespace Math
