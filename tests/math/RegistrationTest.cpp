/*
 * Tests the scripting registration of the math classes. Math_register_factories fills an
 * EvaluatorContext with operator, factory and static-method entries, and registration also fills
 * the per-class member-method tables reached through callDynamic. Each adapter is checked against
 * the native function it wraps, on the order in which it converts its Any arguments, and on
 * returning Undefined when an argument is missing or belongs to another model. The Registered
 * fixture gives each test a freshly registered context. The last test runs in a child process so
 * that it sees the member tables before any registration.
 */
#include "MathFixtures.h"

#include <Math/MathForward.h>

#include "support/LogCapture.h"
#include <tamble/EvaluatorContext.h>

using namespace MathTest;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::ObjectPtr;
using Table = EvaluatorContext::Table;

// Adapters have external linkage; the receiver check is reached directly.
Tamble::Core::Any Math_Quat_wrapper_rotate(Tamble::Core::Object* self, std::vector<Tamble::Core::Any> args);

namespace {

// SetUp registers into the fixture's own context before each test body runs.
struct Registered : ::testing::Test {
    void SetUp() override { Math_register_factories(&context); }
    EvaluatorContext context;
};

// The numbers a result carries: a Real or Bool as one value, a Math object as
// its components.
std::vector<double> numbersOf(const Any& value) {
    // Real is tested before Bool. A Bool flattens to 1 or 0, so results of equals compare like
    // numbers.
    if (value.isReal())
        return {value.asReal()};
    if (value.isBool())
        return {value.asBool() ? 1.0 : 0.0};
    ObjectPtr object = value.asObject();
    if (auto v = std::dynamic_pointer_cast<Math::Vec3>(object))
        return components(v);
    if (auto q = std::dynamic_pointer_cast<Math::Quat>(object))
        return components(q);
    if (auto m = std::dynamic_pointer_cast<Math::Matrix3x3>(object))
        return components(m);
    if (auto m = std::dynamic_pointer_cast<Math::Matrix4x4>(object))
        return components(m);
    // Any other object flattens to an empty list, which fails every non-empty expectation.
    return {};
}

// Builds an Array of Reals, the form that row, column and Utils list arguments take.
Any reals(std::vector<double> values) {
    std::vector<Any> elements;
    for (double v : values)
        elements.emplace_back(v);
    return Any::fromArray(std::move(elements));
}

Any str(const char* text) { return Any::fromString(text); }

} // namespace

