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

#include <tamble/EvaluatorContext.h>

#include "support/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

using Tamble::Core::Any;
using TambleTest::messageOf;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;
using Strings = std::vector<std::string>;

namespace {

std::vector<const Object*> g_hooks;

template <class Base>
struct Recording : Base {
    void onInit() override { g_hooks.push_back(this); }
};

template <class T>
std::function<ObjectPtr()> recording() {
    return [] { return std::make_shared<Recording<T>>(); };
}

Any obj(ObjectPtr object) { return Any::fromObject(std::move(object)); }

struct Field {
    std::string name;
    std::function<ObjectPtr()> make; // nullptr for the Real fields
};

// The classes as the bundle's description gives them: bases, fields in
// declaration order, the entries and object-field orders, the trigger order.
struct ClassCase {
    std::string name;
    Strings types;       // after "Tamble::Core::Object"
    std::vector<Field> fields;
    Strings entries;     // extractEntriesTo names
    Strings objects;     // extractObjectFieldsTo names
    Strings triggered;   // field objects whose hooks run, in order
};

const std::vector<ClassCase>& classes() {
    static const std::vector<ClassCase> cases = [] {
        auto hinge = recording<Physics3D::Hinge>();
        auto prismatic = recording<Physics3D::Prismatic>();
        auto body = recording<Physics3D::RigidBody>();
        auto output = recording<Simulation::Output>();
        auto input = recording<Simulation::Input>();
        std::vector<ClassCase> c;
        auto one = [&](const std::string& cls, const std::string& base, const std::string& field,
                       std::function<ObjectPtr()> make) {
            Strings types = base.empty() ? Strings{"Simulation::" + cls}
                                         : Strings{"Simulation::" + base, "Simulation::" + cls};
            c.push_back({cls, types, {{field, make}}, {field}, {field}, {field}});
        };
        one("HingeAngleOutput", "Output", "hinge", hinge);
        one("HingeAngularVelocityOutput", "Output", "hinge", hinge);
        c.push_back({"Input", {"Simulation::Input"}, {}, {}, {}, {}});
        one("InputSignal", "", "target", input);
        one("LinearVelocityMotorVelocityInput", "Input", "motor", recording<Physics3D::LinearVelocityMotor>());
        c.push_back({"Output", {"Simulation::Output"}, {}, {}, {}, {}});
        one("OutputSignal", "", "source", output);
        one("PrismaticPositionOutput", "Output", "prismatic", prismatic);
        one("PrismaticVelocityOutput", "Output", "prismatic", prismatic);
        c.push_back({"RealInputSignal",
                     {"Simulation::InputSignal", "Simulation::RealInputSignal"},
                     {{"value", nullptr}, {"target", input}},
                     {"target", "value"},
                     {"target"},
                     {"target"}});
        c.push_back({"RealOutputSignal",
                     {"Simulation::OutputSignal", "Simulation::RealOutputSignal"},
                     {{"value", nullptr}, {"source", output}},
                     {"source", "value"},
                     {"source"},
                     {"source"}});
        one("RigidBodyPositionOutput", "Output", "rigid_body", body);
        one("RigidBodyVelocityOutput", "Output", "rigid_body", body);
        one("RotationalVelocityMotor1DVelocityInput", "Input", "motor",
            recording<Physics1D::RotationalVelocityMotor>());
        one("RotationalVelocityMotorVelocityInput", "Input", "motor", recording<Physics3D::RotationalVelocityMotor>());
        one("TorqueMotorInput", "Input", "motor", recording<DriveTrain::TorqueMotor>());
        one("TorsionSpringAngleInput", "Input", "spring", recording<Physics3D::TorsionSpring>());
        c.push_back({"Vec3OutputSignal",
                     {"Simulation::OutputSignal", "Simulation::Vec3OutputSignal"},
                     {{"value", recording<Math::Vec3>()}, {"source", output}},
                     {"source", "value"},
                     {"source", "value"},
                     {"value", "source"}});
        return c;
    }();
    return cases;
}

struct Registered : ::testing::Test {
    void SetUp() override { Simulation_register_factories(&context); }
    ObjectPtr make(const std::string& cls) {
        auto factory = context.lookup("Simulation::" + cls);
        return factory ? (*factory)() : nullptr;
    }
    EvaluatorContext context;
};

} // namespace

TEST_F(Registered, EntryPointRegistersEighteenFactoriesAndThreeStaticMethodsInOrder) {
    using Table = EvaluatorContext::Table;
    std::vector<EvaluatorContext::Registration> expected;
    for (const auto& c : classes()) {
        expected.push_back({Table::Factory, "Simulation::" + c.name});
        if (c.name == "RealInputSignal" || c.name == "RealOutputSignal" || c.name == "Vec3OutputSignal")
            expected.push_back({Table::StaticMethod, "Simulation::" + c.name + "::create"});
    }
    ASSERT_EQ(expected.size(), 21u);
    EXPECT_EQ(context.registrationLog(), expected);
    Simulation_register_factories(&context);
    EXPECT_EQ(context.registrationLog().size(), 42u);
}

