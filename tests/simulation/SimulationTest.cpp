/*
 * Checks how the Simulation bundle registers its classes and how those classes behave. shapes()
 * describes each of eighteen classes by key, type list, entries, object-field makers, object-field
 * order and initialisation order. The registration test builds the expected log from that list
 * plus the three signal classes in kCreators. The SimulationBundle fixture registers the factories
 * into a fresh EvaluatorContext before each test. The rest covers dynamic reads and writes,
 * refusal of wrong-kind values, narrowing of object fields to the declared type, and the static
 * create functions, called directly and through callStaticMethod.
 */
#include <DriveTrain/TorqueMotor.h>
#include <Math/Vec3.h>
#include <Physics1D/RotationalVelocityMotor.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/LinearVelocityMotor.h>
#include <Physics3D/Prismatic.h>
#include <Physics3D/RigidBody.h>
#include <Physics3D/RotationalVelocityMotor.h>
#include <Physics3D/TorsionSpring.h>
#include <Simulation/HingeAngleOutput.h>
#include <Simulation/Input.h>
#include <Simulation/Output.h>
#include <Simulation/RealInputSignal.h>
#include <Simulation/RealOutputSignal.h>
#include <Simulation/TorqueMotorInput.h>
#include <Simulation/Vec3OutputSignal.h>

#include "support/LogCapture.h"
#include "support/Messages.h"
#include "support/ModelShape.h"

#include <tamble/EvaluatorContext.h>

#include <gtest/gtest.h>

using namespace TambleTest;

namespace {

// These are the classes whose registration also enters a static create method, logged directly
// after that class's factory entry.
const char* const kCreators[] = {"RealInputSignal", "RealOutputSignal", "Vec3OutputSignal"};

// The eighteen classes as the bundle describes them: bases, the entries and
// object-field orders, and the order in which field objects are initialised.
std::vector<Shape> shapes() {
    // Object makers shared by several classes whose one object field holds the same type; each is
    // stored as a std::function<ObjectPtr()> in the shape's maker map.
    auto hinge = recording<Physics3D::Hinge>;
    auto prismatic = recording<Physics3D::Prismatic>;
    auto body = recording<Physics3D::RigidBody>;
    auto output = recording<Simulation::Output>;
    auto input = recording<Simulation::Input>;
    std::vector<Shape> c;
    // Builds the shape of a class whose only entry is one object field, so the field name fills
    // the entry list, the maker map and both order lists.
    auto one = [&](const std::string& cls, const std::string& base, const std::string& field,
                   std::function<ObjectPtr()> make) {
        // With an empty base the type list holds only the class; for example,
        // one("HingeAngleOutput", "Output", ...) gives {"Simulation::Output",
        // "Simulation::HingeAngleOutput"}.
        Strings types = base.empty() ? Strings{"Simulation::" + cls} : Strings{"Simulation::" + base, "Simulation::" + cls};
        c.push_back({"Simulation::" + cls, types, {field}, {{field, make}}, {field}, {field}});
    };
    one("HingeAngleOutput", "Output", "hinge", hinge);
    one("HingeAngularVelocityOutput", "Output", "hinge", hinge);
    // The bare Input and Output bases declare no entries, so every list and the maker map stay
    // empty.
    c.push_back({"Simulation::Input", {"Simulation::Input"}, {}, {}, {}, {}});
    one("InputSignal", "", "target", input);
    one("LinearVelocityMotorVelocityInput", "Input", "motor", recording<Physics3D::LinearVelocityMotor>);
    c.push_back({"Simulation::Output", {"Simulation::Output"}, {}, {}, {}, {}});
    one("OutputSignal", "", "source", output);
    one("PrismaticPositionOutput", "Output", "prismatic", prismatic);
    one("PrismaticVelocityOutput", "Output", "prismatic", prismatic);
    // The value entry is not an object, so only target gets a maker and a place in the two orders.
    c.push_back({"Simulation::RealInputSignal",
                 {"Simulation::InputSignal", "Simulation::RealInputSignal"},
                 {"target", "value"},
                 {{"target", input}},
                 {"target"},
                 {"target"}});
    // This mirrors RealInputSignal with source as the only object field.
    c.push_back({"Simulation::RealOutputSignal",
                 {"Simulation::OutputSignal", "Simulation::RealOutputSignal"},
                 {"source", "value"},
                 {{"source", output}},
                 {"source"},
                 {"source"}});
    one("RigidBodyPositionOutput", "Output", "rigid_body", body);
    one("RigidBodyVelocityOutput", "Output", "rigid_body", body);
    one("RotationalVelocityMotor1DVelocityInput", "Input", "motor", recording<Physics1D::RotationalVelocityMotor>);
    one("RotationalVelocityMotorVelocityInput", "Input", "motor", recording<Physics3D::RotationalVelocityMotor>);
    one("TorqueMotorInput", "Input", "motor", recording<DriveTrain::TorqueMotor>);
    one("TorsionSpringAngleInput", "Input", "spring", recording<Physics3D::TorsionSpring>);
    // Both entries are objects here, and the orders differ: fields are extracted as source then
    // value, but value's object is initialised before source.
    c.push_back({"Simulation::Vec3OutputSignal",
                 {"Simulation::OutputSignal", "Simulation::Vec3OutputSignal"},
                 {"source", "value"},
                 {{"value", recording<Math::Vec3>}, {"source", output}},
                 {"source", "value"},
                 {"value", "source"}});
    return c;
}

// Each test gets its own context, so registrations never leak between tests; make() adds the
// "Simulation::" prefix to the class name.
struct SimulationBundle : ::testing::Test {
    void SetUp() override { Simulation_register_factories(&context); }
    ObjectPtr make(const std::string& cls) { return TambleTest::make(context, "Simulation::" + cls); }
    EvaluatorContext context;
};

} // namespace