TEST_F(Registered, ContextEntriesInOrder) {
    // Operators come first, grouped by left class in the order Matrix3x3, Matrix4x4, Quat, Vec3.
    // Then, in the same class order and with Utils in its place, each factory is followed by its
    // static methods. Operator keys read Math::operator_<op>::<left type>::<right type>, with dots
    // inside type names and a single type for one-operand operators.
    const std::vector<EvaluatorContext::Registration> expected{
        {Table::BinaryOperator, "Math::operator_+::Math.Matrix3x3::Math.Matrix3x3"},
        {Table::BinaryOperator, "Math::operator_-::Math.Matrix3x3::Math.Matrix3x3"},
        {Table::BinaryOperator, "Math::operator_*::Math.Matrix3x3::Math.Matrix3x3"},
        {Table::BinaryOperator, "Math::operator_*::Math.Matrix3x3::Math.Vec3"},
        {Table::BinaryOperator, "Math::operator_+::Math.Matrix4x4::Math.Matrix4x4"},
        {Table::BinaryOperator, "Math::operator_-::Math.Matrix4x4::Math.Matrix4x4"},
        {Table::BinaryOperator, "Math::operator_*::Math.Matrix4x4::Math.Matrix4x4"},
        {Table::BinaryOperator, "Math::operator_*::Math.Quat::Real"},
        {Table::BinaryOperator, "Math::operator_*::Real::Math.Quat"},
        {Table::BinaryOperator, "Math::operator_*::Math.Quat::Math.Quat"},
        {Table::BinaryOperator, "Math::operator_/::Math.Quat::Real"},
        {Table::BinaryOperator, "Math::operator_/::Math.Quat::Math.Quat"},
        {Table::BinaryOperator, "Math::operator_+::Math.Quat::Math.Quat"},
        {Table::BinaryOperator, "Math::operator_-::Math.Quat::Math.Quat"},
        {Table::UnaryOperator, "Math::operator_-::Math.Quat"},
        {Table::BinaryOperator, "Math::operator_+::Math.Vec3::Math.Vec3"},
        {Table::BinaryOperator, "Math::operator_-::Math.Vec3::Math.Vec3"},
        {Table::BinaryOperator, "Math::operator_*::Real::Math.Vec3"},
        {Table::BinaryOperator, "Math::operator_*::Math.Vec3::Real"},
        {Table::BinaryOperator, "Math::operator_*::Math.Vec3::Math.Vec3"},
        {Table::BinaryOperator, "Math::operator_/::Math.Vec3::Real"},
        {Table::UnaryOperator, "Math::operator_-::Math.Vec3"},
        {Table::Factory, "Math::Matrix3x3"},
        {Table::StaticMethod, "Math::Matrix3x3::fromRowMajor"},
        {Table::StaticMethod, "Math::Matrix3x3::fromRows"},
        {Table::StaticMethod, "Math::Matrix3x3::fromColumns"},
        {Table::StaticMethod, "Math::Matrix3x3::diag"},
        {Table::Factory, "Math::Matrix4x4"},
        {Table::StaticMethod, "Math::Matrix4x4::fromRowMajor"},
        {Table::StaticMethod, "Math::Matrix4x4::fromRows"},
        {Table::StaticMethod, "Math::Matrix4x4::fromColumns"},
        {Table::StaticMethod, "Math::Matrix4x4::fromVec3Quat"},
        {Table::Factory, "Math::Quat"},
        {Table::StaticMethod, "Math::Quat::angleAxis"},
        {Table::StaticMethod, "Math::Quat::fromTo"},
        {Table::StaticMethod, "Math::Quat::normal"},
        {Table::StaticMethod, "Math::Quat::fromXYZW"},
        {Table::Factory, "Math::Utils"},
        {Table::StaticMethod, "Math::Utils::mean"},
        {Table::StaticMethod, "Math::Utils::median"},
        {Table::StaticMethod, "Math::Utils::harmonicMean"},
        {Table::StaticMethod, "Math::Utils::min"},
        {Table::StaticMethod, "Math::Utils::max"},
        {Table::StaticMethod, "Math::Utils::sum"},
        {Table::StaticMethod, "Math::Utils::equals"},
        {Table::Factory, "Math::Vec3"},
        {Table::StaticMethod, "Math::Vec3::fromXYZ"},
        {Table::StaticMethod, "Math::Vec3::X_AXIS"},
        {Table::StaticMethod, "Math::Vec3::Y_AXIS"},
        {Table::StaticMethod, "Math::Vec3::Z_AXIS"},
    };
    // The whole log is compared, so order and count both matter.
    EXPECT_EQ(context.registrationLog(), expected);
    // Registering again replaces every entry with the same one.
    Math_register_factories(&context);
    // The log keeps every registration, so a second one doubles its length.
    EXPECT_EQ(context.registrationLog().size(), 2 * expected.size());
    // A call after re-registering still reaches the right function.
    EXPECT_EQ(numbersOf(context.callStaticMethod("Math::Vec3::fromXYZ", {Any(1.0), Any(2.0), Any(3.0)})),
              (std::vector<double>{1, 2, 3}));
}

TEST_F(Registered, FactoriesMakeTheirClass) {
    for (const char* key : {"Math::Matrix3x3", "Math::Matrix4x4", "Math::Quat", "Math::Utils", "Math::Vec3"}) {
        auto factory = context.lookup(key);
        ASSERT_TRUE(factory.has_value()) << key;
        ObjectPtr made = (*factory)();
        // The type list is the base class followed by the class's own key.
        EXPECT_EQ(made->getTypeList(), (std::vector<std::string>{"Tamble::Core::Object", key}));
        // Each factory call makes a new object.
        EXPECT_NE(made, (*factory)()) << key;
    }
}

