// Placements composed and inverted through 4x4 matrices, split again into a
// translation and a (normalised) rotation.
#include "PlacementValue.h"

namespace Values = Math::Values;

namespace {

PlacementValue split(const Values::Matrix4x4Value& m) {
    return {{m.e[3][0], m.e[3][1], m.e[3][2]}, Values::rotationOf(m)};
}

Values::Matrix4x4Value matrixOf(const PlacementValue& p) { return Values::placement(p.position, p.rotation); }

} // namespace

PlacementValue identityPlacement() { return {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}; }

// Row vectors: v·(Mb·Ma) applies b first, then a.
PlacementValue compose(const PlacementValue& a, const PlacementValue& b) {
    return split(Values::product(matrixOf(b), matrixOf(a)));
}

PlacementValue invert(const PlacementValue& p) { return split(Values::rigidInverse(matrixOf(p))); }
