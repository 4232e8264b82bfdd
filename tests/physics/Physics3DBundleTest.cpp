/*
 * Checks the Physics3D model bundle through its registry and through its generated classes: which
 * factories and statics it registers, the type lists, entries and object fields of each class, and
 * how typed fields react to values of the wrong kind. Most cases run on a fixture whose context
 * holds the Physics, Physics1D and Physics3D bundles. They build models with make or directly,
 * write them through setDynamic, and read them back through getDynamic, the typed accessors and
 * extractObjectFieldsTo. The rule that recurs is narrowing: an object of the wrong model written
 * into a narrowed field leaves that field empty, while a value of the wrong kind throws and keeps
 * the old value.
 */
#include "support/ModelShape.h"

#include <Math/Matrix3x3.h>
#include <Math/Quat.h>
#include <Math/Vec3.h>
#include <Physics/Material.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Inertia.h>
#include <Physics1D/MateConnector.h>
#include <Physics3D/Body.h>
#include <Physics3D/Box.h>
#include <Physics3D/CollisionGroup.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Inertia.h>
#include <Physics3D/Kinematics.h>
#include <Physics3D/LinearVelocityMotor.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateAxisData.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/MateDamping.h>
#include <Physics3D/MateStiffness.h>
#include <Physics3D/ObjGeometry.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/RigidBody.h>
#include <Physics3D/System.h>
#include <Physics3D/Transform.h>

#include <gtest/gtest.h>

#include <random>

using namespace TambleTest;

namespace {

// Each TEST_F gets a fresh context with all three bundles registered, so make and callStaticMethod
// can reach models of any of them; the plain TEST cases either call the statics directly or build
// a context of their own.
struct Physics3DBundle : ::testing::Test {
    void SetUp() override {
        Physics_register_factories(&context);
        Physics1D_register_factories(&context);
        Physics3D_register_factories(&context);
    }
    EvaluatorContext context;
};

// Builds a Vec3 through its dynamic setters rather than typed ones, so the components pass through
// the dynamic-field path; the tensor tests read them back both ways, through x() and through
// getDynamic.
std::shared_ptr<Math::Vec3> vec3(double x, double y, double z) {
    auto v = std::make_shared<Math::Vec3>();
    v->setDynamic("x", Any(x));
    v->setDynamic("y", Any(y));
    v->setDynamic("z", Any(z));
    return v;
}

// Flattens the matrix row by row, e00 to e22, so a symmetric tensor with diagonal (1, 2, 3) and
// pairs 4, 5, 6 reads {1, 4, 5, 4, 2, 6, 5, 6, 3}.
std::vector<double> entriesOf(const std::shared_ptr<Math::Matrix3x3>& m) {
    return {m->e00(), m->e01(), m->e02(), m->e10(), m->e11(), m->e12(), m->e20(), m->e21(), m->e22()};
}

// Gives the axes in main, normal, cross order, along before around, which is not the sorted order
// the shapes test uses for the same six names; the create tests compare all six against one value,
// so the order only matters when reading a failure.
std::vector<double> axesOf(const Physics3D::MateAxisData& data) {
    return {data.along_main(), data.along_normal(), data.along_cross(),
            data.around_main(), data.around_normal(), data.around_cross()};
}

} // namespace