TEST_F(Registered, OperatorsComputeTheNativeOperators) {
    Vec3Ptr a = vec(1, 2, 3), b = vec(-4, 0.5, 6);
    QuatPtr p = quat(1, 2, 3, 4), q = quat(-0.5, 0.25, 2, 1);
    Matrix3x3Ptr m = Math::Matrix3x3::fromRowMajor(1, 2, 3, 4, 5, 6, 7, 8, 10);
    Matrix3x3Ptr n = Math::Matrix3x3::diag(2, -1, 0.5);
    // Normalised quaternions, so s and t are proper placements.
    Matrix4x4Ptr s = Math::Matrix4x4::fromVec3Quat(a, Math::Quat::normal(q));
    Matrix4x4Ptr t = Math::Matrix4x4::fromVec3Quat(b, Math::Quat::normal(p));
    struct Case {
        const char* key;
        Any lhs, rhs;
        std::vector<double> expected;
    };
    // Each registered operator must give exactly what the native operator gives on the same
    // operands. An Integer such as int64_t{3} is accepted where a Real is expected. Dividing a
    // vector by the Real 0 passes through to the native division. The dot product of two vectors
    // is one value, hence the braces around a * b.
    const Case binary[] = {
        {"Math::operator_+::Math.Matrix3x3::Math.Matrix3x3", obj(m), obj(n), components(m + n)},
        {"Math::operator_-::Math.Matrix3x3::Math.Matrix3x3", obj(m), obj(n), components(m - n)},
        {"Math::operator_*::Math.Matrix3x3::Math.Matrix3x3", obj(m), obj(n), components(m * n)},
        {"Math::operator_*::Math.Matrix3x3::Math.Vec3", obj(m), obj(a), components(m * a)},
        {"Math::operator_+::Math.Matrix4x4::Math.Matrix4x4", obj(s), obj(t), components(s + t)},
        {"Math::operator_-::Math.Matrix4x4::Math.Matrix4x4", obj(s), obj(t), components(s - t)},
        {"Math::operator_*::Math.Matrix4x4::Math.Matrix4x4", obj(s), obj(t), components(s * t)},
        {"Math::operator_*::Math.Quat::Real", obj(p), Any(int64_t{3}), components(p * 3.0)},
        {"Math::operator_*::Real::Math.Quat", Any(0.5), obj(p), components(0.5 * p)},
        {"Math::operator_*::Math.Quat::Math.Quat", obj(p), obj(q), components(p * q)},
        {"Math::operator_/::Math.Quat::Real", obj(p), Any(8.0), components(p / 8.0)},
        {"Math::operator_/::Math.Quat::Math.Quat", obj(p), obj(q), components(p / q)},
        {"Math::operator_+::Math.Quat::Math.Quat", obj(p), obj(q), components(p + q)},
        {"Math::operator_-::Math.Quat::Math.Quat", obj(p), obj(q), components(p - q)},
        {"Math::operator_+::Math.Vec3::Math.Vec3", obj(a), obj(b), components(a + b)},
        {"Math::operator_-::Math.Vec3::Math.Vec3", obj(a), obj(b), components(a - b)},
        {"Math::operator_*::Real::Math.Vec3", Any(-2.0), obj(a), components(-2.0 * a)},
        {"Math::operator_*::Math.Vec3::Real", obj(a), Any(int64_t{4}), components(a * 4.0)},
        {"Math::operator_*::Math.Vec3::Math.Vec3", obj(a), obj(b), {a * b}},
        {"Math::operator_/::Math.Vec3::Real", obj(a), Any(0.0), components(a / 0.0)},
    };
    for (const auto& c : binary)
        EXPECT_TRUE(exactly(numbersOf(context.callBinaryOperator(c.key, c.lhs, c.rhs)), c.expected)) << c.key;
    // The scalar product is a plain Real; the one-operand minus of a quaternion negates all four.
    EXPECT_TRUE(context.callBinaryOperator("Math::operator_*::Math.Vec3::Math.Vec3", obj(a), obj(b)).isReal());
    EXPECT_TRUE(exactly(numbersOf(context.callUnaryOperator("Math::operator_-::Math.Quat", obj(p))), {-1, -2, -3, -4}));
    // Negating 0 gives -0.0, which exactly checks.
    EXPECT_TRUE(exactly(numbersOf(context.callUnaryOperator("Math::operator_-::Math.Vec3", obj(vec(0, 1, 2)))),
                        {-0.0, -1, -2}));
}

