/*
 * Checks the registration function generated for the Probe bundle and the adapters it enters into
 * an EvaluatorContext: the order and keys of the entries, that factories make their class, how
 * static, member and operator adapters convert Any arguments and in which order, and when they
 * give Undefined instead of calling. Each test starts from a fresh context filled once in SetUp,
 * and reaches the adapters through the context's lookup and call methods, through callDynamic on
 * an object, or by the declared wrapper directly.
 */
#include "ProbeFixtures.h"

#include <tamble/EvaluatorContext.h>

#include <gtest/gtest.h>

using namespace ProbeTest;
using Tamble::Core::EvaluatorContext;
using Table = EvaluatorContext::Table;

// Adapters have external linkage; the tests reach two of them directly.
Tamble::Core::Any Probe_Machine_wrapper_scaled(Tamble::Core::Object* self, std::vector<Tamble::Core::Any> args);

namespace {

std::shared_ptr<Probe::Machine> machineOf(const Any& value) {
    // Gives an empty pointer when the object held is not a Probe::Machine.
    return std::dynamic_pointer_cast<Probe::Machine>(value.asObject());
}

struct Registered : ::testing::Test {
    void SetUp() override { Probe_register_factories(&context); }
    EvaluatorContext context;
};

} // namespace

TEST_F(Registered, EntriesInOrderOperatorsFirstThenClassByClass) {
    const std::vector<EvaluatorContext::Registration> expected{
        {Table::BinaryOperator, "Probe::operator_+::Probe.Machine::Probe.Machine"},
        {Table::BinaryOperator, "Probe::operator_*::Real::Probe.Machine"},
        {Table::UnaryOperator, "Probe::operator_-::Probe.Machine"},
        {Table::Factory, "Probe::Item"},
        {Table::Factory, "Probe::Machine"},
        {Table::StaticMethod, "Probe::Machine::make"},
        {Table::StaticMethod, "Probe::Machine::weighted"},
        {Table::StaticMethod, "Probe::Machine::isFast"},
        {Table::StaticMethod, "Probe::Machine::span"},
        {Table::Factory, "Probe::Turbo"},
        {Table::Factory, "Probe::Socketed"},
    };
    EXPECT_EQ(context.registrationLog(), expected);
    // A second call enters the same keys again, each replacing its entry.
    Probe_register_factories(&context);
    // The log keeps every registration, replaced or not, so two calls leave 22 entries.
    EXPECT_EQ(context.registrationLog().size(), 2 * expected.size());
    Probe_register_factories(nullptr); // no context: nothing to do
}

TEST_F(Registered, FactoriesMakeTheirClass) {
    for (const char* key : {"Probe::Item", "Probe::Machine", "Probe::Turbo"}) {
        auto factory = context.lookup(key);
        ASSERT_TRUE(factory.has_value()) << key;
        // The made object's type list ends with the key it was made under.
        EXPECT_EQ((*factory)()->getTypeList().back(), key);
    }
    EXPECT_FALSE(context.lookup("ProbeBase::Part").has_value()); // that bundle was not registered
}

TEST_F(Registered, StaticAdapterConvertsFromTheLastArgumentToTheFirst) {
    auto spare = std::make_shared<ProbeBase::Thing>();
    // The Int 5 is accepted for the Real speed, and a surplus third argument does not stop the
    // call.
    Any made = context.callStaticMethod("Probe::Machine::make", {Any(int64_t{5}), obj(spare), Any(true)});
    ASSERT_TRUE(made.isObject());
    EXPECT_EQ(machineOf(made)->speed(), 5.0);
    EXPECT_EQ(machineOf(made)->spare(), spare);

    // Both arguments wrong: the last one is looked at first.
    EXPECT_EQ(messageOf([&] { context.callStaticMethod("Probe::Machine::make", {Any::fromString("x"), Any(1.0)}); }),
              "Any does not represent an Object");
    // With a valid Thing last, the failing first argument is the one reported.
    EXPECT_EQ(messageOf([&] { context.callStaticMethod("Probe::Machine::make", {Any::fromString("x"), obj(spare)}); }),
              "Any does not represent a Real");
}

TEST_F(Registered, StaticAdapterWithArraysConvertsInOrder) {
    // The Int 2 inside the first array is accepted as a Real.
    Any result = context.callStaticMethod(
        "Probe::Machine::weighted",
        {Any::fromArray({Any(1.0), Any(int64_t{2})}), Any::fromArray({Any(3.0), Any(4.0)})});
    EXPECT_EQ(result, Any(11.0));
    EXPECT_EQ(messageOf([&] {
                  // Here arguments convert first to last: the bad element of the first array
                  // throws before the second argument, which is not an array, is looked at.
                  context.callStaticMethod("Probe::Machine::weighted",
                                           {Any::fromArray({Any::fromString("x")}), Any(1.0)});
              }),
              "Any does not represent a Real");
    // A Real where the first array belongs throws, though the second array is empty.
    EXPECT_EQ(messageOf([&] { context.callStaticMethod("Probe::Machine::weighted", {Any(1.0), Any::fromArray({})}); }),
              "Any does not represent an Array");
}