// The expected list holds 34 keys: the 32 factories in sorted order, with each static listed right
// after the factory of its class, as Inertia::symmetric_tensor follows Inertia.
TEST(Physics3DRegistration, ThirtyTwoFactoriesAndTwoStaticsInOrder) {
    const Strings expected{
        "factory Physics3D::Body",
        "factory Physics3D::BodyOrientedCoulombFriction",
        "factory Physics3D::Box",
        "factory Physics3D::CollisionGroup",
        "factory Physics3D::Cylinder",
        "factory Physics3D::Cylindrical",
        "factory Physics3D::DisableCollisionPair",
        "factory Physics3D::Geometry",
        "factory Physics3D::GeometryOrientedCoulombFriction",
        "factory Physics3D::Hinge",
        "factory Physics3D::Inertia",
        "static Physics3D::Inertia::symmetric_tensor",
        "factory Physics3D::Interaction",
        "factory Physics3D::Interaction1DOF",
        "factory Physics3D::Kinematics",
        "factory Physics3D::LinearSpring",
        "factory Physics3D::LinearVelocityMotor",
        "factory Physics3D::Mate",
        "factory Physics3D::MateAxisData",
        "static Physics3D::MateAxisData::create",
        "factory Physics3D::MateConnector",
        "factory Physics3D::MateDamping",
        "factory Physics3D::MateStiffness",
        "factory Physics3D::ObjGeometry",
        "factory Physics3D::OrientedCoulombFriction",
        "factory Physics3D::Prismatic",
        "factory Physics3D::RigidBody",
        "factory Physics3D::RotationalVelocityMotor",
        "factory Physics3D::SpringInteraction1DOF",
        "factory Physics3D::System",
        "factory Physics3D::TorsionSpring",
        "factory Physics3D::Transform",
        "factory Physics3D::TriMeshGeometry",
        "factory Physics3D::VelocityMotor",
    };
    // The whole sequence is compared, so a reordered, missing or extra key each fails the test.
    EXPECT_EQ(registeredKeys(Physics3D_register_factories), expected);

    EvaluatorContext context; // a second call registers the same keys again
    Physics3D_register_factories(&context);
    Physics3D_register_factories(&context);
    // Two calls log 68 registrations, 34 per call: a key that is already present is registered
    // again, not skipped.
    EXPECT_EQ(context.registrationLog().size(), 2 * expected.size());
    // Registering Physics3D alone adds none of the base bundle's keys, so a context that builds
    // Physics models also needs Physics_register_factories, as the fixture does.
    EXPECT_FALSE(context.lookup("Physics::Body").has_value());
}