TEST_F(Registered, EveryClassFollowsItsDescription) {
    for (const auto& c : classes()) {
        SCOPED_TRACE(c.name);
        ObjectPtr object = make(c.name);
        ASSERT_TRUE(object);
        Strings types{"Tamble::Core::Object"};
        types.insert(types.end(), c.types.begin(), c.types.end());
        EXPECT_EQ(object->getTypeList(), types);

        std::map<const Object*, std::string> names;
        for (const auto& field : c.fields) {
            if (!field.make) {
                object->setDynamic(field.name, Any(int64_t{3}));
                EXPECT_EQ(object->getDynamic(field.name), Any(3.0));
                continue;
            }
            ObjectPtr value = field.make();
            names[value.get()] = field.name;
            object->setDynamic(field.name, obj(value));
            EXPECT_EQ(object->getDynamic(field.name), obj(value));
        }

        std::vector<std::pair<std::string, Any>> entries;
        object->setDynamic("extra", Any(1.0));
        object->extractEntriesTo(entries);
        Strings entryNames;
        for (const auto& entry : entries)
            entryNames.push_back(entry.first);
        Strings expectedEntries = c.entries;
        expectedEntries.push_back("extra");
        EXPECT_EQ(entryNames, expectedEntries);

        std::vector<ObjectPtr> objects;
        object->extractObjectFieldsTo(objects);
        Strings objectNames;
        for (const auto& o : objects)
            objectNames.push_back(names[o.get()]);
        EXPECT_EQ(objectNames, c.objects);

        g_hooks.clear();
        object->triggerOnInit();
        Strings triggered;
        for (const Object* o : g_hooks)
            triggered.push_back(names[o]);
        EXPECT_EQ(triggered, c.triggered);
    }
}

TEST_F(Registered, FieldsRefuseValuesOfTheWrongKindAndNarrowOtherModels) {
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

    auto torque = make("TorqueMotorInput"); // a name no level declares: a dynamic value
    torque->setDynamic("desired_speed", Any(2.0));
    EXPECT_EQ(torque->getDynamic("desired_speed"), Any(2.0));
}

TEST_F(Registered, CallDynamicAnswersEveryNameWithUndefined) {
    TambleTest::LogCapture log;
    for (const auto& c : classes())
        EXPECT_TRUE(make(c.name)->callDynamic("value", {Any(1.0)}).isUndefined()) << c.name;
    EXPECT_EQ(log.at(spdlog::level::err).size(), classes().size());
    EXPECT_EQ(log.lines()[0].text, "value was not found and will return Any::Undefined");
}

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
    EXPECT_EQ(vecOut->source(), nullptr); // not checked: stored empty

    std::vector<ObjectPtr> objects;
    Simulation::Vec3OutputSignal().extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, (std::vector<ObjectPtr>{nullptr, nullptr})); // source, value
}

TEST_F(Registered, CreateAdaptersConvertTheSecondArgumentFirst) {
    auto target = std::make_shared<Simulation::TorqueMotorInput>();
    Any made = context.callStaticMethod("Simulation::RealInputSignal::create", {Any(int64_t{3}), obj(target)});
    auto signal = std::dynamic_pointer_cast<Simulation::RealInputSignal>(made.asObject());
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->value(), 3.0);
    EXPECT_EQ(signal->target(), target);

    auto hingeOutput = std::make_shared<Simulation::HingeAngleOutput>();
    made = context.callStaticMethod("Simulation::RealInputSignal::create", {Any(1.0), obj(hingeOutput)});
    EXPECT_EQ(std::dynamic_pointer_cast<Simulation::RealInputSignal>(made.asObject())->target(), nullptr);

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
    const Case cases[] = {
        {"Simulation::RealInputSignal::create", {Any::fromString("x"), Any(1.0)}, "Any does not represent an Object"},
        {"Simulation::RealInputSignal::create", {Any::fromString("x"), obj(target)}, "Any does not represent a Real"},
        {"Simulation::RealOutputSignal::create", {Any(1.0), Any()}, "Any does not represent an Object"},
        {"Simulation::Vec3OutputSignal::create", {Any(1.0), obj(hingeOutput)}, "Any does not represent an Object"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { context.callStaticMethod(c.key, c.args); }), c.message) << c.key;
    for (const char* key : {"Simulation::RealInputSignal::create", "Simulation::RealOutputSignal::create",
                            "Simulation::Vec3OutputSignal::create"}) {
        EXPECT_TRUE(context.callStaticMethod(key, {Any(1.0)}).isUndefined()) << key; // too few arguments
        EXPECT_TRUE(context.callStaticMethod(key, {}).isUndefined()) << key;
    }
}
