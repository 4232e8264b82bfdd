/*
 * Exercises the classes generated for the Probe and ProbeBase bundles through their dynamic
 * interface. The areas covered are type lists, zero values, conversions done by setDynamic,
 * narrowing of object fields that a derived level redeclares, listing of entries and object
 * fields, the order of triggerOnInit, and lookup by callDynamic. Each test builds fresh objects
 * and writes through setDynamic, sometimes qualified with ProbeBase::Part:: to reach the base
 * level's version. It then reads back through getDynamic, the typed accessors or the extract
 * methods. Refusals are checked by the exact text messageOf returns, and hook order by the shared
 * initLog, which order tests clear first.
 */
#include "ProbeFixtures.h"
#include "support/LogCapture.h"

#include <tamble/EvaluatorContext.h>

#include <gtest/gtest.h>

using namespace ProbeTest;
using Tamble::Core::Object;

namespace {

using Strings = std::vector<std::string>;

} // namespace

// Each list starts at Tamble::Core::Object and ends at the class itself, with one name per level
// in between. Turbo yields four names because it sits below Machine, which sits below Part.
TEST(GeneratedClass, TypeListsRunFromTheRootToTheClass) {
    struct Case {
        ObjectPtr object;
        Strings types;
    };
    const Case cases[] = {
        {std::make_shared<Probe::Item>(), {"Tamble::Core::Object", "Probe::Item"}},
        {std::make_shared<ProbeBase::SpecialThing>(),
         {"Tamble::Core::Object", "ProbeBase::Thing", "ProbeBase::SpecialThing"}},
        {std::make_shared<Probe::Machine>(), {"Tamble::Core::Object", "ProbeBase::Part", "Probe::Machine"}},
        {std::make_shared<Probe::Turbo>(),
         {"Tamble::Core::Object", "ProbeBase::Part", "Probe::Machine", "Probe::Turbo"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->getTypeList(), c.types);
        EXPECT_EQ(c.object->getTypeList().capacity(), c.types.size()); // allocated once, exactly
    }
}

// A declared field that was never written reports the zero value of its kind: 0.0 for reals, false
// for bools, an empty string, an empty array for arrays, and undefined for single object fields.
// An undeclared name such as "nothing" also reads as undefined.
TEST(GeneratedClass, FreshFieldsReadAsTheirZeroValues) {
    auto turbo = std::make_shared<Probe::Turbo>();
    EXPECT_EQ(turbo->getDynamic("mass"), Any(0.0));
    EXPECT_EQ(turbo->getDynamic("active"), Any(false));
    EXPECT_EQ(turbo->getDynamic("label"), Any::fromString(""));
    EXPECT_TRUE(turbo->getDynamic("frame").isUndefined());
    EXPECT_EQ(turbo->getDynamic("charges"), Any::fromArray({}));
    EXPECT_EQ(turbo->getDynamic("RPMTorqueList"), Any::fromArray({}));
    EXPECT_TRUE(turbo->getDynamic("nothing").isUndefined());
}

// Each case starts from a fresh Turbo, writes before (which must succeed), then writes value. When
// the conversion is refused, the text must match and the field must still hold before, so a
// refused write changes nothing. An int64 is converted for a real field, so 2 reads back as 2.0. A
// bool field refuses the int64 1, and a string field refuses a real.
TEST(GeneratedClass, ScalarFieldsConvertOrRefuse) {
    struct Case {
        const char* field;
        Any before;
        Any value;
        Any after;            // what getDynamic answers afterwards
        const char* message;  // the refusal, if any
    };
    const Case cases[] = {
        {"speed", Any(7.0), Any(int64_t{2}), Any(2.0), nullptr},   // Turbo -> Machine level
        {"boost", Any(7.0), Any(1.5), Any(1.5), nullptr},          // own level
        {"mass", Any(7.0), Any(int64_t{-3}), Any(-3.0), nullptr},  // the other bundle's level
        {"active", Any(false), Any(true), Any(true), nullptr},
        {"label", Any::fromString(""), Any::fromString("pump"), Any::fromString("pump"), nullptr},
        {"speed", Any(7.0), Any::fromString("fast"), Any(7.0), "Any does not represent a Real"},
        {"active", Any(true), Any(int64_t{1}), Any(true), "Any does not represent a Bool"},
        {"label", Any::fromString("old"), Any(1.0), Any::fromString("old"), "Any does not represent a String"},
    };
    for (const auto& c : cases) {
        auto turbo = std::make_shared<Probe::Turbo>();
        turbo->setDynamic(c.field, Any(c.before));
        // A null message is compared against "<no exception>", the text expected from messageOf
        // when the write returns normally, so such cases must not throw.
        EXPECT_EQ(messageOf([&] { turbo->setDynamic(c.field, Any(c.value)); }), c.message ? c.message : "<no exception>")
            << c.field;
        EXPECT_EQ(turbo->getDynamic(c.field), c.after) << c.field;
    }
    // Machine's typed accessors read the same storage that setDynamic wrote, so the int64 4 comes
    // back from speed() as the double 4.0.
    auto machine = std::make_shared<Probe::Machine>();
    machine->setDynamic("speed", Any(int64_t{4}));
    machine->setDynamic("label", Any::fromString("x"));
    EXPECT_EQ(machine->speed(), 4.0);
    EXPECT_EQ(machine->label(), "x");
}

// An object field declared with a model accepts that model or a derived one. An object of an
// unrelated model is stored as an empty pointer, which getDynamic reports as undefined. An
// undefined Any or a non-object value throws and leaves the previous object in place.
TEST(GeneratedClass, ObjectFieldsNarrowToTheirModel) {
    auto machine = std::make_shared<Probe::Machine>();
    auto thing = std::make_shared<ProbeBase::Thing>();
    auto special = std::make_shared<ProbeBase::SpecialThing>();
    auto item = std::make_shared<Probe::Item>();

    machine->setDynamic("spare", obj(special)); // a derived model is accepted
    EXPECT_EQ(machine->spare(), special);
    machine->setDynamic("spare", obj(item)); // another model replaces it with an empty pointer
    EXPECT_EQ(machine->spare(), nullptr);
    EXPECT_TRUE(machine->getDynamic("spare").isUndefined());

    machine->setDynamic("spare", obj(thing));
    EXPECT_EQ(messageOf([&] { machine->setDynamic("spare", Any()); }), "Any does not represent an Object");
    EXPECT_EQ(messageOf([&] { machine->setDynamic("spare", Any(1.0)); }), "Any does not represent an Object");
    EXPECT_EQ(machine->spare(), thing); // cannot be emptied this way
}

// Machine redeclares frame with the narrower model SpecialThing over the member that Part
// declares. Both accessors read the one stored member, and Machine's accessor returns null
// whenever the stored object is not a SpecialThing.
TEST(GeneratedClass, NarrowedFieldIsAViewOfTheInheritedMember) {
    auto machine = std::make_shared<Probe::Machine>();
    ProbeBase::Part& asPart = *machine;
    auto special = std::make_shared<ProbeBase::SpecialThing>();
    auto thing = std::make_shared<ProbeBase::Thing>();

    machine->setDynamic("frame", obj(special));
    EXPECT_EQ(machine->frame(), special);
    EXPECT_EQ(asPart.frame(), special); // one member, two views

    // Writing through Machine's level filters first: a plain Thing is not a SpecialThing, so the
    // member itself becomes empty and even the Part view shows null.
    machine->setDynamic("frame", obj(thing)); // the base model is too wide here
    EXPECT_EQ(asPart.frame(), nullptr);

    // A plain Thing put in through the base level: the member holds it, the
    // narrowed view does not show it.
    machine->ProbeBase::Part::setDynamic("frame", obj(thing));
    EXPECT_EQ(asPart.frame(), thing);
    EXPECT_EQ(machine->frame(), nullptr);
    // getDynamic at Machine's level goes through the narrowed view, so the Thing held by the
    // member is invisible there.
    EXPECT_TRUE(machine->getDynamic("frame").isUndefined());

    auto part = std::make_shared<ProbeBase::Part>(); // the base level alone accepts it
    part->setDynamic("frame", obj(thing));
    EXPECT_EQ(part->getDynamic("frame"), obj(thing));
}

// Arrays of objects are converted element by element. An element of another model becomes an empty
// entry at the same index, so the size is kept: here 2 entries, with index 1 empty.
TEST(GeneratedClass, ArrayFieldsConvertEveryElement) {
    auto machine = std::make_shared<Probe::Machine>();
    auto item = std::make_shared<Probe::Item>();
    auto thing = std::make_shared<ProbeBase::Thing>();
    machine->setDynamic("RPMTorqueList", Any::fromArray({obj(item), obj(thing)}));
    ASSERT_EQ(machine->RPMTorqueList().size(), 2u);
    EXPECT_EQ(machine->RPMTorqueList()[0], item);
    EXPECT_EQ(machine->RPMTorqueList()[1], nullptr); // another model: an empty entry
    EXPECT_EQ(machine->getDynamic("RPMTorqueList"), Any::fromArray({obj(item), Any()}));

    // A failed write leaves the field exactly as it was.
    EXPECT_EQ(messageOf([&] { machine->setDynamic("RPMTorqueList", Any(1.0)); }), "Any does not represent an Array");
    // The element 2.0 is not an object, so the whole write is refused. The test requires the
    // earlier two-entry array to survive, which means the member may be replaced only after every
    // element has converted.
    EXPECT_EQ(messageOf([&] {
                  machine->setDynamic("RPMTorqueList", Any::fromArray({obj(item), Any(2.0), obj(item)}));
              }),
              "Any does not represent an Object");
    EXPECT_EQ(machine->RPMTorqueList().size(), 2u);
    EXPECT_EQ(machine->RPMTorqueList()[0], item);

    // An empty array is accepted and clears the field.
    machine->setDynamic("RPMTorqueList", Any::fromArray({}));
    EXPECT_TRUE(machine->RPMTorqueList().empty());
}

// Machine narrows charges in the same way as frame. Its element model takes the Pin but not the
// Charge, so the Charge becomes an empty entry. Part alone keeps both entries and reports the
// array unchanged.
TEST(GeneratedClass, NarrowedArrayKeepsEntriesOfTheBaseModelOnlyAtTheBaseLevel) {
    auto pin = std::make_shared<ProbeBase::Pin>();
    auto charge = std::make_shared<ProbeBase::Charge>();
    Any value = Any::fromArray({obj(pin), obj(charge)});

    auto machine = std::make_shared<Probe::Machine>();
    machine->setDynamic("charges", Any(value));
    ASSERT_EQ(machine->charges().size(), 2u);
    EXPECT_EQ(machine->charges()[1], nullptr);
    EXPECT_EQ(machine->getDynamic("charges"), Any::fromArray({obj(pin), Any()}));

    auto part = std::make_shared<ProbeBase::Part>();
    part->setDynamic("charges", Any(value));
    EXPECT_EQ(part->getDynamic("charges"), value);

    // The narrowed view of a member filled through the base level.
    machine->ProbeBase::Part::setDynamic("charges", Any(value));
    // Filled through Part's level, the member holds both entries. Machine's accessor still gives a
    // two-entry view, with null where the Charge is.
    EXPECT_EQ(machine->ProbeBase::Part::charges().size(), 2u);
    EXPECT_EQ(machine->charges()[0], pin);
    EXPECT_EQ(machine->charges()[1], nullptr);
}

// Names that no level declares are kept as dynamic values on the object. get<T> reads those and
// declared fields alike; weight is a declared field of Item and reads as its zero value, 0.0.
TEST(GeneratedClass, UndeclaredNamesBecomeDynamicValues) {
    auto item = std::make_shared<Probe::Item>();
    item->setDynamic("colour", Any::fromString("red"));
    EXPECT_EQ(item->getDynamic("colour"), Any::fromString("red"));
    EXPECT_EQ(item->get<std::string>("colour"), "red");
    EXPECT_EQ(item->get<double>("weight"), 0.0); // typed getters see fields too
}

// Declared fields of every level come first, merged and sorted by byte value, so the upper-case
// RPMTorqueList precedes active. The dynamic values follow in the order they were set, so zeta
// comes before alpha even though alpha sorts first.
TEST(GeneratedClass, EntriesListTheChainInByteOrderThenDynamicValues) {
    auto turbo = std::make_shared<Probe::Turbo>();
    turbo->setDynamic("zeta", Any(1.0));
    turbo->setDynamic("alpha", Any(2.0));
    std::vector<std::pair<std::string, Any>> entries;
    turbo->extractEntriesTo(entries);
    EXPECT_EQ(namesOf(entries), (Strings{"RPMTorqueList", "active", "boost", "charges", "core", "frame", "label",
                                         "mass", "spare", "speed", "zeta", "alpha"}));

    auto item = std::make_shared<Probe::Item>();
    entries.clear();
    item->extractEntriesTo(entries);
    EXPECT_EQ(namesOf(entries), (Strings{"link", "weight"}));
}

// extractEntriesTo reports each value through the narrowed accessor, so a plain Thing stored via
// Part's level shows as undefined. For Machine, frame is at index 3, after RPMTorqueList, active
// and charges in byte order.
TEST(GeneratedClass, EntriesCarryNarrowedValues) {
    auto machine = std::make_shared<Probe::Machine>();
    auto thing = std::make_shared<ProbeBase::Thing>();
    machine->ProbeBase::Part::setDynamic("frame", obj(thing));
    std::vector<std::pair<std::string, Any>> entries;
    machine->extractEntriesTo(entries);
    ASSERT_EQ(entries[3].first, "frame");
    EXPECT_TRUE(entries[3].second.isUndefined());
}

// Only single object fields are collected, in byte order of their names across all levels, and an
// empty field contributes nullptr. Object-valued dynamic values come after them. Array fields and
// non-object dynamic values are left out. A bare Part yields its one empty entry.
TEST(GeneratedClass, ObjectFieldsListSingleFieldsInByteOrderEmptyOnesIncluded) {
    auto turbo = std::make_shared<Probe::Turbo>();
    auto core = std::make_shared<Probe::Item>();
    auto extra = std::make_shared<Probe::Item>();
    turbo->setDynamic("core", obj(core));
    turbo->setDynamic("RPMTorqueList", Any::fromArray({obj(extra)})); // arrays are never listed
    turbo->setDynamic("extra", obj(extra));
    turbo->setDynamic("number", Any(1.0));
    std::vector<ObjectPtr> out;
    turbo->extractObjectFieldsTo(out);
    EXPECT_EQ(out, (std::vector<ObjectPtr>{core, nullptr, nullptr, extra})); // core, frame, spare, dynamic

    auto part = std::make_shared<ProbeBase::Part>();
    out.clear();
    part->extractObjectFieldsTo(out);
    EXPECT_EQ(out, (std::vector<ObjectPtr>{nullptr}));
}

// plug is declared at a ProbeBase level and still appears in the list of the Probe class Socketed.
TEST(GeneratedClass, InheritedObjectFieldOfAnotherBundleIsListed) {
    auto socketed = std::make_shared<Probe::Socketed>();
    auto plug = std::make_shared<ProbeBase::Plug>();
    socketed->setDynamic("plug", obj(plug));
    std::vector<ObjectPtr> out;
    socketed->extractObjectFieldsTo(out);
    EXPECT_EQ(out, std::vector<ObjectPtr>{plug});
}

// The expected log is core, frame and spare, then the dynamic extra, and last the turbo's own
// hook. The element inside RPMTorqueList never appears, and the second call adds nothing.
TEST(GeneratedClass, TriggerOnInitRunsFieldsLevelByLevelThenDynamicValuesThenTheHook) {
    initLog().clear();
    auto turbo = std::make_shared<Probe::Turbo>();
    auto core = std::make_shared<Recording<Probe::Item>>();
    auto frame = std::make_shared<Recording<ProbeBase::SpecialThing>>();
    auto spare = std::make_shared<Recording<ProbeBase::Thing>>();
    auto dynamic = std::make_shared<Recording<ProbeBase::Thing>>();
    auto inArray = std::make_shared<Recording<Probe::Item>>();
    // The fields are written in an order unlike the expected log, so the log shows the order of
    // the walk rather than the order of the writes.
    turbo->setDynamic("spare", obj(spare));
    turbo->setDynamic("frame", obj(frame));
    turbo->setDynamic("core", obj(core));
    turbo->setDynamic("extra", obj(dynamic));
    turbo->setDynamic("RPMTorqueList", Any::fromArray({obj(inArray)}));

    turbo->triggerOnInit();
    turbo->triggerOnInit();
    std::vector<const Object*> expected{core.get(), frame.get(), spare.get(), dynamic.get(), turbo.get()};
    EXPECT_EQ(initLog(), expected); // each hook once, array elements never
}

// Machine's narrowed frame accessor is empty because the member holds a plain Thing. The Thing's
// hook still runs once, before Machine's own hook.
TEST(GeneratedClass, NarrowedAccessorThatIsEmptyLeavesTheObjectToTheDeclaringLevel) {
    initLog().clear();
    auto machine = std::make_shared<Probe::Machine>();
    auto thing = std::make_shared<Recording<ProbeBase::Thing>>();
    machine->ProbeBase::Part::setDynamic("frame", obj(thing)); // not a SpecialThing
    machine->triggerOnInit();
    std::vector<const Object*> expected{thing.get(), machine.get()};
    EXPECT_EQ(initLog(), expected);
}

// A cycle through object fields does not recurse forever: each object's hook runs at most once,
// the item's before the turbo's, and walking the cycle again adds nothing.
TEST(GeneratedClass, TriggerOnInitEndsOnACycleOfObjectFields) {
    initLog().clear();
    auto turbo = std::make_shared<Probe::Turbo>();
    auto item = std::make_shared<Recording<Probe::Item>>();
    turbo->setDynamic("core", obj(item));
    item->setDynamic("link", obj(turbo)); // turbo -> item -> turbo
    turbo->triggerOnInit();
    std::vector<const Object*> expected{item.get(), turbo.get()};
    EXPECT_EQ(initLog(), expected);
    turbo->triggerOnInit(); // walks again, runs no hook twice
    EXPECT_EQ(initLog(), expected);
    // Replacing the link breaks the shared_ptr cycle, so both objects can be released when the
    // test ends.
    item->setDynamic("link", obj(std::make_shared<Probe::Machine>())); // free the cycle
}

// callDynamic looks a name up only in the table of the class it is called on. Machine's scaled
// runs without logging: speed 2.0 scaled by 3 gives a Machine with speed 6.0. Turbo has no entry
// for scaled, and an unknown name has none either; both return undefined and each logs one line
// from callDynamic.
TEST(GeneratedClass, CallDynamicUsesOnlyTheClassOwnTable) {
    Tamble::Core::EvaluatorContext context;
    Probe_register_factories(&context);
    TambleTest::LogCapture log;
    auto machine = Probe::Machine::make(2.0, nullptr);
    Any scaled = machine->callDynamic("scaled", {Any(int64_t{3})});
    EXPECT_EQ(std::dynamic_pointer_cast<Probe::Machine>(scaled.asObject())->speed(), 6.0);
    EXPECT_TRUE(log.lines().empty());

    auto turbo = std::make_shared<Probe::Turbo>(); // inherits the method in C++, not in its table
    EXPECT_TRUE(turbo->callDynamic("scaled", {Any(3.0)}).isUndefined());
    EXPECT_TRUE(machine->callDynamic("missing", {}).isUndefined());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "scaled was not found and will return Any::Undefined");
    EXPECT_EQ(log.lines()[0].function, "callDynamic");
    EXPECT_EQ(log.lines()[1].text, "missing was not found and will return Any::Undefined");
}