// Every class of the bundle, with the type lists, orders and initialisation
// visits of its model text.
TEST_F(Physics3DBundle, ShapesOfTheClasses) {
    using namespace Physics3D;
    // recording<T> is passed as a factory here rather than called, so each fill builds a fresh
    // recording object; these aliases only shorten the table.
    const auto transform = recording<Transform>;
    const auto vector = recording<Math::Vec3>;
    const auto material = recording<Physics::Material>;
    // Type lists of the shared bases, written without the leading Tamble::Core::Object; each
    // derived list below is one of these with its own type appended through plus.
    const Strings geometry{"Physics::Charge", "Physics::Geometry", "Physics3D::Geometry"};
    const Strings friction{"Physics::ContactFrictionDefinition", "Physics::CoulombFriction",
                           "Physics3D::OrientedCoulombFriction"};
    const Strings interaction{"Physics::Interaction", "Physics3D::Interaction"};
    const Strings oneDof{"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Interaction1DOF"};
    const Strings spring{"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Interaction1DOF",
                         "Physics3D::SpringInteraction1DOF"};
    const Strings motor{"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Interaction1DOF",
                        "Physics3D::VelocityMotor"};
    const Strings mate{"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Mate"};
    // The six axis names in sorted order, shared by MateAxisData and its two derived models, which
    // add no entries of their own.
    const Strings axes{"along_cross", "along_main", "along_normal", "around_cross", "around_main", "around_normal"};
    const Strings motorEntries{"charges", "desired_speed", "enabled", "gain", "max_force", "min_force"};
    // Takes the list by value, so the shared base lists are never altered; ObjGeometry nests two
    // calls to append TriMeshGeometry and then itself.
    auto plus = [](Strings list, const std::string& name) {
        list.push_back(name);
        return list;
    };
    // All four mates share these fills, each field filled by a recording of its own narrowed
    // model; their last list then reads stiffness before damping, the reverse of the sorted order.
    const std::vector<std::pair<std::string, std::function<ObjectPtr()>>> mateFills{
        {"damping", recording<MateDamping>}, {"stiffness", recording<MateStiffness>}};

    // Entry names and the fifth list are written in sorted order, and a '-' marks a slot in the
    // fifth list where a listed object field gets no fill, as kinematics for RigidBody and
    // material for TriMeshGeometry. Interactions, springs, motors, CollisionGroup and the axis
    // models have no object fields to fill, so their last three lists are empty.
    const Shape shapes[] = {
        {"Physics3D::Body",
         {"Physics::Body", "Physics3D::Body"},
         {"inertia", "kinematics"},
         {{"kinematics", recording<Kinematics>}, {"inertia", recording<Inertia>}},
         {"inertia", "kinematics"},
         {"inertia", "kinematics"}},
        {"Physics3D::BodyOrientedCoulombFriction",
         plus(friction, "Physics3D::BodyOrientedCoulombFriction"),
         {"coefficient", "primary_direction", "reference_body", "secondary_coefficient", "viscosity"},
         {{"primary_direction", vector}, {"reference_body", recording<RigidBody>}},
         {"primary_direction", "reference_body"},
         {"reference_body", "primary_direction"}},
        {"Physics3D::Box",
         plus(geometry, "Physics3D::Box"),
         {"local_transform", "material", "size"},
         {{"material", material}, {"local_transform", transform}, {"size", vector}},
         {"local_transform", "material", "size"},
         {"size", "local_transform", "material"}},
        {"Physics3D::CollisionGroup", {"Physics3D::CollisionGroup"}, {"bodies", "geometries", "systems"}, {}, {}, {}},
        {"Physics3D::Cylinder",
         plus(geometry, "Physics3D::Cylinder"),
         {"height", "local_transform", "material", "radius"},
         {{"material", material}, {"local_transform", transform}},
         {"local_transform", "material"},
         {"local_transform", "material"}},
        {"Physics3D::Cylindrical",
         plus(mate, "Physics3D::Cylindrical"),
         {"charges", "damping", "enabled", "initial_angle", "position", "stiffness"},
         mateFills,
         {"damping", "stiffness"},
         {"stiffness", "damping"}},
        {"Physics3D::DisableCollisionPair",
         {"Physics3D::DisableCollisionPair"},
         {"group1", "group2"},
         {{"group2", recording<CollisionGroup>}, {"group1", recording<CollisionGroup>}},
         {"group1", "group2"},
         {"group1", "group2"}},
        {"Physics3D::Geometry",
         geometry,
         {"local_transform", "material"},
         {{"material", material}, {"local_transform", transform}},
         {"local_transform", "material"},
         {"local_transform", "material"}},
        {"Physics3D::GeometryOrientedCoulombFriction",
         plus(friction, "Physics3D::GeometryOrientedCoulombFriction"),
         {"coefficient", "primary_direction", "reference_geometry", "secondary_coefficient", "viscosity"},
         {{"primary_direction", vector}, {"reference_geometry", recording<Box>}},
         {"primary_direction", "reference_geometry"},
         {"reference_geometry", "primary_direction"}},
        {"Physics3D::Hinge",
         plus(mate, "Physics3D::Hinge"),
         {"charges", "damping", "enabled", "initial_angle", "stiffness"},
         mateFills,
         {"damping", "stiffness"},
         {"stiffness", "damping"}},
        {"Physics3D::Inertia",
         {"Physics::Inertia", "Physics3D::Inertia"},
         {"mass", "tensor"},
         {{"tensor", recording<Math::Matrix3x3>}},
         {"tensor"},
         {"tensor"}},
        {"Physics3D::Interaction", interaction, {"charges", "enabled"}, {}, {}, {}},
        {"Physics3D::Interaction1DOF", oneDof, {"charges", "enabled", "max_force", "min_force"}, {}, {}, {}},
        {"Physics3D::Kinematics",
         {"Physics::Kinematics", "Physics3D::Kinematics"},
         {"angularVelocity", "linearVelocity", "local_cm_transform", "local_transform"},
         {{"local_cm_transform", transform},
          {"angularVelocity", vector},
          {"linearVelocity", vector},
          {"local_transform", transform}},
         {"angularVelocity", "linearVelocity", "local_cm_transform", "local_transform"},
         {"local_transform", "linearVelocity", "angularVelocity", "local_cm_transform"}},
        {"Physics3D::LinearSpring",
         plus(spring, "Physics3D::LinearSpring"),
         {"charges", "damping", "enabled", "max_force", "min_force", "position", "stiffness"},
         {},
         {},
         {}},
        {"Physics3D::LinearVelocityMotor", plus(motor, "Physics3D::LinearVelocityMotor"), motorEntries, {}, {}, {}},
        {"Physics3D::Mate", mate, {"charges", "damping", "enabled", "stiffness"}, mateFills,
         {"damping", "stiffness"}, {"stiffness", "damping"}},
        {"Physics3D::MateAxisData", {"Physics3D::MateAxisData"}, axes, {}, {}, {}},
        {"Physics3D::MateConnector",
         {"Physics::Charge", "Physics3D::MateConnector"},
         {"main_axis", "normal", "position"},
         {{"normal", vector}, {"main_axis", vector}, {"position", vector}},
         {"main_axis", "normal", "position"},
         {"position", "main_axis", "normal"}},
        {"Physics3D::MateDamping", {"Physics3D::MateAxisData", "Physics3D::MateDamping"}, axes, {}, {}, {}},
        {"Physics3D::MateStiffness", {"Physics3D::MateAxisData", "Physics3D::MateStiffness"}, axes, {}, {}, {}},
        {"Physics3D::ObjGeometry",
         plus(plus(geometry, "Physics3D::TriMeshGeometry"), "Physics3D::ObjGeometry"),
         {"local_transform", "material", "path", "scale"},
         {{"material", material}, {"scale", vector}, {"local_transform", transform}},
         {"local_transform", "material", "scale"},
         {"scale", "local_transform", "material"}},
        {"Physics3D::OrientedCoulombFriction",
         friction,
         {"coefficient", "primary_direction", "secondary_coefficient", "viscosity"},
         {{"primary_direction", vector}},
         {"primary_direction"},
         {"primary_direction"}},
        {"Physics3D::Prismatic",
         plus(mate, "Physics3D::Prismatic"),
         {"charges", "damping", "enabled", "position", "stiffness"},
         mateFills,
         {"damping", "stiffness"},
         {"stiffness", "damping"}},
        {"Physics3D::RigidBody",
         {"Physics::Body", "Physics3D::Body", "Physics3D::RigidBody"},
         {"inertia", "kinematics"},
         {{"inertia", recording<Inertia>}},
         {"inertia", "-"},
         {"inertia"}},
        {"Physics3D::RotationalVelocityMotor",
         plus(motor, "Physics3D::RotationalVelocityMotor"),
         motorEntries,
         {},
         {},
         {}},
        {"Physics3D::SpringInteraction1DOF",
         spring,
         {"charges", "damping", "enabled", "max_force", "min_force", "stiffness"},
         {},
         {},
         {}},
        {"Physics3D::System",
         {"Physics::System", "Physics3D::System"},
         {"kinematically_controlled", "local_transform"},
         {{"local_transform", transform}},
         {"local_transform"},
         {"local_transform"}},
        {"Physics3D::TorsionSpring",
         plus(spring, "Physics3D::TorsionSpring"),
         {"angle", "charges", "damping", "enabled", "max_force", "min_force", "stiffness"},
         {},
         {},
         {}},
        {"Physics3D::Transform",
         {"Physics3D::Transform"},
         {"position", "rotation"},
         {{"rotation", recording<Math::Quat>}, {"position", vector}},
         {"position", "rotation"},
         {"position", "rotation"}},
        {"Physics3D::TriMeshGeometry",
         plus(geometry, "Physics3D::TriMeshGeometry"),
         {"local_transform", "material"},
         {{"local_transform", transform}},
         {"local_transform", "-"},
         {"local_transform"}},
        {"Physics3D::VelocityMotor", motor, motorEntries, {}, {}, {}},
    };
    // One shape per factory: the two statics have no class of their own, so the count is 32 rather
    // than 34.
    EXPECT_EQ(std::size(shapes), 32u);
    for (const auto& shape : shapes)
        checkShape(context, shape);
}

