#include "AngleBetweenVectors.h"

#include <Math/Vec3.h>

#include "Values.h"

#include <cmath>

namespace Values = Math::Values;

double angleBetweenVectors(std::shared_ptr<Math::Vec3> vector1, std::shared_ptr<Math::Vec3> vector2,
                           std::shared_ptr<Math::Vec3> rotVector) {
    return angleBetweenVectors(Values::valueOf(*vector1), Values::valueOf(*vector2), Values::valueOf(*rotVector));
}

double angleBetweenVectors(const Values::Vec3Value& vector1, const Values::Vec3Value& vector2,
                           const Values::Vec3Value& rotVector) {
    using Values::DoubleEpsilon;
    if (Values::length(vector1) < DoubleEpsilon || Values::length(vector2) < DoubleEpsilon)
        return 0.0;
    Values::Vec3Value u1 = Values::normal(vector1);
    Values::Vec3Value u2 = Values::normal(vector2);
    double d = Values::dot(u1, u2);
    // Rounding may carry the cosine just outside [-1, 1].
    if (d < -1.0)
        d = -1.0;
    if (d > 1.0)
        d = 1.0;
    double a = std::acos(d);
    return Values::dot(Values::cross(u1, u2), rotVector) < 0.0 ? -a : a;
}
