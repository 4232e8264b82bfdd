/*
 * Google Test cases for Tamble's Object: its default state, the ordered store of dynamic values,
 * the typed getters and their error messages, entry and object-field extraction, logging from
 * callDynamic and extractObjectFieldsTo, and the onInit walk. Each test builds objects, stores
 * values with setDynamic, then checks them through getters, the extract helpers or log lines
 * captured by LogCapture. Object cannot be copied, so objects that are shared or linked into a
 * graph are held by shared_ptr and wrapped in Any values.
 */
#include <tamble/Object.h>

#include "support/LogCapture.h"

#include "support/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <type_traits>

using Tamble::Core::Any;
using TambleTest::messageOf;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;
using TambleTest::LogCapture;

namespace {

// Compile-time proof that Object is non-copyable, which is why the tests below share objects
// through pointers.
static_assert(!std::is_copy_constructible_v<Object>);
static_assert(!std::is_copy_assignable_v<Object>);

// Records the order in which hooks run.
struct Recorder : Object {
    // The log vector is held by reference and must outlive the Recorder; the tag becomes the name
    // that onInit appends.
    Recorder(std::vector<std::string>& log, std::string tag) : Object(tag), log(log) {}
    void onInit() override { log.push_back(getName()); }
    std::vector<std::string>& log;
};

// A subclass with no added members, used only to check type narrowing in getValues.
struct Other : Object {};

// Keeps only the keys, in order, so key order can be compared apart from the values.
std::vector<std::string> names(const std::vector<std::pair<std::string, Any>>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.first);
    return out;
}

} // namespace

TEST(Object, FreshObject) {
    Object plain;
    // A plain Object lists exactly one type, its fully qualified name, while getType stays null.
    EXPECT_EQ(plain.getTypeList(), std::vector<std::string>{"Tamble::Core::Object"});
    EXPECT_EQ(plain.getName(), "");
    EXPECT_EQ(plain.getOwner(), nullptr);
    EXPECT_EQ(plain.getType(), nullptr);
    EXPECT_TRUE(plain.getDynamic("anything").isUndefined());
    Object named("body");
    EXPECT_EQ(named.getName(), "body");
    EXPECT_EQ(named.getTypeList().size(), 1u);
}

TEST(Object, DynamicValuesReplaceAndKeepFirstPosition) {
    Object o;
    o.setDynamic("b", Any(1.0));
    o.setDynamic("a", Any(true));
    o.setDynamic("b", Any(2.0));
    o.setDynamic("c", Any());
    EXPECT_EQ(o.getDynamic("b"), Any(2.0));
    // Seeded with one entry to show that existing content survives. Re-setting b replaced its
    // value but kept its first slot, giving b, a, c rather than a, c, b, and the Undefined stored
    // under c is still listed.
    std::vector<std::pair<std::string, Any>> entries{{"kept", Any()}};
    o.extractEntriesTo(entries); // appends, never clears
    EXPECT_EQ(names(entries), (std::vector<std::string>{"kept", "b", "a", "c"}));
    EXPECT_EQ(entries[1].second, Any(2.0));
    EXPECT_TRUE(entries[3].second.isUndefined());
}

TEST(Object, TypedGetters) {
    Object o;
    o.setDynamic("i", Any(int64_t{4}));
    o.setDynamic("r", Any(1.5));
    o.setDynamic("s", Any::fromString("text"));
    o.setDynamic("b", Any(true));
    o.setDynamic("u", Any());
    // An Int can be read as double (4 becomes 4.0), but the cases below show that a Real cannot be
    // read as int64_t.
    EXPECT_EQ(o.get<double>("i"), 4.0);
    EXPECT_EQ(o.get<int64_t>("i"), 4);
    EXPECT_EQ(o.get<double>("r"), 1.5);
    EXPECT_EQ(o.get<std::string>("s"), "text");
    EXPECT_EQ(o.get<bool>("b"), true);

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { o.get<bool>("i"); }, "Caller requested wrong type for i, was Int"},
        {[&] { o.get<int64_t>("r"); }, "Caller requested wrong type for r, was Real"},
        {[&] { o.get<double>("s"); }, "Caller requested wrong type for s, was String"},
        {[&] { o.get<std::string>("b"); }, "Caller requested wrong type for b, was Bool"},
        {[&] { o.get<std::string>("missing"); }, "Could not find key missing"},
        {[&] { o.get<double>("u"); }, "Could not find key u"}, // a stored Undefined reads as missing
    };
    // Each case pairs a failing read with the exact message the test expects from it.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.call), c.message);
}