// The expected log follows shapes() order, e.g. "factory Simulation::RealInputSignal" then "static
// Simulation::RealInputSignal::create".
TEST(SimulationRegistration, EighteenFactoriesAndThreeStaticMethodsInOrder) {
    Strings expected;
    for (const auto& shape : shapes()) {
        expected.push_back("factory " + shape.key);
        for (const char* creator : kCreators)
            if (shape.key == std::string("Simulation::") + creator)
                expected.push_back("static " + shape.key + "::create");
    }
    // Eighteen factories plus three statics is 21; asserting first stops a drifted shapes() list
    // from producing a misleading comparison below.
    ASSERT_EQ(expected.size(), 21u);
    EXPECT_EQ(registeredKeys(Simulation_register_factories), expected);

    // Registration does not skip keys it has already entered: each call appends all 21 entries
    // again, giving 42.
    EvaluatorContext context; // a second call enters the same keys again
    Simulation_register_factories(&context);
    Simulation_register_factories(&context);
    EXPECT_EQ(context.registrationLog().size(), 42u);
}

// checkShape compares each registered class in the fixture's context against its described shape.
TEST_F(SimulationBundle, EveryClassFollowsItsDescription) {
    for (const auto& shape : shapes())
        checkShape(context, shape);
}

// Writing the 64-bit integer 3 to a Real entry stores it as 3.0, so it reads back equal to
// Any(3.0).
TEST_F(SimulationBundle, RealValuesConvertInts) {
    for (const char* creator : {"RealInputSignal", "RealOutputSignal"}) {
        ObjectPtr signal = make(creator);
        signal->setDynamic("value", Any(int64_t{3}));
        EXPECT_EQ(signal->getDynamic("value"), Any(3.0)) << creator;
    }
}

// A refused write throws and leaves the old value in place; a write of an object of another kind
// is not refused but stored as null.
TEST_F(SimulationBundle, FieldsRefuseValuesOfTheWrongKindAndNarrowOtherModels) {
    auto signal = std::dynamic_pointer_cast<Simulation::RealInputSignal>(make("RealInputSignal"));
    signal->setDynamic("value", Any(1.5));
    EXPECT_EQ(messageOf([&] { signal->setDynamic("value", Any::fromString("x")); }), "Any does not represent a Real");
    EXPECT_EQ(signal->value(), 1.5);
    auto target = std::make_shared<Simulation::TorqueMotorInput>();
    signal->setDynamic("target", obj(target));
    EXPECT_EQ(messageOf([&] { signal->setDynamic("target", Any()); }), "Any does not represent an Object");
    EXPECT_EQ(signal->target(), target);
    signal->setDynamic("target", obj(std::make_shared<Simulation::HingeAngleOutput>()));
    EXPECT_EQ(signal->target(), nullptr); // an output is no input

    // The name is not declared on TorqueMotorInput or its base, so the write lands in the object's
    // dynamic values and reads back unchanged.
    auto torque = make("TorqueMotorInput"); // a name no level declares: a dynamic value
    torque->setDynamic("desired_speed", Any(2.0));
    EXPECT_EQ(torque->getDynamic("desired_speed"), Any(2.0));
}

