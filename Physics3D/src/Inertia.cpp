// Inertia tensor of a rigid body from its principal diagonal and the three
// off-diagonal products of inertia.
#include <Physics3D/Inertia.h>

#include <Math/Matrix3x3.h>
#include <Math/Vec3.h>

#include <stdexcept>

namespace Physics3D {

std::shared_ptr<Math::Matrix3x3> Inertia::symmetric_tensor(std::shared_ptr<Math::Vec3> diag, double e01_10,
                                                           double e02_20, double e12_21) {
    // The registry adapter never gets here without a vector; a native caller might.
    if (!diag)
        throw std::invalid_argument("Physics3D::Inertia::symmetric_tensor: diag is empty");
    // The values are taken as given: no test of sign, finiteness or definiteness.
    return Math::Matrix3x3::fromRowMajor(diag->x(), e01_10, e02_20,  //
                                         e01_10, diag->y(), e12_21,  //
                                         e02_20, e12_21, diag->z());
}

} // namespace Physics3D
