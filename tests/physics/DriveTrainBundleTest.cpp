/*
 * Checks the DriveTrain bundle's classes through the shared ModelShape helpers. It covers which
 * factory keys the bundle registers, each class's type chain and field names, the order in which
 * init hooks fire, the typed accessors over dynamic fields, and how object and array fields narrow
 * what they accept. The fixture registers Physics, Physics1D, Physics3D and then DriveTrain into
 * one context, because the type chains shown here draw bases from all three earlier bundles.
 * Objects are made either by key through that context or directly with make_shared.
 */
#include "support/ModelShape.h"

#include <DriveTrain/DriveTrainForward.h>
#include <DriveTrain/Engine.h>
#include <DriveTrain/Gear.h>
#include <DriveTrain/HingeActuator.h>
#include <DriveTrain/PrismaticActuator.h>
#include <DriveTrain/RPMTorquePair.h>
#include <DriveTrain/Shaft.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Inertia.h>
#include <Physics1D/LinearConnector.h>
#include <Physics1D/LinearKinematics.h>
#include <Physics1D/MateConnector.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics1D/RotationalConnector.h>
#include <Physics1D/RotationalKinematics.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/MateDamping.h>
#include <Physics3D/MateStiffness.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/Transform.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TambleTest;

namespace {

struct DriveTrainBundle : ::testing::Test {
    void SetUp() override {
        Physics_register_factories(&context);
        Physics1D_register_factories(&context);
        Physics3D_register_factories(&context);
        DriveTrain_register_factories(&context);
    }
    // gtest builds a new fixture for each test, so registrations never carry over between tests.
    EvaluatorContext context;
};

} // namespace

TEST(DriveTrainRegistration, SevenFactoriesInOrderAndNothingElse) {
    // The seven keys, each prefixed "factory ", are sorted by name, and none comes from another
    // bundle.
    const Strings expected{
        "factory DriveTrain::Engine",
        "factory DriveTrain::Gear",
        "factory DriveTrain::HingeActuator",
        "factory DriveTrain::PrismaticActuator",
        "factory DriveTrain::RPMTorquePair",
        "factory DriveTrain::Shaft",
        "factory DriveTrain::TorqueMotor",
    };
    EXPECT_EQ(registeredKeys(DriveTrain_register_factories), expected);

    // Registering twice logs every entry again, so the log holds 2 × 7 = 14 entries rather than
    // being deduplicated.
    EvaluatorContext context;
    DriveTrain_register_factories(&context);
    DriveTrain_register_factories(&context);
    EXPECT_EQ(context.registrationLog().size(), 2 * expected.size());
}

