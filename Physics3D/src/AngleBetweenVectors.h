#pragma once

#include "Values.h"

#include <Math/MathForward.h>

#include <memory>

// The signed angle in radians, in [-pi, pi], from vector1 to vector2:
// positive when the turn is right-handed about rotVector. 0 when either
// vector is shorter than the machine epsilon.
double angleBetweenVectors(std::shared_ptr<Math::Vec3> vector1, std::shared_ptr<Math::Vec3> vector2,
                           std::shared_ptr<Math::Vec3> rotVector);
double angleBetweenVectors(const Math::Values::Vec3Value& vector1, const Math::Values::Vec3Value& vector2,
                           const Math::Values::Vec3Value& rotVector);
