/*
 * Tests for Any, a value that holds one of seven kinds (Int, Real, Bool, String, Object, Array,
 * Undefined) and hands out its payload through typed accessors. Compile-time checks first fix
 * which constructions are refused. Table-driven tests then cover kinds, accessors and their thrown
 * messages, equality, stream output, moved-from state, copy sharing, and assignment from an
 * element of the target itself. Refusals are checked through messageOf, which by these tests'
 * expectations yields the thrown message, or "<no exception>" when the call returns.
 */
#include <tamble/Any.h>
#include <tamble/Object.h>

#include "support/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>

using Tamble::Core::Any;
using TambleTest::messageOf;
using Tamble::Core::AnyType;
using Tamble::Core::Object;

namespace {

// Writes the value through operator<< into a fresh stream, so the default stream flags shape
// numbers; for example 2.5 prints as "2.5".
std::string printed(const Any& value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

// Wraps a new, non-empty Object, giving a value whose kind is Object rather than Undefined.
Any objectValue() { return Any(std::make_shared<Object>()); }

} // namespace

// Without this refusal, a const char* would reach Any(bool) through the standard pointer-to-bool
// conversion, so Any("x") would quietly hold true.
static_assert(!std::is_constructible_v<Any, const char*>, "a literal must not become a Bool");
static_assert(!std::is_constructible_v<Any, Object*>, "a raw object pointer must not become a Bool");
static_assert(!std::is_constructible_v<Any, const int*>, "nor any other raw pointer");
// The constructors are explicit: Any(2.5) compiles, but a double is never turned into an Any
// without naming Any.
static_assert(!std::is_convertible_v<double, Any>, "value constructors are explicit");
// The typeToString test casts 0 through 6 to AnyType and expects the names in that order, which
// needs Int first and Undefined last.
static_assert(static_cast<int>(AnyType::Int) == 0 && static_cast<int>(AnyType::Undefined) == 6);

TEST(Any, ConstructorsGiveTheirKind) {
    struct Case {
        Any value;
        AnyType kind;
        const char* name;
    };
    // An empty shared_ptr and fromObject(nullptr) both give Undefined, so the Object kind appears
    // only with a live pointer.
    const Case cases[] = {
        {Any(), AnyType::Undefined, "Undefined"},
        {Any(2.5), AnyType::Real, "Real"},
        {Any(int64_t{7}), AnyType::Int, "Int"},
        {Any(true), AnyType::Bool, "Bool"},
        {Any(std::string("s")), AnyType::String, "String"},
        {Any(std::vector<Any>{}), AnyType::Array, "Array"},
        {objectValue(), AnyType::Object, "Object"},
        {Any(std::shared_ptr<Object>()), AnyType::Undefined, "Undefined"},
        {Any::fromString("t"), AnyType::String, "String"},
        {Any::fromArray({Any(1.0)}), AnyType::Array, "Array"},
        {Any::fromObject(nullptr), AnyType::Undefined, "Undefined"},
        {Any::fromObject(std::make_shared<Object>()), AnyType::Object, "Object"},
    };
    // For each row, only the predicate matching the row's kind may be true, and typeAsString must
    // match the row's name.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.getType(), c.kind) << c.name;
        EXPECT_STREQ(c.value.typeAsString(), c.name);
        EXPECT_EQ(c.value.isInt(), c.kind == AnyType::Int);
        EXPECT_EQ(c.value.isReal(), c.kind == AnyType::Real);
        EXPECT_EQ(c.value.isBool(), c.kind == AnyType::Bool);
        EXPECT_EQ(c.value.isString(), c.kind == AnyType::String);
        EXPECT_EQ(c.value.isObject(), c.kind == AnyType::Object);
        EXPECT_EQ(c.value.isArray(), c.kind == AnyType::Array);
        EXPECT_EQ(c.value.isUndefined(), c.kind == AnyType::Undefined);
    }
}

TEST(Any, EmptyObjectPointerIsLeftAloneAndGivesUndefined) {
    std::shared_ptr<Object> empty;
    Any value(std::move(empty));
    EXPECT_TRUE(value.isUndefined());
    EXPECT_FALSE(value.isObject());
    // The refusal is the same message asObject gives any other non-Object kind.
    EXPECT_EQ(messageOf([&] { value.asObject(); }), "Any does not represent an Object");

    auto object = std::make_shared<Object>();
    auto copy = object;
    Any held(std::move(copy));
    EXPECT_EQ(copy, nullptr); // taken over
    // The held pointer is the same Object, not a copy of it.
    EXPECT_EQ(held.asObject(), object);
}