TEST_F(DriveTrainBundle, ShapesOfTheClasses) {
    // A shorthand reused below for the shaft's output field.
    const auto connector = recording<Physics1D::MateConnector>;
    // The same three object fields are filled for both actuators, and stiffness and damping are
    // Physics3D mate data while connector_1d is a Physics1D connector.
    const std::vector<std::pair<std::string, std::function<ObjectPtr()>>> actuatorFills{
        {"stiffness", recording<Physics3D::MateStiffness>},
        {"damping", recording<Physics3D::MateDamping>},
        {"connector_1d", recording<Physics1D::RotationalConnector>}};
    // Field names are listed in byte order, so inherited names such as charges and enabled
    // interleave with each class's own.
    const Shape shapes[] = {
        // the upper-case name sorts first
        {"DriveTrain::Engine",
         {"Physics::Interaction", "Physics1D::Interaction", "DriveTrain::Engine"},
         {"RPMTorqueList", "charges", "enabled", "idleRPM", "idleTorque", "max_force", "min_force", "throttle"},
         {},
         {},
         {}},
        {"DriveTrain::Gear",
         {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::Mate", "DriveTrain::Gear"},
         {"charges", "damping", "enabled", "max_force", "min_force", "ratio", "stiffness"},
         {},
         {},
         {}},
        // bases in two bundles: Physics3D's joint over Physics' interaction
        {"DriveTrain::HingeActuator",
         {"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Mate", "Physics3D::Hinge",
          "DriveTrain::HingeActuator"},
         {"charges", "connector_1d", "damping", "enabled", "initial_angle", "stiffness"},
         actuatorFills,
         {"connector_1d", "damping", "stiffness"},
         {"connector_1d", "stiffness", "damping"}},
        {"DriveTrain::PrismaticActuator",
         {"Physics::Interaction", "Physics3D::Interaction", "Physics3D::Mate", "Physics3D::Prismatic",
          "DriveTrain::PrismaticActuator"},
         {"charges", "connector_1d", "damping", "enabled", "position", "stiffness"},
         actuatorFills,
         {"connector_1d", "damping", "stiffness"},
         {"connector_1d", "stiffness", "damping"}},
        {"DriveTrain::RPMTorquePair", {"DriveTrain::RPMTorquePair"}, {"rpm", "torque"}, {}, {}, {}},
        {"DriveTrain::Shaft",
         {"Physics::Body", "Physics1D::Body", "Physics1D::RotationalBody", "DriveTrain::Shaft"},
         {"inertia", "input", "kinematics", "output"},
         {{"inertia", recording<Physics1D::Inertia>},
          {"kinematics", recording<Physics1D::RotationalKinematics>},
          {"output", connector},
          {"input", recording<Physics1D::LinearConnector>}},
         {"inertia", "input", "kinematics", "output"},
         {"input", "output", "kinematics", "inertia"}},
        {"DriveTrain::TorqueMotor",
         {"Physics::Interaction", "Physics1D::Interaction", "DriveTrain::TorqueMotor"},
         {"charges", "enabled", "max_force", "min_force"},
         {},
         {},
         {}},
    };
    // One shape per registered key.
    EXPECT_EQ(std::size(shapes), 7u);
    for (const auto& shape : shapes)
        checkShape(context, shape);
}

// damping is set before connector_1d, yet the connector's hook fires first and the actuator's own
// hook fires last, so hook order comes from the class and not from the order of writes.
TEST_F(DriveTrainBundle, ActuatorHookRunsAfterItsConnectorAndMateData) {
    auto actuator = std::make_shared<Recording<DriveTrain::PrismaticActuator>>();
    auto connector = recording<Physics1D::LinearConnector>();
    auto damping = recording<Physics3D::MateDamping>();
    auto charge = recording<Physics3D::MateConnector>();
    actuator->setDynamic("damping", obj(damping));
    actuator->setDynamic("connector_1d", obj(connector));
    actuator->setDynamic("charges", Any::fromArray({obj(charge)})); // array elements are never triggered
    // The log is cleared right before triggering, so only this trigger's records are compared.
    hookLog().clear();
    actuator->triggerOnInit();
    const std::vector<const Object*> expected{connector.get(), damping.get(), actuator.get()};
    EXPECT_EQ(hookLog(), expected);
}

TEST_F(DriveTrainBundle, EngineCurve) {
    auto engine = std::make_shared<DriveTrain::Engine>();
    auto first = std::make_shared<DriveTrain::RPMTorquePair>();
    auto second = std::make_shared<DriveTrain::RPMTorquePair>();
    first->setDynamic("rpm", Any(int64_t{800}));
    first->setDynamic("torque", Any(120.5));
    // The Transform is not an RPMTorquePair, so the typed view shows nullptr in its slot and
    // reading back gives an undefined Any there; the list still has three entries.
    engine->setDynamic("RPMTorqueList",
                       Any::fromArray({obj(first), obj(second), obj(std::make_shared<Physics3D::Transform>())}));
    EXPECT_EQ(engine->RPMTorqueList(),
              (std::vector<std::shared_ptr<DriveTrain::RPMTorquePair>>{first, second, nullptr}));
    EXPECT_EQ(engine->getDynamic("RPMTorqueList"), Any::fromArray({obj(first), obj(second), Any()}));
    // rpm was written as the int64 800 and reads back as the Real 800.0.
    EXPECT_EQ(first->rpm(), 800.0);
    EXPECT_EQ(first->torque(), 120.5);

    // A failed write keeps the curve.
    EXPECT_EQ(messageOf([&] { engine->setDynamic("RPMTorqueList", Any(1.0)); }), "Any does not represent an Array");
    EXPECT_EQ(engine->RPMTorqueList().size(), 3u);

    // idleRPM is written as the int64 750 and stored as a Real, which is why the entry below holds
    // 750.0.
    engine->setDynamic("idleRPM", Any(int64_t{750}));
    engine->setDynamic("throttle", Any(0.3));
    std::vector<std::pair<std::string, Any>> entries;
    engine->extractEntriesTo(entries);
    // Entries follow the sorted field order RPMTorqueList, charges, enabled, idleRPM, …, so
    // idleRPM sits at index 3 and throttle comes last.
    EXPECT_EQ(entries.front().first, "RPMTorqueList");
    EXPECT_EQ(entries[3], (std::pair<std::string, Any>{"idleRPM", Any(750.0)}));
    EXPECT_EQ(entries.back(), (std::pair<std::string, Any>{"throttle", Any(0.3)}));
}

// The same field name takes a Real on Gear, where int64 4 widens to 4.0, but takes an object on
// both actuators, where a number is refused with an error message.
TEST_F(DriveTrainBundle, DampingIsARealOnAGearAndAnObjectOnAnActuator) {
    auto gear = make(context, "DriveTrain::Gear");
    gear->setDynamic("damping", Any(int64_t{4}));
    EXPECT_EQ(gear->getDynamic("damping"), Any(4.0));

    for (const char* key : {"DriveTrain::HingeActuator", "DriveTrain::PrismaticActuator"}) {
        auto actuator = make(context, key);
        EXPECT_EQ(messageOf([&] { actuator->setDynamic("damping", Any(4.0)); }), "Any does not represent an Object")
            << key;
        auto damping = std::make_shared<Physics3D::MateDamping>();
        actuator->setDynamic("damping", obj(damping));
        EXPECT_EQ(actuator->getDynamic("damping"), obj(damping)) << key;
    }
}

TEST_F(DriveTrainBundle, ConnectorFieldsTakeOneDimensionalConnectors) {
    // Each row gives the owner key, the field, the offered class and whether it is kept. A 3D
    // connector is refused where a 1D one is expected, and the shaft's kinematics must be
    // rotational.
    const Acceptance cases[] = {
        {"DriveTrain::HingeActuator", "connector_1d", "Physics1D::RotationalConnector", true},
        {"DriveTrain::HingeActuator", "connector_1d", "Physics3D::MateConnector", false},
        {"DriveTrain::PrismaticActuator", "connector_1d", "Physics1D::LinearConnector", true},
        {"DriveTrain::Shaft", "input", "Physics1D::MateConnector", true},
        {"DriveTrain::Shaft", "output", "Physics::Charge", false},
        // Physics1D::RotationalBody narrows the shaft's kinematics
        {"DriveTrain::Shaft", "kinematics", "Physics1D::RotationalKinematics", true},
        {"DriveTrain::Shaft", "kinematics", "Physics1D::LinearKinematics", false},
        {"DriveTrain::Shaft", "inertia", "Physics1D::Inertia", true},
        {"DriveTrain::Shaft", "inertia", "Physics3D::Inertia", false},
    };
    for (const auto& c : cases)
        checkAcceptance(context, c);

    // A fresh shaft reports one entry per object field, four in all, each a null pointer since
    // nothing was set.
    std::vector<ObjectPtr> objects;
    make(context, "DriveTrain::Shaft")->extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, std::vector<ObjectPtr>(4));
}