TEST_F(Registered, StaticMethodsCallTheNativeFunctions) {
    Vec3Ptr a = vec(1, 2, 3);
    QuatPtr zero = quat(0, 0, 0, 0);
    const std::vector<double> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* key;
        std::vector<Any> args;
        std::vector<double> expected;
    };
    // Longer arrays are accepted and their extra values ignored (60 and 17), and Integers convert
    // to Reals. The axis methods ignore any arguments, even a String and an Undefined. min skips
    // the NaN and gives 1, and max of an empty array gives 0. harmonicMean of 1, 2, 4 is 3 / 1.75.
    // equals treats 1 and 1.00000001 as equal.
    const Case cases[] = {
        {"Math::Matrix3x3::fromRowMajor",
         {Any(1.0), Any(2.0), Any(3.0), Any(4.0), Any(5.0), Any(6.0), Any(7.0), Any(8.0), Any(int64_t{9})},
         nine},
        {"Math::Matrix3x3::fromRows", {reals({1, 2, 3}), reals({4, 5, 6, 60}), reals({7, 8, 9})}, nine},
        {"Math::Matrix3x3::fromColumns", {reals({1, 4, 7}), reals({2, 5, 8}), reals({3, 6, 9})}, nine},
        {"Math::Matrix3x3::diag", {Any(1.0), Any(2.0), Any(3.0)}, {1, 0, 0, 0, 2, 0, 0, 0, 3}},
        {"Math::Matrix4x4::fromRowMajor",
         {Any(1.0), Any(0.0), Any(0.0), Any(0.0), Any(0.0), Any(2.0), Any(0.0), Any(0.0), Any(0.0), Any(0.0), Any(3.0),
          Any(0.0), Any(4.0), Any(5.0), Any(6.0), Any(1.0)},
         {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1}},
        {"Math::Matrix4x4::fromRows",
         {reals({1, 2, 3, 4}), reals({5, 6, 7, 8}), reals({9, 10, 11, 12}), reals({13, 14, 15, 16, 17})},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"Math::Matrix4x4::fromColumns",
         {reals({1, 2, 3, 4}), reals({5, 6, 7, 8}), reals({9, 10, 11, 12}), reals({13, 14, 15, 16})},
         {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}},
        {"Math::Matrix4x4::fromVec3Quat", {obj(a), obj(quat(0, 0, 0, 2))}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"Math::Quat::angleAxis", {Any(Pi / 2), obj(vec(0, 0, 1))}, {0, 0, 0.7071067811865475, 0.7071067811865476}},
        {"Math::Quat::fromTo", {obj(vec(1, 0, 0)), obj(vec(-1, 0, 0))}, {0, -1, 0, 0}},
        {"Math::Quat::normal", {obj(quat(0, 0, 0, 2))}, {0, 0, 0, 1}},
        {"Math::Quat::fromXYZW", {Any(1.0), Any(2.0), Any(int64_t{3}), Any(4.0)}, {1, 2, 3, 4}},
        {"Math::Utils::mean", {reals({1, 2})}, {1.5}},
        {"Math::Utils::median", {reals({3, 1, 2})}, {2}},
        {"Math::Utils::harmonicMean", {reals({1, 2, 4})}, {1.7142857142857142}},
        {"Math::Utils::min", {reals({2, NaN, 1})}, {1}},
        {"Math::Utils::max", {reals({})}, {0}},
        {"Math::Utils::sum", {Any::fromArray({Any(int64_t{1}), Any(2.5)})}, {3.5}},
        {"Math::Utils::equals", {Any(1.0), Any(1.00000001)}, {1}},
        {"Math::Vec3::fromXYZ", {Any(int64_t{1}), Any(int64_t{2}), Any(int64_t{3})}, {1, 2, 3}},
        {"Math::Vec3::X_AXIS", {str("any"), Any()}, {1, 0, 0}},
        {"Math::Vec3::Y_AXIS", {}, {0, 1, 0}},
        {"Math::Vec3::Z_AXIS", {Any(1.0)}, {0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(numbersOf(context.callStaticMethod(c.key, c.args)), c.expected)) << c.key;
    // equals answers with a Bool, not a Real.
    EXPECT_TRUE(context.callStaticMethod("Math::Utils::equals", {Any(1.0), Any(1.00000001)}).isBool());
    EXPECT_EQ(context.callStaticMethod("Math::Utils::equals", {Any(1.0), Any(1.1)}), Any(false));
    // The adapter returns the same object normal returns, not a copy.
    EXPECT_EQ(context.callStaticMethod("Math::Quat::normal", {obj(zero)}), obj(zero))
        << "the zero quaternion comes back as the very object";
}

TEST_F(Registered, MemberMethodTables) {
    Vec3Ptr v = vec(1, 2, 3);
    Vec3Ptr w = vec(4, 5, 6);
    QuatPtr q = Math::Quat::angleAxis(0.8, vec(1, -1, 2));
    Matrix4x4Ptr m = Math::Matrix4x4::fromVec3Quat(vec(1, 2, 3), q);
    struct Case {
        ObjectPtr receiver;
        const char* name;
        std::vector<Any> args;
        std::vector<double> expected;
    };
    // Extra arguments are ignored, as with getTranslate. The dot product is 4 + 10 + 18 = 32, and
    // the cross product is (12 - 15, 12 - 6, 5 - 8).
    const Case cases[] = {
        {m, "inverse", {}, components(m->inverse())},
        {m, "postMult", {obj(w)}, components(m->postMult(w))},
        {m, "preMult", {obj(w)}, components(m->preMult(w))},
        {m, "transform3x3", {obj(w)}, components(m->transform3x3(w))},
        {m, "transform3x3inv", {obj(w)}, components(m->transform3x3inv(w))},
        {m, "transpose", {}, components(m->transpose())},
        {m, "getInvTranslate", {}, components(m->getInvTranslate())},
        {m, "getTranslate", {str("ignored")}, {1, 2, 3}},
        {m, "getRotate", {}, components(m->getRotate())},
        {m, "copy", {}, components(m)},
        {q, "rotate", {obj(w)}, components(q->rotate(w))},
        {q, "conj", {}, components(q->conj())},
        {q, "inverse", {}, components(q->inverse())},
        {v, "length", {}, {v->length()}},
        {v, "normal", {}, components(v->normal())},
        {v, "dot", {obj(w)}, {32}},
        {v, "cross", {obj(w)}, {-3, 6, -3}},
        {v, "getOrthogonalUnitVector", {}, components(v->getOrthogonalUnitVector())},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(exactly(numbersOf(c.receiver->callDynamic(c.name, c.args)), c.expected)) << c.name;
    EXPECT_TRUE(v->callDynamic("dot", {obj(w)}).isReal());

    // Tables are per class: no other class answers these names.
    TambleTest::LogCapture log;
    Matrix3x3Ptr m3 = Math::Matrix3x3::diag(1, 1, 1);
    ObjectPtr utils = std::make_shared<Math::Utils>();
    // Matrix3x3 and Utils answer none of these names, and a static method such as fromXYZ is not a
    // member method.
    const std::pair<ObjectPtr, const char*> missing[] = {
        {q, "length"}, {v, "inverse"}, {m, "rotate"}, {m3, "inverse"}, {m3, "copy"}, {utils, "mean"}, {v, "fromXYZ"},
    };
    for (const auto& [receiver, name] : missing) {
        // Cleared before each call, so the count below belongs to that name alone.
        log.clear();
        // A missing name returns Undefined even though an argument is passed.
        EXPECT_TRUE(receiver->callDynamic(name, {obj(w)}).isUndefined()) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_EQ(log.lines()[0].level, spdlog::level::err);
        // The error line names the method and says that Undefined is returned.
        EXPECT_EQ(log.lines()[0].text, std::string(name) + " was not found and will return Any::Undefined");
        EXPECT_EQ(log.lines()[0].function, "callDynamic");
    }
}

TEST_F(Registered, ArgumentConversionOrderDecidesTheError) {
    Vec3Ptr v = vec(1, 0, 0);
    QuatPtr q = quat(0, 0, 0, 1);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // angleAxis converts argument 1, the axis, before argument 0, the angle, so a bad angle is
    // reported only once the axis is good. fromRows converts every argument before checking
    // lengths: the too-short first row does not stop the call, and the error comes from the second
    // argument. Within one array every element is converted before the next argument. Operators
    // convert the left operand before the right one.
    const Case cases[] = {
        {"angleAxis converts the axis before the angle",
         [&] { context.callStaticMethod("Math::Quat::angleAxis", {str("a"), Any(1.0)}); },
         "Any does not represent an Object"},
        {"angleAxis with a good axis then looks at the angle",
         [&] { context.callStaticMethod("Math::Quat::angleAxis", {str("a"), obj(v)}); }, "Any does not represent a Real"},
        {"fromRows builds its arrays from the first",
         [&] { context.callStaticMethod("Math::Matrix3x3::fromRows", {reals({1, 2}), Any(1.0), Any::fromArray({str("x")})}); },
         "Any does not represent an Array"},
        {"fromRows: each array completely before the next",
         [&] {
             context.callStaticMethod("Math::Matrix4x4::fromRows",
                                      {Any::fromArray({Any(1.0), str("x")}), Any(1.0), Any(1.0), Any(1.0)});
         },
         "Any does not represent a Real"},
        {"mean with a String element",
         [&] { context.callStaticMethod("Math::Utils::mean", {Any::fromArray({Any(1.0), Any(2.0), str("x")})}); },
         "Any does not represent a Real"},
        {"member method converts argument 0", [&] { q->callDynamic("rotate", {Any(1.0)}); },
         "Any does not represent an Object"},
        {"operator converts its left operand first",
         [&] { context.callBinaryOperator("Math::operator_*::Real::Math.Vec3", str("s"), Any(2.0)); },
         "Any does not represent a Real"},
        {"operator converts its right operand second",
         [&] { context.callBinaryOperator("Math::operator_*::Real::Math.Vec3", Any(2.0), Any(2.0)); },
         "Any does not represent an Object"},
        {"operator with both wrong: the left one",
         [&] { context.callBinaryOperator("Math::operator_*::Math.Vec3::Real", str("s"), str("t")); },
         "Any does not represent an Object"},
        {"one-operand operator", [&] { context.callUnaryOperator("Math::operator_-::Math.Vec3", Any(1.0)); },
         "Any does not represent an Object"},
    };
    // Conversion failures are std::runtime_error, unlike the std::invalid_argument the native
    // functions throw.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf<std::runtime_error>(c.call), c.message) << c.what;
}

TEST_F(Registered, AdaptersReturnUndefinedWithoutCallingOnMissingParts) {
    Vec3Ptr v = vec(1, 0, 0);
    QuatPtr q = quat(0, 0, 0, 1);
    Matrix4x4Ptr m = Math::Matrix4x4::fromVec3Quat(v, q);
    struct Case {
        const char* what;
        std::function<Any()> call;
    };
    // Script calls with short rows or columns return Undefined instead of raising, unlike the
    // direct calls. In the last case the String argument would fail conversion, so Undefined shows
    // that the receiver's class is checked before any argument is converted.
    const Case cases[] = {
        {"too few arguments", [&] { return context.callStaticMethod("Math::Vec3::fromXYZ", {Any(1.0), Any(2.0)}); }},
        {"no arguments", [&] { return context.callStaticMethod("Math::Quat::normal", {}); }},
        {"a model argument of another model", [&] { return context.callStaticMethod("Math::Quat::normal", {obj(v)}); }},
        {"fromVec3Quat with its operands swapped",
         [&] { return context.callStaticMethod("Math::Matrix4x4::fromVec3Quat", {obj(q), obj(v)}); }},
        {"a 3x3 row of two values",
         [&] { return context.callStaticMethod("Math::Matrix3x3::fromRows", {reals({1, 2, 3}), reals({1, 2}), reals({1, 2, 3})}); }},
        {"a 3x3 empty column",
         [&] { return context.callStaticMethod("Math::Matrix3x3::fromColumns", {reals({1, 2, 3}), reals({1, 2, 3}), reals({})}); }},
        {"a 4x4 row of three values",
         [&] {
             return context.callStaticMethod("Math::Matrix4x4::fromRows",
                                             {reals({1, 2, 3}), reals({1, 2, 3, 4}), reals({1, 2, 3, 4}), reals({1, 2, 3, 4})});
         }},
        {"a 4x4 column of three values",
         [&] {
             return context.callStaticMethod("Math::Matrix4x4::fromColumns",
                                             {reals({1, 2, 3, 4}), reals({1, 2, 3, 4}), reals({1, 2, 3, 4}), reals({1, 2, 3})});
         }},
        {"an operand of another model",
         [&] { return context.callBinaryOperator("Math::operator_+::Math.Vec3::Math.Vec3", obj(v), obj(q)); }},
        {"a one-operand operator on another model",
         [&] { return context.callUnaryOperator("Math::operator_-::Math.Quat", obj(m)); }},
        {"member method, too few arguments", [&] { return m->callDynamic("preMult", {}); }},
        {"member method, argument of another model", [&] { return q->callDynamic("rotate", {obj(q)}); }},
        {"member method, receiver of another class", [&] { return Math_Quat_wrapper_rotate(v.get(), {str("x")}); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.call().isUndefined()) << c.what;
}

TEST(MathClasses, ReflectiveFields) {
    QuatPtr q = quat(1, 2, 3, 4);
    q->setDynamic("extra", Any(true));
    std::vector<std::pair<std::string, Any>> entries;
    // Declared fields come first in the class's fixed order (w, x, y, z for Quat), then any
    // entries added by setDynamic.
    q->extractEntriesTo(entries);
    const std::vector<std::pair<std::string, Any>> expected{
        {"w", Any(4.0)}, {"x", Any(1.0)}, {"y", Any(2.0)}, {"z", Any(3.0)}, {"extra", Any(true)}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(q->getDynamic("w"), Any(4.0));

    auto m = std::make_shared<Math::Matrix4x4>();
    // setDynamic on a declared field converts the Integer and stores it as a Real in the field
    // itself.
    m->setDynamic("e33", Any(int64_t{2}));
    EXPECT_EQ(m->getDynamic("e33"), Any(2.0));
    EXPECT_EQ(m->e33(), 2.0);

    Vec3Ptr v = vec(1, 2, 3);
    // A failed conversion throws and leaves the field unchanged.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { v->setDynamic("x", str("a")); }), "Any does not represent a Real");
    EXPECT_EQ(v->x(), 1.0);
    // w is not a field of Vec3, so it becomes an extra entry after x, y and z.
    v->setDynamic("w", Any(5.0));
    entries.clear();
    v->extractEntriesTo(entries);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, Any>>{
                           {"x", Any(1.0)}, {"y", Any(2.0)}, {"z", Any(3.0)}, {"w", Any(5.0)}}));

    auto utils = std::make_shared<Math::Utils>();
    // Utils has no fields, and a static method name does not count as one, so this adds the only
    // entry.
    utils->setDynamic("mean", Any(1.0));
    EXPECT_EQ(utils->getDynamic("mean"), Any(1.0));
    entries.clear();
    utils->extractEntriesTo(entries);
    EXPECT_EQ(entries.size(), 1u);
}

// The member-method tables are process-wide and filled only by registration,
// so this runs in a fresh process of its own, before any registration.
TEST(MathBeforeRegistration, MemberCallsFindNoEntry) {
    // The threadsafe style runs the child by re-executing the test binary for this test alone, so
    // no other test's registration has filled the tables in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 only if both calls find nothing before registration and both succeed after it.
    // The length of (1, 2, 3) is sqrt(14). The empty pattern accepts any output.
    EXPECT_EXIT(
        {
            Vec3Ptr v = vec(1, 2, 3);
            QuatPtr q = quat(0, 0, 0, 1);
            bool missing = v->callDynamic("length", {}).isUndefined() && q->callDynamic("conj", {}).isUndefined();
            EvaluatorContext context;
            Math_register_factories(&context);
            bool found = v->callDynamic("length", {}) == Any(std::sqrt(14.0)) && q->callDynamic("conj", {}).isObject();
            std::exit(missing && found ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
