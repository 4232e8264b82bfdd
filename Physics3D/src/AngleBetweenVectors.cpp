/*
 * Gives the signed angle between two vectors: it normalises both, takes the arccos of their
 * clamped dot product, and signs the result by where their cross product points along rotVector.
 */
#include "AngleBetweenVectors.h"

#include <Math/Vec3.h>

#include "../../Math/src/Values.h"

#include <cmath>

double angleBetweenVectors(std::shared_ptr<Math::Vec3> vector1, std::shared_ptr<Math::Vec3> vector2,
                           std::shared_ptr<Math::Vec3> rotVector) {
    using Math::Values::DoubleEpsilon;
    if (vector1->length() < DoubleEpsilon || vector2->length() < DoubleEpsilon)
        return 0.0;
    std::shared_ptr<Math::Vec3> u1 = vector1->normal();
    std::shared_ptr<Math::Vec3> u2 = vector2->normal();
    double d = u1->dot(u2);
    // Rounding may carry the cosine just outside [-1, 1].
    if (d < -1.0)
        d = -1.0;
    if (d > 1.0)
        d = 1.0;
    double a = std::acos(d);
    // For example, (1,0,0) to (0,1,0) about (0,0,1) gives +pi/2, and about (0,0,-1) gives -pi/2.
    // Parallel vectors have a zero cross product, so they keep the positive sign.
    return u1->cross(u2)->dot(rotVector) < 0.0 ? -a : a;
}