TEST(Physics3DInertia, SymmetricTensorPlacesTheDiagonalAndThePairs) {
    // The diagonal goes on the diagonal, a at (0,1) and (1,0), b at (0,2) and (2,0), c at (1,2)
    // and (2,1); with diag (1, 2, 3) and 4, 5, 6 the rows are {1,4,5}, {4,2,6}, {5,6,3}.
    auto matrix = Physics3D::Inertia::symmetric_tensor(vec3(1, 2, 3), 4, 5, 6);
    EXPECT_EQ(entriesOf(matrix), (std::vector<double>{1, 4, 5, 4, 2, 6, 5, 6, 3}));
    // Only the last type is checked, so the matrix model may sit under any bases.
    EXPECT_EQ(matrix->getTypeList().back(), "Math::Matrix3x3");

    // Any values, taken as given: the diagonal in place, each pair mirrored.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int i = 0; i < 1000; ++i) {
        auto diag = vec3(value(random), value(random), value(random));
        const double a = value(random), b = value(random), c = value(random);
        auto m = Physics3D::Inertia::symmetric_tensor(diag, a, b, c);
        // Exact double comparison holds because each entry is expected to be a given value placed
        // as it is, not a value computed from the inputs.
        ASSERT_EQ(entriesOf(m), (std::vector<double>{diag->x(), a, b, a, diag->y(), c, b, c, diag->z()}));
        EXPECT_EQ(diag->x(), diag->getDynamic("x").asReal()); // diag is not changed
    }
}