TEST(Object, ExtractObjectFieldsSkipsNonObjectsAndLogsEmptyOnes) {
    LogCapture log;
    Object o;
    auto child = std::make_shared<Object>();
    o.setDynamic("n", Any(1.0));
    o.setDynamic("c", Any::fromObject(child));
    o.setDynamic("arr", Any::fromArray({Any::fromObject(std::make_shared<Object>())}));
    // The move into taken only serves to empty moved; taken is never read.
    Any moved = Any::fromObject(std::make_shared<Object>());
    Any taken(std::move(moved));
    o.setDynamic("hollow", std::move(moved)); // Object kind, empty pointer

    // The nullptr seed shows appending. Only child is added: n is a number, the object inside arr
    // is not reached, and hollow is logged instead of added, so the size is 2.
    std::vector<ObjectPtr> out{nullptr};
    o.extractObjectFieldsTo(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], child);
    // Exactly one error is expected, the one caused by hollow.
    auto errors = log.at(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Invalid object in __dynamicFields");
    EXPECT_EQ(errors[0].function, "extractObjectFieldsTo");
}

TEST(Object, CallDynamicLogsAndReturnsUndefined) {
    LogCapture log;
    Object o;
    // An unknown name yields Undefined rather than throwing.
    EXPECT_TRUE(o.callDynamic("spin", {Any(1.0)}).isUndefined());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, spdlog::level::err);
    EXPECT_EQ(log.lines()[0].text, "spin was not found and will return Any::Undefined");
    EXPECT_EQ(log.lines()[0].function, "callDynamic");
}

TEST(Object, TriggerOnInitRunsEachHookOnceChildrenFirst) {
    std::vector<std::string> log;
    auto root = std::make_shared<Recorder>(log, "root");
    auto a = std::make_shared<Recorder>(log, "a");
    auto b = std::make_shared<Recorder>(log, "b");
    auto shared = std::make_shared<Recorder>(log, "shared");
    root->setDynamic("a", Any::fromObject(a));
    root->setDynamic("b", Any::fromObject(b));
    a->setDynamic("s", Any::fromObject(shared));
    b->setDynamic("s", Any::fromObject(shared)); // reachable through two parents
    b->setDynamic("back", Any::fromObject(root)); // a cycle through dynamic values
    // Called twice on a graph with a shared child and a cycle. Each hook still runs once: shared
    // runs before a because children come first, a before b in insertion order, and root last.
    root->triggerOnInit();
    root->triggerOnInit();
    EXPECT_EQ(log, (std::vector<std::string>{"shared", "a", "b", "root"}));
    // Without this, root and b keep each other alive through shared_ptr.
    b->setDynamic("back", Any()); // break the cycle so the objects are freed
}

TEST(Object, HookThatStoresIntoItsOwnerDuringTheWalk) {
    // A child's hook adds a dynamic value to the object being walked.
    struct Writer : Object {
        // Raw pointer to root, which outlives the walk.
        Object* target = nullptr;
        void onInit() override { target->setDynamic("late", Any::fromObject(std::make_shared<Object>())); }
    };
    auto root = std::make_shared<Object>();
    auto writer = std::make_shared<Writer>();
    writer->target = root.get();
    root->setDynamic("w", Any::fromObject(writer));
    // setDynamic is called on root while root's own fields are being walked, and the late value
    // must still be stored.
    root->triggerOnInit();
    EXPECT_TRUE(root->getDynamic("late").isObject());
}

TEST(Object, GetValuesNarrowsInListingOrder) {
    Object o;
    auto first = std::make_shared<Other>();
    auto plain = std::make_shared<Object>();
    auto second = std::make_shared<Other>();
    o.setDynamic("x", Any::fromObject(first));
    o.setDynamic("y", Any::fromObject(plain));
    o.setDynamic("z", Any::fromObject(second));
    // Only Other instances are kept, in insertion order, so plain under y is skipped;
    // getValues<Object> keeps all three.
    auto others = o.getValues<Other>();
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0], first);
    EXPECT_EQ(others[1], second);
    EXPECT_EQ(o.getValues<Object>().size(), 3u);

    Object onlyPlain;
    onlyPlain.setDynamic("p", Any::fromObject(plain));
    // No match gives an empty result rather than an error.
    EXPECT_TRUE(onlyPlain.getValues<Other>().empty());
}