TEST(SimulationRegistration, NoClassHasMemberMethods) { expectNoMemberMethods(Simulation_register_factories); }

// create sets both entries in one call and leaves the object unowned and unnamed, with its own
// class last in the type list.
TEST(SimulationCreate, BuildsTheSignalInOneCall) {
    auto target = std::make_shared<Simulation::TorqueMotorInput>();
    auto in = Simulation::RealInputSignal::create(2.5, target);
    EXPECT_EQ(in->value(), 2.5);
    EXPECT_EQ(in->target(), target);
    EXPECT_EQ(in->getOwner(), nullptr);
    EXPECT_EQ(in->getName(), "");
    EXPECT_EQ(in->getTypeList().back(), "Simulation::RealInputSignal");

    auto source = std::make_shared<Simulation::HingeAngleOutput>();
    auto out = Simulation::RealOutputSignal::create(-1.0, source);
    EXPECT_EQ(out->value(), -1.0);
    EXPECT_EQ(out->source(), source);

    auto vec = Math::Vec3::fromXYZ(1, 2, 3);
    auto vecOut = Simulation::Vec3OutputSignal::create(vec, nullptr);
    EXPECT_EQ(vecOut->value(), vec);
    // A null source is stored as given rather than rejected.
    EXPECT_EQ(vecOut->source(), nullptr); // not checked: stored empty

    std::vector<ObjectPtr> objects;
    // A default-built signal extracts its two object fields in field order, source then value,
    // both still null.
    Simulation::Vec3OutputSignal().extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, (std::vector<ObjectPtr>{nullptr, nullptr})); // source, value
}

TEST_F(SimulationBundle, CreateAdaptersConvertTheSecondArgumentFirst) {
    auto target = std::make_shared<Simulation::TorqueMotorInput>();
    // The adapter converts the integer 3 to the Real 3.0 before calling create.
    Any made = context.callStaticMethod("Simulation::RealInputSignal::create", {Any(int64_t{3}), obj(target)});
    auto signal = std::dynamic_pointer_cast<Simulation::RealInputSignal>(made.asObject());
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->value(), 3.0);
    EXPECT_EQ(signal->target(), target);

    auto hingeOutput = std::make_shared<Simulation::HingeAngleOutput>();
    // A HingeAngleOutput is not an Input, so the target is narrowed to null instead of raising an
    // error.
    made = context.callStaticMethod("Simulation::RealInputSignal::create", {Any(1.0), obj(hingeOutput)});
    EXPECT_EQ(std::dynamic_pointer_cast<Simulation::RealInputSignal>(made.asObject())->target(), nullptr);

    // An argument beyond the second is ignored.
    made = context.callStaticMethod("Simulation::RealOutputSignal::create", {Any(0.5), obj(hingeOutput), Any(true)});
    EXPECT_EQ(std::dynamic_pointer_cast<Simulation::RealOutputSignal>(made.asObject())->source(), hingeOutput);

    auto vec = Math::Vec3::fromXYZ(0, 0, 1);
    made = context.callStaticMethod("Simulation::Vec3OutputSignal::create", {obj(vec), obj(hingeOutput)});
    EXPECT_EQ(std::dynamic_pointer_cast<Simulation::Vec3OutputSignal>(made.asObject())->value(), vec);

    struct Case {
        const char* key;
        std::vector<Any> args;
        const char* message;
    };
    // In the first case both arguments are wrong, yet the message concerns the Object; this shows
    // the second argument is converted before the first.
    const Case cases[] = {
        {"Simulation::RealInputSignal::create", {Any::fromString("x"), Any(1.0)}, "Any does not represent an Object"},
        {"Simulation::RealInputSignal::create", {Any::fromString("x"), obj(target)}, "Any does not represent a Real"},
        {"Simulation::RealOutputSignal::create", {Any(1.0), Any()}, "Any does not represent an Object"},
        {"Simulation::Vec3OutputSignal::create", {Any(1.0), obj(hingeOutput)}, "Any does not represent an Object"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { context.callStaticMethod(c.key, c.args); }), c.message) << c.key;
    // With fewer than two arguments each adapter returns an undefined Any instead of throwing.
    for (const char* key : {"Simulation::RealInputSignal::create", "Simulation::RealOutputSignal::create",
                            "Simulation::Vec3OutputSignal::create"}) {
        EXPECT_TRUE(context.callStaticMethod(key, {Any(1.0)}).isUndefined()) << key; // too few arguments
        EXPECT_TRUE(context.callStaticMethod(key, {}).isUndefined()) << key;
    }
}