TEST(Physics3DInertia, SymmetricTensorWithoutADiagonalIsRefused) {
    // Pins the exact message, which names the static and the empty parameter; the EXPECT_THROW
    // that follows checks the exception type on its own.
    EXPECT_EQ(messageOf<std::invalid_argument>([] { Physics3D::Inertia::symmetric_tensor(nullptr, 1, 2, 3); }),
              "Physics3D::Inertia::symmetric_tensor: diag is empty");
    EXPECT_THROW(Physics3D::Inertia::symmetric_tensor(nullptr, 1, 2, 3), std::invalid_argument);
}

TEST_F(Physics3DBundle, SymmetricTensorThroughTheRegistry) {
    const std::string key = "Physics3D::Inertia::symmetric_tensor";
    const std::vector<double> expected{1, 4, 5, 4, 2, 6, 5, 6, 3};
    // Ints and reals are both taken for a, b and c, alone or mixed, and each of the three sets
    // gives the same matrix.
    for (const auto& scalars : {std::vector<Any>{Any(int64_t{4}), Any(int64_t{5}), Any(int64_t{6})},
                                std::vector<Any>{Any(4.0), Any(5.0), Any(6.0)},
                                std::vector<Any>{Any(4.0), Any(int64_t{5}), Any(6.0)}}) {
        // The diagonal comes first and the three scalars follow, the same order as the direct
        // call's parameters.
        std::vector<Any> args{obj(vec3(1, 2, 3))};
        args.insert(args.end(), scalars.begin(), scalars.end());
        Any result = context.callStaticMethod(key, args);
        ASSERT_TRUE(result.isObject());
        EXPECT_EQ(entriesOf(std::dynamic_pointer_cast<Math::Matrix3x3>(result.asObject())), expected);
    }

    struct Failure {
        std::vector<Any> args;
        const char* message;
    };
    // Because conversion runs from the last argument back, the first case reports the string in
    // third place even though its first argument, 1.0, is no Object either; only the second and
    // third cases get as far as the first argument. The fourth shows that a bool is not taken as a
    // Real.
    const Failure failures[] = {
        // converted from the last argument to the first
        {{Any(1.0), Any(4.0), Any::fromString("x"), Any(6.0)}, "Any does not represent a Real"},
        {{Any(), Any(4.0), Any(5.0), Any(6.0)}, "Any does not represent an Object"},
        {{Any(1.0), Any(4.0), Any(5.0), Any(6.0)}, "Any does not represent an Object"},
        {{obj(vec3(1, 2, 3)), Any(true), Any(5.0), Any(6.0)}, "Any does not represent a Real"},
    };
    for (const auto& f : failures)
        EXPECT_EQ(messageOf([&] { context.callStaticMethod(key, f.args); }), f.message);

    // Missing parts: Undefined, nothing called.
    EXPECT_TRUE(context.callStaticMethod(key, {obj(vec3(1, 2, 3)), Any(4.0), Any(5.0)}).isUndefined());
    EXPECT_TRUE(context.callStaticMethod(key, {}).isUndefined());
    // An object of another model in the diagonal's place also yields Undefined rather than an
    // error, unlike a non-object there, which throws.
    EXPECT_TRUE(
        context.callStaticMethod(key, {obj(std::make_shared<Math::Quat>()), Any(4.0), Any(5.0), Any(6.0)}).isUndefined());
}

