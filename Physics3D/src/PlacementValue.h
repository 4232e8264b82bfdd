#pragma once

// A rigid placement of the snap assembly on plain values: the arithmetic of
// AffineTransform without its two shared Math objects, so a chain of products
// allocates nothing. AffineTransform computes through these functions, so
// both give the same bits.

#include "Values.h"

struct PlacementValue {
    Math::Values::Vec3Value position;
    Math::Values::QuatValue rotation;
};

// Translation (0, 0, 0), rotation (0, 0, 0, 1).
PlacementValue identityPlacement();
// (a * b)(p) = a(b(p)): b applied first.
PlacementValue compose(const PlacementValue& a, const PlacementValue& b);
PlacementValue invert(const PlacementValue& p);