TEST(Any, AccessorsReturnThePayload) {
    EXPECT_EQ(Any(2.5).asReal(), 2.5);
    EXPECT_EQ(Any(int64_t{3}).asReal(), 3.0); // the one conversion
    EXPECT_EQ(Any(int64_t{-9}).asInt(), -9);
    EXPECT_EQ(Any(false).asBool(), false);
    // The string carries an embedded NUL, so an equal result shows that all three bytes of the
    // payload were kept.
    EXPECT_EQ(Any(std::string("a\0b", 3)).asString(), std::string("a\0b", 3));
    EXPECT_EQ(Any::fromArray({Any(1.0), Any(true)}).asArray().size(), 2u);
    auto object = std::make_shared<Object>();
    EXPECT_EQ(Any::fromObject(object).asObject(), object);
}

TEST(Any, RefusedConversionsThrowTheirMessage) {
    const Any values[] = {Any(), Any(1.5), Any(int64_t{1}), Any(true), Any(std::string("x")), Any(std::vector<Any>{}),
                          objectValue()};
    struct Accessor {
        AnyType accepts;
        const char* message;
        std::function<void(const Any&)> call;
    };
    // One row per accessor: the kind it accepts and the exact text it throws for any other kind.
    const Accessor accessors[] = {
        {AnyType::Real, "Any does not represent a Real", [](const Any& v) { v.asReal(); }},
        {AnyType::Int, "Any does not represent an Int", [](const Any& v) { v.asInt(); }},
        {AnyType::Bool, "Any does not represent a Bool", [](const Any& v) { v.asBool(); }},
        {AnyType::String, "Any does not represent a String", [](const Any& v) { v.asString(); }},
        {AnyType::Object, "Any does not represent an Object", [](const Any& v) { v.asObject(); }},
        {AnyType::Array, "Any does not represent an Array", [](const Any& v) { v.asArray(); }},
    };
    // Seven values by six accessors give 42 checks.
    for (const auto& accessor : accessors) {
        for (const auto& value : values) {
            // asReal also accepts an Int. For example, asReal on Any(int64_t{1}) returns normally,
            // while asInt on Any(1.5) throws "Any does not represent an Int".
            bool accepted = value.getType() == accessor.accepts ||
                            (accessor.accepts == AnyType::Real && value.getType() == AnyType::Int);
            std::string message = messageOf([&] { accessor.call(value); });
            if (accepted)
                EXPECT_EQ(message, "<no exception>") << value.typeAsString();
            else
                EXPECT_EQ(message, accessor.message) << value.typeAsString();
        }
    }
}