TEST_F(Physics3DBundle, MateAxisDataCreateSetsAllSixAxes) {
    // A direct call with one value fills all six axes with it.
    auto direct = Physics3D::MateAxisData::create(0.5);
    EXPECT_EQ(axesOf(*direct), std::vector<double>(6, 0.5));
    // The directly built object's type list starts with Tamble::Core::Object, which the shape
    // lists leave out.
    EXPECT_EQ(direct->getTypeList(), (Strings{"Tamble::Core::Object", "Physics3D::MateAxisData"}));

    const std::string key = "Physics3D::MateAxisData::create";
    // An int argument is widened, so Any(int64_t{2}) gives 2.0 on every axis.
    const std::pair<Any, double> cases[] = {{Any(int64_t{2}), 2.0}, {Any(-0.25), -0.25}};
    for (const auto& [argument, value] : cases) {
        // The trailing string shows that arguments past the first are ignored rather than
        // converted, since a string as the first argument makes the call throw.
        Any result = context.callStaticMethod(key, {argument, Any::fromString("ignored")});
        auto data = std::dynamic_pointer_cast<Physics3D::MateAxisData>(result.asObject());
        ASSERT_TRUE(data);
        EXPECT_EQ(axesOf(*data), std::vector<double>(6, value));
        EXPECT_EQ(data->getTypeList().back(), "Physics3D::MateAxisData");
    }
    // A numeric string is not parsed and an empty Any is no Real either; with no argument at all
    // the call yields Undefined instead of throwing.
    EXPECT_EQ(messageOf([&] { context.callStaticMethod(key, {Any::fromString("1")}); }),
              "Any does not represent a Real");
    EXPECT_EQ(messageOf([&] { context.callStaticMethod(key, {Any()}); }), "Any does not represent a Real");
    EXPECT_TRUE(context.callStaticMethod(key, {}).isUndefined());
}

TEST_F(Physics3DBundle, MateStiffnessRefusesPlainAxisData) {
    // Hinge's damping and stiffness fields are narrowed to MateDamping and MateStiffness.
    auto hinge = make(context, "Physics3D::Hinge");
    auto damping = std::make_shared<Physics3D::MateDamping>();
    hinge->setDynamic("damping", obj(damping));
    hinge->setDynamic("stiffness", obj(std::make_shared<Physics3D::MateStiffness>()));
    // The plain MateAxisData from create is a base of MateStiffness but not a MateStiffness, so
    // the write empties stiffness instead of keeping the MateStiffness set just before it.
    hinge->setDynamic("stiffness", context.callStaticMethod("Physics3D::MateAxisData::create", {Any(1.0)}));
    EXPECT_TRUE(hinge->getDynamic("stiffness").isUndefined());
    std::vector<ObjectPtr> objects;
    // Object fields come out damping first, then stiffness, with the emptied field as a null
    // pointer.
    hinge->extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, (std::vector<ObjectPtr>{damping, nullptr}));
    hinge->setDynamic("damping", obj(std::make_shared<Physics3D::MateStiffness>())); // the sibling model
    // MateStiffness shares the MateAxisData base with MateDamping but is no MateDamping, so
    // damping is emptied the same way.
    EXPECT_EQ(std::static_pointer_cast<Physics3D::Mate>(hinge)->damping(), nullptr);
}