TEST_F(Registered, FixedSizeArrayShorterThanTheMethodReadsGivesUndefined) {
    struct Case {
        std::vector<Any> range;
        Any expected;
    };
    // Two values or more give a result, 3.0 for 1.0 and 4.0; fewer give Undefined without
    // throwing.
    const Case cases[] = {
        {{Any(1.0), Any(4.0)}, Any(3.0)},
        {{Any(1.0), Any(int64_t{4}), Any(9.0)}, Any(3.0)}, // values past the second are not read
        {{Any(1.0)}, Any()},
        {{}, Any()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(context.callStaticMethod("Probe::Machine::span", {Any::fromArray(c.range)}), c.expected)
            << c.range.size() << " values";
    // The array is converted before its length is judged: a bad element still throws.
    EXPECT_EQ(messageOf([&] { context.callStaticMethod("Probe::Machine::span", {Any::fromArray({Any::fromString("x")})}); }),
              "Any does not represent a Real");
}

TEST_F(Registered, AdaptersReturnUndefinedInsteadOfCallingWithMissingParts) {
    auto item = std::make_shared<Probe::Item>();
    struct Case {
        const char* what;
        std::function<Any()> call;
    };
    // A Machine with no spare Thing, used below as receiver and as operand.
    auto machine = Probe::Machine::make(1.0, nullptr);
    const Case cases[] = {
        {"too few arguments", [&] { return context.callStaticMethod("Probe::Machine::make", {Any(1.0)}); }},
        {"no arguments", [&] { return context.callStaticMethod("Probe::Machine::isFast", {}); }},
        {"required model of another model",
         [&] { return context.callStaticMethod("Probe::Machine::make", {Any(1.0), obj(item)}); }},
        {"operand of another model",
         [&] { return context.callBinaryOperator("Probe::operator_+::Probe.Machine::Probe.Machine", obj(machine), obj(item)); }},
        {"member method, too few arguments", [&] { return machine->callDynamic("weigh", {}); }},
        {"member method, receiver of another class", [&] { return Probe_Machine_wrapper_scaled(item.get(), {Any(2.0)}); }},
        {"member method, no receiver", [&] { return Probe_Machine_wrapper_scaled(nullptr, {Any(2.0)}); }},
    };
    // Every case must end in Undefined rather than throw or call the method.
    for (const auto& c : cases)
        EXPECT_TRUE(c.call().isUndefined()) << c.what;
}

TEST_F(Registered, OptionalModelArgumentArrivesEmpty) {
    auto machine = Probe::Machine::make(1.0, nullptr);
    auto first = std::make_shared<Probe::Item>();
    auto second = std::make_shared<Probe::Item>();
    first->setDynamic("weight", Any(2.0));
    second->setDynamic("weight", Any(3.0));
    // Both Items are weighed: 2.0 + 3.0 = 5.0.
    EXPECT_EQ(machine->callDynamic("weigh", {obj(first), obj(second)}), Any(5.0));
    EXPECT_EQ(machine->callDynamic("weigh", {obj(first), obj(machine)}), Any(2.0)); // another model: passed empty
}

TEST_F(Registered, BoolAndModelResults) {
    EXPECT_EQ(context.callStaticMethod("Probe::Machine::isFast", {obj(Probe::Machine::make(150.0, nullptr))}),
              Any(true));
    EXPECT_EQ(context.callStaticMethod("Probe::Machine::isFast", {obj(Probe::Machine::make(15.0, nullptr))}),
              Any(false));
}

TEST_F(Registered, OperatorsConvertLeftThenRight) {
    auto a = Probe::Machine::make(2.0, nullptr);
    auto b = Probe::Machine::make(3.0, nullptr);
    EXPECT_EQ(machineOf(context.callBinaryOperator("Probe::operator_+::Probe.Machine::Probe.Machine", obj(a), obj(b)))
                  ->speed(),
              5.0);
    // The Int 4 converts to Real, and 4 times speed 2 gives 8.
    EXPECT_EQ(machineOf(context.callBinaryOperator("Probe::operator_*::Real::Probe.Machine", Any(int64_t{4}), obj(a)))
                  ->speed(),
              8.0);
    EXPECT_EQ(machineOf(context.callUnaryOperator("Probe::operator_-::Probe.Machine", obj(b)))->speed(), -3.0);
    // The left operand is converted first, so its failure shows though the right one is Undefined
    // as well.
    EXPECT_EQ(messageOf([&] {
                  context.callBinaryOperator("Probe::operator_*::Real::Probe.Machine", Any::fromString("s"), Any());
              }),
              "Any does not represent a Real");
    // Left to right again: the Real on the left is not an Object.
    EXPECT_EQ(messageOf([&] { context.callBinaryOperator("Probe::operator_+::Probe.Machine::Probe.Machine", Any(1.0), obj(b)); }),
              "Any does not represent an Object");
}