TEST_F(DriveTrainBundle, ChargesAreNarrowedByTheNearestMate) {
    auto oneD = std::make_shared<Physics1D::RotationalConnector>();
    auto threeD = std::make_shared<Physics3D::MateConnector>();
    Any value = Any::fromArray({obj(oneD), obj(threeD)});
    // The same two-element array goes to every class. Gear keeps only the 1D connector, both
    // actuators keep only the 3D one, and Engine and TorqueMotor keep both. Refused elements
    // become undefined slots instead of being dropped, so the length stays two.
    const std::pair<const char*, Any> cases[] = {
        {"DriveTrain::Gear", Any::fromArray({obj(oneD), Any()})},
        {"DriveTrain::HingeActuator", Any::fromArray({Any(), obj(threeD)})},
        {"DriveTrain::PrismaticActuator", Any::fromArray({Any(), obj(threeD)})},
        {"DriveTrain::Engine", value},
        {"DriveTrain::TorqueMotor", value},
    };
    for (const auto& [key, expected] : cases) {
        auto object = make(context, key);
        object->setDynamic("charges", Any(value));
        EXPECT_EQ(object->getDynamic("charges"), expected) << key;
        std::vector<std::pair<std::string, Any>> entries;
        object->extractEntriesTo(entries);
        // extractEntriesTo reports the narrowed array too, not the raw input.
        auto charges = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "charges"; });
        ASSERT_NE(charges, entries.end()) << key;
        EXPECT_EQ(charges->second, expected) << key;
    }
}

TEST(DriveTrainMemberMethods, NoClassHasAny) { expectNoMemberMethods(DriveTrain_register_factories); }