TEST(Any, TypeToStringNamesEveryKindAndRefusesOthers) {
    const char* names[] = {"Int", "Real", "Bool", "String", "Object", "Array", "Undefined"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(Any::typeToString(static_cast<AnyType>(i)), names[i]);
    // Out-of-range kinds throw with the number printed as a signed integer, so a cast of -3 shows
    // as "-3".
    EXPECT_EQ(messageOf([] { Any::typeToString(static_cast<AnyType>(7)); }), "typeToString called with unknown value 7");
    EXPECT_EQ(messageOf([] { Any::typeToString(static_cast<AnyType>(-3)); }),
              "typeToString called with unknown value -3");
}

TEST(Any, Equality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    struct Case {
        Any lhs, rhs;
        bool equal;
        const char* what;
    };
    // Kinds are compared first, so Int 1 and Real 1.0 differ. Reals compare with ==, so 0.0 equals
    // -0.0 and NaN differs from NaN, also inside arrays. Objects compare by pointer identity, and
    // arrays compare element by element, nested arrays included.
    const Case cases[] = {
        {Any(true), Any(true), true, "bools"},
        {Any(true), Any(false), false, "bools differ"},
        {Any(), Any(), true, "undefined"},
        {Any(int64_t{1}), Any(1.0), false, "kinds differ"},
        {Any(int64_t{4}), Any(int64_t{4}), true, "ints"},
        {Any(0.0), Any(-0.0), true, "signed zeros"},
        {Any(nan), Any(nan), false, "NaN in two values"},
        {Any(std::string("ab")), Any(std::string("ab")), true, "strings"},
        {Any(std::string("ab")), Any(std::string("aB")), false, "strings differ"},
        {Any::fromObject(a), Any::fromObject(a), true, "same object"},
        {Any::fromObject(a), Any::fromObject(b), false, "distinct objects"},
        {Any::fromArray({Any(1.0), Any::fromArray({Any(true)})}), Any::fromArray({Any(1.0), Any::fromArray({Any(true)})}),
         true, "nested arrays"},
        {Any::fromArray({Any(1.0)}), Any::fromArray({Any(1.0), Any(2.0)}), false, "sizes differ"},
        {Any::fromArray({Any(1.0), Any(nan)}), Any::fromArray({Any(1.0), Any(nan)}), false, "NaN element"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lhs == c.rhs, c.equal) << c.what;
        // != must be the exact negation of == in every row.
        EXPECT_EQ(c.lhs != c.rhs, !c.equal) << c.what;
    }
    // Together with the "NaN in two values" row, this shows that identity decides first: one NaN
    // value equals itself, while two NaN values are unequal.
    Any self(nan);
    EXPECT_TRUE(self == self); // same address wins
    Any copy = Any::fromObject(a);
    // A copy of an Object value shares the pointer, so the two compare equal by identity.
    Any copy2 = copy;
    EXPECT_EQ(copy, copy2);
}

TEST(Any, StreamOutput) {
    EXPECT_EQ(printed(Any()), "Undefined");
    EXPECT_EQ(printed(Any(int64_t{-12})), "-12");
    EXPECT_EQ(printed(Any(2.5)), "2.5");
    EXPECT_EQ(printed(Any(std::string("a b"))), "a b");
    EXPECT_EQ(printed(Any(true)), "true");
    // An empty array prints "[]"; elements are joined by ", ", nested arrays print recursively,
    // and strings print without quotes.
    EXPECT_EQ(printed(Any::fromArray({})), "[]");
    EXPECT_EQ(printed(Any::fromArray({Any(int64_t{1}), Any::fromArray({Any(2.5), Any::fromString("a")})})),
              "[1, [2.5, a]]");
    auto object = std::make_shared<Object>();
    std::ostringstream address;
    // An Object prints as its address, formatted the way a const void* streams.
    address << static_cast<const void*>(object.get());
    EXPECT_EQ(printed(Any::fromObject(object)), address.str());

    std::ostringstream precise;
    // With default float formatting, precision 3 means three significant digits, so 1.23456 prints
    // "1.23".
    precise.precision(3);
    precise << Any(1.23456);
    EXPECT_EQ(precise.str(), "1.23"); // the stream's own flags apply
}

TEST(Any, MovedFromValueKeepsItsKind) {
    Any object = objectValue();
    // Moving out leaves the source's kind tag as it was; only the payload moves.
    Any target(std::move(object));
    EXPECT_TRUE(object.isObject());     // NOLINT(bugprone-use-after-move)
    // The moved-from Object payload is an empty pointer, so asObject returns null instead of
    // throwing.
    EXPECT_EQ(object.asObject(), nullptr); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(target.asObject() != nullptr);

    // The text is long enough that the string owns a heap buffer, so the move really transfers
    // storage.
    Any text(std::string("long enough to leave the small buffer"));
    Any other = std::move(text);
    EXPECT_TRUE(text.isString()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(other.asString(), "long enough to leave the small buffer");

    Any array = Any::fromArray({Any(1.0)});
    Any moved;
    // Move assignment behaves like move construction: the source stays an Array.
    moved = std::move(array);
    EXPECT_TRUE(array.isArray()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.asArray().size(), 1u);
}

TEST(Any, CopiesShareObjectsAndCopyArrays) {
    auto object = std::make_shared<Object>();
    Any array = Any::fromArray({Any::fromObject(object), Any(1.0)});
    Any copy = array;
    EXPECT_EQ(copy.asArray()[0].asObject(), object);
    // The two arrays are separate vectors, while the Object inside them is shared.
    EXPECT_NE(&copy.asArray(), &array.asArray());
    // Three owners: the local pointer, the element in array and the element in copy.
    EXPECT_EQ(object.use_count(), 3);
}

TEST(Any, AssigningAnElementOfItselfCopiesItFirst) {
    auto object = std::make_shared<Object>();
    const std::string text(64, 't'); // beyond the small-string buffer
    const Any elements[] = {Any(2.5),
                            Any(int64_t{-7}),
                            Any(true),
                            Any::fromString(text),
                            Any::fromObject(object),
                            Any::fromArray({Any(1.0), Any::fromString(text), Any::fromArray({Any(3.0)})}),
                            Any()};
    // whole holds copies of all seven elements, including a nested array, a long string and the
    // Object.
    const Any whole = Any::fromArray(std::vector<Any>(std::begin(elements), std::end(elements)));
    for (size_t i = 0; i < std::size(elements); ++i) {
        Any value = whole;
        // The element must be copied before the target's old array is released, because that array
        // owns the source. Each kind is tried, including those with heap payloads.
        value = value.asArray()[i]; // the source lives inside the target
        EXPECT_EQ(value, elements[i]) << "element " << i;
        EXPECT_EQ(value.getType(), elements[i].getType()) << "element " << i;
    }
    Any self = whole;
    const Any& alias = self;
    // Self-assignment through a reference must leave the value unchanged.
    self = alias;
    EXPECT_EQ(self, whole);
    // The fourth owner is the local object pointer; the values copied in the loop have already
    // been destroyed.
    EXPECT_EQ(object.use_count(), 4); // elements, whole, self
}
