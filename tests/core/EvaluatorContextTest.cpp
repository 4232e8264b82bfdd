/*
 * Tests for EvaluatorContext, which keeps four string-keyed tables: object factories, static
 * methods, binary operators and unary operators. A later registration under a key replaces the
 * earlier one, null names and null function pointers are ignored, and lookups match keys exactly.
 * Calls on unknown keys return Undefined without running anything. Exceptions from registered
 * functions reach the caller, and registrationLog lists accepted registrations in the order they
 * were made, repeats included.
 */
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include <gtest/gtest.h>

#include <stdexcept>

using Tamble::Core::Any;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::Object;

namespace {

// Counts calls to count; tests reset it so that a zero proves a missing key ran nothing.
int g_calls = 0;

// The two factories differ only in the name of the Object they make, which is how replacement is
// observed.
std::shared_ptr<Object> makeA() { return std::make_shared<Object>("A"); }
std::shared_ptr<Object> makeB() { return std::make_shared<Object>("B"); }
Any count(std::vector<Any> args) {
    ++g_calls;
    return Any(static_cast<int64_t>(args.size()));
}
// Argument order shows in the result: lhs 5.0 and rhs Int 2 give 3.0, since asReal accepts an Int.
Any minus(Any lhs, Any rhs) { return Any(lhs.asReal() - rhs.asReal()); }
Any negate(Any operand) { return Any(-operand.asReal()); }
// With a String first argument, asReal throws; the test expects that to surface as
// std::runtime_error.
Any throwing(std::vector<Any> args) { return Any(args.at(0).asReal()); }

} // namespace

TEST(EvaluatorContext, LaterRegistrationReplaces) {
    EvaluatorContext context;
    context.registerFactory("Math::Vec3", makeA);
    context.registerFactory("Math::Vec3", makeB);
    auto factory = context.lookup("Math::Vec3");
    ASSERT_TRUE(factory.has_value());
    EXPECT_EQ((*factory)()->getName(), "B");
}

TEST(EvaluatorContext, MissingKeysFindNothing) {
    EvaluatorContext context;
    context.registerFactory("Math::Vec3", makeA);
    EXPECT_FALSE(context.lookup("Vec3").has_value());
    // Keys are not matched by suffix or ignoring case.
    EXPECT_FALSE(context.lookup("math::vec3").has_value());
    g_calls = 0;
    EXPECT_TRUE(context.callStaticMethod("Math::Vec3::fromXYZ", {}).isUndefined());
    EXPECT_TRUE(context.callBinaryOperator("Math::operator_-::Real::Real", Any(1.0), Any(2.0)).isUndefined());
    EXPECT_TRUE(context.callUnaryOperator("Math::operator_-::Real", Any(1.0)).isUndefined());
    EXPECT_EQ(g_calls, 0);
}

TEST(EvaluatorContext, TablesAreSeparateKeySpaces) {
    EvaluatorContext context;
    context.registerStaticMethod("k", count);
    context.registerBinaryOperatorMethod("k", minus);
    context.registerUnaryOperatorMethod("k", negate);
    // Registering "k" in the other three tables creates no factory.
    EXPECT_FALSE(context.lookup("k").has_value());
    g_calls = 0;
    EXPECT_EQ(context.callStaticMethod("k", {Any(1.0), Any(2.0)}), Any(int64_t{2}));
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(context.callBinaryOperator("k", Any(5.0), Any(int64_t{2})), Any(3.0)); // argument order kept
    EXPECT_EQ(context.callUnaryOperator("k", Any(4.0)), Any(-4.0));
}

TEST(EvaluatorContext, EmptyFunctionPointersRegisterNothing) {
    EvaluatorContext context;
    context.registerFactory("F", makeA);
    // A null factory leaves the earlier "A" entry in place instead of erasing it.
    context.registerFactory("F", nullptr);
    context.registerStaticMethod("S", nullptr);
    context.registerBinaryOperatorMethod("B", nullptr);
    context.registerUnaryOperatorMethod("U", nullptr);
    // A null name is ignored too, so "F" is not replaced by makeB.
    context.registerFactory(nullptr, makeB);
    ASSERT_TRUE(context.lookup("F").has_value());
    EXPECT_EQ((*context.lookup("F"))()->getName(), "A");
    EXPECT_TRUE(context.callStaticMethod("S", {}).isUndefined());
    EXPECT_TRUE(context.callBinaryOperator("B", Any(), Any()).isUndefined());
    EXPECT_TRUE(context.callUnaryOperator("U", Any()).isUndefined());
}

TEST(EvaluatorContext, ExceptionsOfTheFunctionPassThrough) {
    EvaluatorContext context;
    context.registerStaticMethod("T", throwing);
    EXPECT_THROW(context.callStaticMethod("T", {Any::fromString("x")}), std::runtime_error);
}

TEST(EvaluatorContext, RegistrationLogKeepsEveryEntryInOrder) {
    using Table = EvaluatorContext::Table;
    EvaluatorContext context;
    context.registerBinaryOperatorMethod("op", minus);
    context.registerFactory("F", makeA);
    context.registerStaticMethod("S", nullptr); // ignored, so not logged
    context.registerUnaryOperatorMethod("op", negate);
    // A replacement is logged as a new entry, so "F" appears twice.
    context.registerFactory("F", makeB);
    const std::vector<EvaluatorContext::Registration> expected{
        {Table::BinaryOperator, "op"}, {Table::Factory, "F"}, {Table::UnaryOperator, "op"}, {Table::Factory, "F"}};
    EXPECT_EQ(context.registrationLog(), expected);
}