TEST_F(Physics3DBundle, MateChargesHoldOnlyThreeDimensionalConnectors) {
    auto connector = std::make_shared<Physics3D::MateConnector>();
    auto oneD = std::make_shared<Physics1D::MateConnector>();
    // One array mixing a Physics3D connector with a Physics1D one, reused for every key below.
    Any value = Any::fromArray({obj(connector), obj(oneD)});
    for (const char* key : {"Physics3D::Mate", "Physics3D::Hinge", "Physics3D::Prismatic", "Physics3D::Cylindrical"}) {
        auto mate = std::dynamic_pointer_cast<Physics3D::Mate>(make(context, key));
        mate->setDynamic("charges", Any(value));
        // Mate charges are narrowed element by element: the Physics1D connector becomes a null
        // slot and the array keeps its length of two.
        EXPECT_EQ(mate->charges(), (std::vector<std::shared_ptr<Physics3D::MateConnector>>{connector, nullptr}))
            << key;
        // getDynamic shows the emptied slot as Undefined rather than dropping it.
        EXPECT_EQ(mate->getDynamic("charges"), Any::fromArray({obj(connector), Any()})) << key;
    }
    // The interactions that are no mates keep any charge.
    for (const char* key : {"Physics3D::Interaction", "Physics3D::TorsionSpring", "Physics3D::LinearVelocityMotor"}) {
        auto interaction = make(context, key);
        interaction->setDynamic("charges", Any(value));
        // Interactions that are not mates give the array back unchanged, both connectors included.
        EXPECT_EQ(interaction->getDynamic("charges"), value) << key;
    }
}

TEST_F(Physics3DBundle, BodiesNarrowInertiaAndKinematics) {
    auto body = std::make_shared<Physics3D::RigidBody>();
    auto kinematics = std::make_shared<Physics3D::Kinematics>();
    body->setDynamic("kinematics", obj(kinematics));
    EXPECT_EQ(body->getDynamic("kinematics"), obj(kinematics));
    EXPECT_EQ(body->Physics::Body::kinematics(), kinematics); // one member

    body->setDynamic("inertia", obj(std::make_shared<Physics3D::Inertia>()));
    // RigidBody's inertia field takes only the Physics3D model, so this write empties it and the
    // Physics3D Inertia written before is gone.
    body->setDynamic("inertia", obj(std::make_shared<Physics1D::Inertia>()));
    EXPECT_TRUE(body->getDynamic("inertia").isUndefined());
    EXPECT_EQ(body->Physics::Body::inertia(), nullptr); // replaced, not kept
    std::vector<ObjectPtr> objects;
    // Object fields come out inertia first, then kinematics, the emptied inertia as null.
    body->extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, (std::vector<ObjectPtr>{nullptr, kinematics}));

    // The base-level setter takes a plain Physics::Inertia, which the narrowed setter would have
    // turned into an empty field.
    body->Physics::Body::setDynamic("inertia", obj(std::make_shared<Physics::Inertia>()));
    EXPECT_NE(body->Physics::Body::inertia(), nullptr);
    EXPECT_EQ(body->inertia(), nullptr); // the narrowed view hides another model
}

TEST_F(Physics3DBundle, ArrayFieldsNarrowTheirElementsAndKeepTheirValueOnAFailedWrite) {
    auto group = std::make_shared<Physics3D::CollisionGroup>();
    auto rigid = std::make_shared<Physics3D::RigidBody>();
    auto box = std::make_shared<Physics3D::Box>();
    // bodies is narrowed to RigidBody, so both the plain Physics3D::Body and the Box become empty
    // slots in place and the array keeps three elements.
    group->setDynamic("bodies", Any::fromArray({obj(rigid), obj(std::make_shared<Physics3D::Body>()), obj(box)}));
    EXPECT_EQ(group->getDynamic("bodies"), Any::fromArray({obj(rigid), Any(), Any()}));
    // geometries is narrowed to Physics3D::Geometry: the Box stays and the RigidBody becomes null.
    group->setDynamic("geometries", Any::fromArray({obj(box), obj(rigid)}));
    EXPECT_EQ(group->geometries(), (std::vector<std::shared_ptr<Physics3D::Geometry>>{box, nullptr}));
    // A non-array value throws and leaves the three-element array from the earlier write.
    EXPECT_EQ(messageOf([&] { group->setDynamic("bodies", Any(1.0)); }), "Any does not represent an Array");
    EXPECT_EQ(group->bodies().size(), 3u);

    auto system = std::make_shared<Physics3D::System>();
    system->setDynamic("kinematically_controlled", Any::fromArray({obj(rigid)}));
    EXPECT_EQ(messageOf([&] { system->setDynamic("kinematically_controlled", Any(2.0)); }),
              "Any does not represent an Array");
    // An element that is not an object makes the whole write throw, unlike an object of the wrong
    // model, which only empties its slot; kinematically_controlled keeps the one-element array
    // written first.
    EXPECT_EQ(messageOf([&] {
                  system->setDynamic("kinematically_controlled", Any::fromArray({obj(rigid), Any(1.0)}));
              }),
              "Any does not represent an Object");
    EXPECT_EQ(system->kinematically_controlled(), (std::vector<std::shared_ptr<Physics3D::RigidBody>>{rigid}));
}

