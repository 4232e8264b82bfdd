/*
 * Builds the Math and Physics3D declarations once, in the constructor, through the shared
 * TreeBuilder, as typed and bound trees. It also offers helpers that turn doubles, dotted paths
 * and connector pairs into bound calls, Real literals and member accesses. The declarations and
 * expressions come from the builder, which keeps them and unbinds them on release.
 */
#include "support/PhysicsModels.h"

#include <tamble/Array.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/MemberAccess.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/PrimitiveType.h>
#include <tamble/VarDeclaration.h>

#include <cstdio>
#include <vector>

using namespace Tamble;

namespace TambleTest {

PhysicsModels::PhysicsModels(TreeBuilder& builder) : t(builder) {
    math = t.document("Math", "Math.tam");
    vec3 = t.model(math, "Vec3");
    quat = t.model(math, "Quat");
    for (const char* name : {"x", "y", "z"})
        t.field(vec3, name, t.realType());
    for (const char* name : {"x", "y", "z", "w"})
        t.field(quat, name, t.realType());
    // The static methods are declared before Transform, because the defaults below are vector()
    // and quaternion() calls bound to fromXYZ and fromXYZW.
    fromXYZ = t.staticMethod(vec3, "fromXYZ", vec3, {t.realType(), t.realType(), t.realType()});
    fromXYZW = t.staticMethod(quat, "fromXYZW", quat, {t.realType(), t.realType(), t.realType(), t.realType()});
    angleAxis = t.staticMethod(quat, "angleAxis", quat, {t.realType(), vec3});

    physics3d = t.document("Physics3D", "Physics3D.tam");
    transform = t.model(physics3d, "Transform");
    // The defaults make the identity placement: position (0, 0, 0) and rotation (0, 0, 0, 1).
    // Because each field has a value, a declaration-order sort emits one assignment step per field
    // rather than nested instances.
    t.field(transform, "position", vec3, vector(0, 0, 0));
    t.field(transform, "rotation", quat, quaternion(0, 0, 0, 1));
    kinematics = t.model(physics3d, "Kinematics");
    t.field(kinematics, "local_transform", transform);
    body = t.model(physics3d, "Body");
    t.field(body, "kinematics", kinematics);
    // RigidBody has no members of its own and inherits kinematics from Body. Hinge, Prismatic and
    // Cylindrical likewise inherit Mate's untyped charges, which connectors() fills.
    rigidBody = t.model(physics3d, "RigidBody", body);
    system = t.model(physics3d, "System");
    t.field(system, "local_transform", transform);
    // Array fields: left untyped, so that no step makes a single instance.
    t.field(system, "kinematically_controlled", nullptr);
    connector = t.model(physics3d, "MateConnector");
    for (const char* name : {"position", "main_axis", "normal"})
        t.field(connector, name, vec3);
    mate = t.model(physics3d, "Mate");
    t.field(mate, "charges", nullptr);
    hinge = t.model(physics3d, "Hinge", mate);
    t.field(hinge, "initial_angle", t.realType());
    prismatic = t.model(physics3d, "Prismatic", mate);
    t.field(prismatic, "position", t.realType());
    cylindrical = t.model(physics3d, "Cylindrical", mate);
    t.field(cylindrical, "initial_angle", t.realType());
    t.field(cylindrical, "position", t.realType());
}

ExprPtr PhysicsModels::real(double value) {
    char text[32];
    // %.17g prints 17 significant digits, enough for any double to read back unchanged; e.g. 1.0/3
    // prints as 0.33333333333333331, where plain %g would print 0.333333.
    std::snprintf(text, sizeof text, "%.17g", value);
    return t.realLit(text);
}

ExprPtr PhysicsModels::vector(double x, double y, double z) {
    return t.staticCall(fromXYZ, {real(x), real(y), real(z)});
}

ExprPtr PhysicsModels::quaternion(double x, double y, double z, double w) {
    return t.staticCall(fromXYZW, {real(x), real(y), real(z), real(w)});
}

ExprPtr PhysicsModels::turn(double angle, double x, double y, double z) {
    return t.staticCall(angleAxis, {real(angle), vector(x, y, z)});
}

ExprPtr PhysicsModels::reference(const ModelDeclPtr& self, const std::string& path) {
    // path gives self first, then one field per segment. The first field becomes a bound name and
    // each later one a member access on it, so "a.pin.main_axis" reads a, then .pin, then
    // .main_axis. An empty path leaves only self, and at(1) throws std::out_of_range.
    std::vector<NodePtr> nodes = t.path(self, path);
    ExprPtr expression = t.ref(nodes.at(1)->asVarDeclaration());
    for (size_t i = 2; i < nodes.size(); ++i)
        expression = t.member(expression, nodes[i]);
    return expression;
}

ExprPtr PhysicsModels::connectors(const ModelDeclPtr& self, const std::string& first, const std::string& second) {
    return t.array({reference(self, first), reference(self, second)});
}

} // namespace TambleTest
