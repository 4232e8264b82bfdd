#pragma once

// Helpers shared by the bundle tests: a registry filled by the entry points
// under test, objects whose hooks record the order in which they ran, and a
// checker for the shape of one class (type list, entries, object fields and
// initialisation order).

#include "support/LogCapture.h"

#include <tamble/Any.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include "support/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace TambleTest {

using Tamble::Core::Any;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;
using Strings = std::vector<std::string>;

inline Any obj(ObjectPtr object) { return Any::fromObject(std::move(object)); }

// Every recording object whose onInit ran, in order.
inline std::vector<const Object*>& hookLog() {
    static std::vector<const Object*> log;
    return log;
}

template <class M>
struct Recording : M {
    void onInit() override { hookLog().push_back(this); }
};

template <class M>
ObjectPtr recording() {
    return std::make_shared<Recording<M>>();
}

// The keys an entry point registered, in order, with a prefix telling the
// table: "factory " or "static ".
inline Strings registeredKeys(void (*entryPoint)(void*)) {
    EvaluatorContext context;
    entryPoint(&context);
    Strings keys;
    for (const auto& registration : context.registrationLog()) {
        const char* table = registration.table == EvaluatorContext::Table::Factory        ? "factory "
                            : registration.table == EvaluatorContext::Table::StaticMethod ? "static "
                                                                                          : "operator ";
        keys.push_back(table + registration.key);
    }
    return keys;
}

inline ObjectPtr make(const EvaluatorContext& context, const std::string& key) {
    auto factory = context.lookup(key);
    if (!factory)
        throw std::runtime_error("no factory for " + key);
    return (*factory)();
}

// An object field given an object of some model, which it keeps or stores
// as an empty pointer.
struct Acceptance {
    const char* owner;
    const char* field;
    const char* value;
    bool kept;
};

// Sets the field of a new owner (after `prepare`, which may put something
// there first) and checks what getDynamic and extractObjectFieldsTo show.
// Returns the owner and the value for further checks.
inline std::pair<ObjectPtr, ObjectPtr> checkAcceptance(const EvaluatorContext& context, const Acceptance& c,
                                                       const std::function<void(const ObjectPtr&)>& prepare = {}) {
    SCOPED_TRACE(std::string(c.owner) + "." + c.field + " = " + c.value);
    ObjectPtr owner = make(context, c.owner);
    if (prepare)
        prepare(owner);
    ObjectPtr value = make(context, c.value);
    owner->setDynamic(c.field, obj(value));
    EXPECT_EQ(owner->getDynamic(c.field), c.kept ? obj(value) : Any());
    std::vector<ObjectPtr> objects;
    owner->extractObjectFieldsTo(objects);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), value), c.kept ? 1 : 0);
    return {owner, value};
}

// The shape of one class as its model text gives it. Each filled field gets
// a recording object of the given kind; a dynamic object value "extra" is
// added too, so that the orders show where the dynamic values come.
struct Shape {
    std::string key;
    Strings types;        // after "Tamble::Core::Object"
    Strings entries;      // extractEntriesTo names before "extra"
    std::vector<std::pair<std::string, std::function<ObjectPtr()>>> fills;
    Strings objectFields; // extractObjectFieldsTo before "extra"; "-" for an empty pointer
    Strings hooks;        // onInit order of the filled objects, before "extra"
};

inline void checkShape(const EvaluatorContext& context, const Shape& shape) {
    SCOPED_TRACE(shape.key);
    ObjectPtr object = make(context, shape.key);

    Strings types{"Tamble::Core::Object"};
    types.insert(types.end(), shape.types.begin(), shape.types.end());
    EXPECT_EQ(object->getTypeList(), types);

    std::map<const Object*, std::string> names;
    for (const auto& [field, maker] : shape.fills) {
        ObjectPtr value = maker();
        names[value.get()] = field;
        object->setDynamic(field, obj(value));
        EXPECT_EQ(object->getDynamic(field), obj(value)) << field;
    }
    ObjectPtr extra = recording<Object>();
    names[extra.get()] = "extra";
    names[object.get()] = "self";
    object->setDynamic("extra", obj(extra));

    std::vector<std::pair<std::string, Any>> entries;
    object->extractEntriesTo(entries);
    Strings entryNames;
    for (const auto& entry : entries)
        entryNames.push_back(entry.first);
    Strings expectedEntries = shape.entries;
    expectedEntries.push_back("extra");
    EXPECT_EQ(entryNames, expectedEntries);

    std::vector<ObjectPtr> objects;
    object->extractObjectFieldsTo(objects);
    Strings objectNames;
    for (const auto& listed : objects)
        objectNames.push_back(listed ? names[listed.get()] : "-");
    Strings expectedObjects = shape.objectFields;
    expectedObjects.push_back("extra");
    EXPECT_EQ(objectNames, expectedObjects);

    // The object comes from its factory, so its own hook is not recorded;
    // the tests of the hook's place (last) use recording subclasses.
    hookLog().clear();
    object->triggerOnInit();
    object->triggerOnInit(); // once only
    Strings hookNames;
    for (const Object* hooked : hookLog())
        hookNames.push_back(names[hooked]);
    Strings expectedHooks = shape.hooks;
    expectedHooks.push_back("extra");
    EXPECT_EQ(hookNames, expectedHooks);
}

// Every class of a bundle answers every method name as missing: its table
// stays empty.
inline void expectNoMemberMethods(void (*entryPoint)(void*)) {
    EvaluatorContext context;
    entryPoint(&context);
    for (const auto& registration : context.registrationLog()) {
        if (registration.table != EvaluatorContext::Table::Factory)
            continue;
        ObjectPtr object = make(context, registration.key);
        TambleTest::LogCapture log;
        EXPECT_TRUE(object->callDynamic("length", {Any(1.0)}).isUndefined()) << registration.key;
        EXPECT_TRUE(object->callDynamic("length", {}).isUndefined()) << registration.key;
        ASSERT_EQ(log.lines().size(), 2u) << registration.key;
        EXPECT_EQ(log.lines()[0].level, spdlog::level::err);
        EXPECT_EQ(log.lines()[0].text, "length was not found and will return Any::Undefined");
        EXPECT_EQ(log.lines()[0].function, "callDynamic");
    }
}

} // namespace TambleTest