TEST_F(Physics3DBundle, TransformFieldsTakeOnlyTheirModels) {
    auto transform = make(context, "Physics3D::Transform");
    auto position = vec3(1, 2, 3);
    auto rotation = std::make_shared<Math::Quat>();
    transform->setDynamic("position", obj(position));
    transform->setDynamic("rotation", obj(rotation));
    // An empty Any is not an Object, so it cannot clear the field: the write throws and position
    // keeps the Vec3.
    EXPECT_EQ(messageOf([&] { transform->setDynamic("position", Any()); }), "Any does not represent an Object");
    EXPECT_EQ(transform->getDynamic("position"), obj(position)); // not emptied that way
    // A Quat is an object, only of the wrong model, so this write succeeds and empties position.
    transform->setDynamic("position", obj(rotation));
    EXPECT_TRUE(transform->getDynamic("position").isUndefined());
    std::vector<ObjectPtr> objects;
    // Fields come out position then rotation, with position now null.
    transform->extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, (std::vector<ObjectPtr>{nullptr, rotation}));
}

TEST_F(Physics3DBundle, StringAndRealFields) {
    auto geometry = std::make_shared<Physics3D::ObjGeometry>();
    // The path is stored and read back exactly as given, whether or not a file exists there.
    geometry->setDynamic("path", Any::fromString("/no/such/file.obj"));
    EXPECT_EQ(geometry->path(), "/no/such/file.obj");
    // A Real is not converted to a String; the write throws and the path keeps its earlier value.
    EXPECT_EQ(messageOf([&] { geometry->setDynamic("path", Any(1.0)); }), "Any does not represent a String");
    EXPECT_EQ(geometry->getDynamic("path"), Any::fromString("/no/such/file.obj"));

    auto motor = std::make_shared<Physics3D::LinearVelocityMotor>();
    motor->setDynamic("enabled", Any(true));       // Physics::Interaction
    motor->setDynamic("max_force", Any(int64_t{8})); // Physics3D::Interaction1DOF
    motor->setDynamic("gain", Any(0.5));            // Physics3D::VelocityMotor
    EXPECT_TRUE(motor->enabled());
    // The int written to max_force reads back as the Real 8.0.
    EXPECT_EQ(motor->max_force(), 8.0);
    EXPECT_EQ(motor->gain(), 0.5);
    // A Real field that was never written reads 0.0.
    EXPECT_EQ(motor->desired_speed(), 0.0);
}

TEST_F(Physics3DBundle, SystemInitialisesItsTransformAndLeavesItAlone) {
    auto system = make(context, "Physics3D::System");
    // The transform is built by recording so that its init visit lands in hookLog.
    auto transform = recording<Physics3D::Transform>();
    auto position = vec3(1, 2, 3);
    transform->setDynamic("position", obj(position));
    system->setDynamic("local_transform", obj(transform));
    // Clearing after setup leaves only the visits that triggerOnInit makes.
    hookLog().clear();
    system->triggerOnInit();
    // Initialising the system visits its transform exactly once, and nothing else appears in the
    // log.
    EXPECT_EQ(hookLog(), std::vector<const Object*>{transform.get()});
    // Initialisation leaves the transform's position pointing at the same Vec3.
    EXPECT_EQ(transform->getDynamic("position"), obj(position));
}

// The bundle's only non-factory registrations are the two statics listed in the registration test,
// and none of its classes may register a member method.
TEST(Physics3DMemberMethods, NoClassHasAny) { expectNoMemberMethods(Physics3D_register_factories); }
