#pragma once

#include "support/TreeBuilder.h"

// Complete, so that the models convert to the types that fields take.
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeType.h>

#include <string>

namespace TambleTest {

// The Math and Physics3D model declarations that test models name, as a
// host's analysis hands them in: typed fields, bound static methods, and
// placements whose position and rotation default to the identity. Only the
// members that the snap tests, the benchmarks and the assembly example use.
//
//   PhysicsModels lib(t);
//   auto part = t.model(doc, "Part", lib.rigidBody);
//   t.field(part, "pin", lib.connector);
//   t.assign(root, "a.pin.main_axis", lib.vector(0, 0, 1));
//   t.assign(root, "hinge.charges", lib.connectors(root, "a.pin", "b.pin"));
class PhysicsModels {
public:
    explicit PhysicsModels(TreeBuilder& t);

    // Math.Vec3.fromXYZ(x, y, z)
    Tamble::ExprPtr vector(double x, double y, double z);
    // Math.Quat.angleAxis(angle, Math.Vec3.fromXYZ(x, y, z))
    Tamble::ExprPtr turn(double angle, double x, double y, double z);
    // Math.Quat.fromXYZW(x, y, z, w)
    Tamble::ExprPtr quaternion(double x, double y, double z, double w);
    // A Real literal that reads back as exactly this double.
    Tamble::ExprPtr real(double value);
    // "a.b.c" as a name and member accesses, read from the object that an
    // assignment of `self` is evaluated in.
    Tamble::ExprPtr reference(const Tamble::ModelDeclPtr& self, const std::string& path);
    // [first, second], each a reference as above.
    Tamble::ExprPtr connectors(const Tamble::ModelDeclPtr& self, const std::string& first, const std::string& second);

    TreeBuilder& t;
    Tamble::DocPtr math, physics3d;
    Tamble::ModelDeclPtr vec3, quat;
    Tamble::MethodDeclPtr fromXYZ, fromXYZW, angleAxis;
    Tamble::ModelDeclPtr transform, kinematics, body, rigidBody, system, connector, mate, hinge, prismatic,
        cylindrical;
};

} // namespace TambleTest
