/*
 * Tests Core::Evaluator::evalModel on model trees built with TreeBuilder. Each test declares
 * models and fields, sets the model's sorted assignment steps with setSort or
 * sortInDeclarationOrder, and evaluates. It then inspects the resulting object tree through
 * getDynamic, getName, getOwner and getType, together with the reporter's errors and the log lines
 * captured by LogCapture. The tests cover how paths create named and owned children, where this
 * points, which failures skip one step and which end the whole evaluation, how constant models are
 * shared, how half-built trees are freed, and how factories registered in the context, including
 * the Probe bundle, decide which class an instance gets.
 */
#include "EvalFixtures.h"
#include "ProbeModels.h"
#include "support/LogCapture.h"

#include <Probe/Item.h>
#include <Probe/ProbeForward.h>
#include <Probe/Turbo.h>
#include <ProbeBase/ProbeBaseForward.h>

#include <tamble/BinaryOp.h>
#include <tamble/Document.h>
#include <tamble/Evaluator.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/ParserError.h>
#include <tamble/SortedAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tamble;
using namespace EvalTest;
using TambleTest::LogCapture;

namespace {

// Registered as a static method; it ignores its arguments and returns a new unnamed Object on
// every call.
Any freshObject(std::vector<Any>) { return Any::fromObject(std::make_shared<Object>()); }

// Requires the field to hold an object; the object pointer is read straight out of the dynamic
// value.
ObjectPtr child(const ObjectPtr& parent, const std::string& name) { return parent->getDynamic(name).asObject(); }

class ModelEval : public EvalFixture {
protected:
    // Every root is kept, so TearDown breaks it even when it refers back to itself.
    ObjectPtr evalModel(const ModelDeclPtr& model) { return keep(evaluator.evalModel(model)); }

    // A field of `model` whose default is 1 / 0, an assignment that fails.
    VarDeclPtr failingField(const ModelDeclPtr& model, const std::string& name) {
        // The 1 / 0 default fails when evaluated and is reported as DivisionByZero at the
        // divisor's token.
        return t.field(model, name, t.realType(), t.binary(t.intLit("1"), "/", t.intLit("0")));
    }

    Core::Evaluator evaluator{context, reporter};
    // The document name Plant appears in registry keys such as "Plant::Tool::make", and plant.tam
    // appears as the source id in reports.
    DocPtr doc = t.document("Plant", "plant.tam");
};

} // namespace

TEST_F(ModelEval, ModelWithoutAssignmentsGivesANamedRoot) {
    ModelDeclPtr robot = t.model(doc, "Robot");
    t.sortInDeclarationOrder(robot);

    // With no steps and no factory, the root is a plain Object named after the model, typed by its
    // declaration, and without an owner.
    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Robot");
    EXPECT_EQ(root->getType(), robot);
    EXPECT_EQ(root->getTypeList(), std::vector<std::string>{"Tamble::Core::Object"});
    EXPECT_EQ(root->getOwner(), nullptr);
    // A null model yields an empty pointer rather than a root.
    EXPECT_FALSE(evaluator.evalModel(nullptr));
}

TEST_F(ModelEval, PathsCreateNamedObjectsOwnedByTheirParents) {
    ModelDeclPtr base = t.model(doc, "Base");
    ModelDeclPtr robot = t.model(doc, "Robot", base);
    ModelDeclPtr arm = t.model(doc, "Arm");
    ModelDeclPtr joint = t.model(doc, "Joint");
    // The field is declared on Base, yet the step for Robot finds it by following Robot's base
    // chain.
    t.field(base, "arm", arm); // found along the base chain
    t.field(arm, "joint", joint);
    t.field(joint, "angle", t.realType());
    t.field(joint, "limit", t.intType());
    // One path step creates every object along it; names join the root's model and the path with
    // dots, giving Robot.arm and then Robot.arm.joint.
    t.setSort(robot, {t.sorted(robot, "arm.joint.angle", t.realLit("0.5")),
                      t.sorted(robot, "arm.joint.limit", t.intLit("3"))});

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    ObjectPtr armObject = child(root, "arm");
    ObjectPtr jointObject = child(armObject, "joint");
    EXPECT_EQ(armObject->getName(), "Robot.arm");
    EXPECT_EQ(jointObject->getName(), "Robot.arm.joint");
    EXPECT_EQ(armObject->getOwner(), root);
    EXPECT_EQ(jointObject->getOwner(), armObject);
    EXPECT_EQ(armObject->getType(), arm);
    EXPECT_EQ(jointObject->getType(), joint);
    EXPECT_EQ(jointObject->getDynamic("angle"), Any(0.5));
    // An Int literal is stored as int64_t, not converted to Real.
    EXPECT_EQ(jointObject->getDynamic("limit"), Any(int64_t{3}));
}

TEST_F(ModelEval, ThisPathSetsWhereNamesAreRead) {
    // Robot { arm: Arm }, Arm { length = 2, reach = length * 2 }: the steps of
    // the arm are evaluated with "this" at the arm.
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr arm = t.model(doc, "Arm");
    t.field(robot, "arm", arm);
    VarDeclPtr length = t.field(arm, "length", t.realType(), t.realLit("2"));
    t.field(arm, "reach", t.realType(), t.binary(t.ref(length), "*", t.intLit("2")));
    t.sortInDeclarationOrder(robot);

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    // reach = length * 2 = 2 * 2 = 4.0 is read from the arm, because the arm's steps run with this
    // set to the arm.
    EXPECT_EQ(child(root, "arm")->getDynamic("reach"), Any(4.0));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(ModelEval, FaultyAssignmentIsSkippedAndTheNextOneRuns) {
    ModelDeclPtr robot = t.model(doc, "Robot");
    t.field(robot, "speed", t.realType(), t.realLit("1.5"));
    ExprPtr divisor = t.intLit("0");
    t.assign(robot, "speed", t.binary(t.intLit("1"), "/", divisor));
    t.field(robot, "limit", t.intType(), t.intLit("2"));
    auto order = t.sortInDeclarationOrder(robot);
    // Moves the third step to second place, turning [a, b, c] into [a, c, b], which gives the
    // order in the trailing comment.
    std::rotate(order.begin() + 1, order.begin() + 2, order.end()); // speed, speed = 1/0, limit
    t.setSort(robot, order);
    LogCapture log;

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    // The failing reassignment leaves the earlier 1.5 in place, and the step after it still runs
    // and stores 2.
    EXPECT_EQ(root->getDynamic("speed"), Any(1.5));
    EXPECT_EQ(root->getDynamic("limit"), Any(int64_t{2}));
    // The report points at the divisor's token and names plant.tam as the source.
    EXPECT_EQ(reported(*reporter),
              (std::vector<Reported>{at(RuntimeError::DivisionByZero, divisor->getFirstToken(), "plant.tam")}));
    // The skip is also logged exactly once at debug level, with the function and source file that
    // logged it.
    auto debug = log.at(spdlog::level::debug);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0].text, "Failed to evaluate value of assignment to Robot.speed");
    EXPECT_EQ(debug[0].function, "evalModel");
    EXPECT_NE(debug[0].file.find("tamble.eval/src/tamble/Evaluator.cpp"), std::string::npos);
}

TEST_F(ModelEval, SkippedAssignmentsStoreNothing) {
    // Invalid steps are passed over without a word; an aborted expression and
    // a missing value without a model type each log the debug line.
    ModelDeclPtr robot = t.model(doc, "Robot");
    t.field(robot, "speed", t.realType());
    t.field(robot, "count", t.intType());
    t.field(robot, "label", t.stringType());
    SortedAssignmentPtr invalid = t.sorted(robot, "speed", t.realLit("9"));
    invalid->setValid(false);
    // Three steps: one marked invalid, one whose Int value has a null type argument, and one
    // String field with no value.
    t.setSort(robot, {invalid, t.sorted(robot, "count", t.number("1", nullptr)), t.sorted(robot, "label", nullptr)});
    LogCapture log;

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    std::vector<std::pair<std::string, Any>> entries;
    root->extractEntriesTo(entries);
    // None of the three steps stored anything, and none of them was reported as an error.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(reporter->getErrorCount(), 0u);
    std::vector<std::string> lines;
    for (const auto& line : log.at(spdlog::level::debug))
        lines.push_back(line.text);
    // Only the two steps that were tried log a line; the invalid step is passed over without one.
    EXPECT_EQ(lines, (std::vector<std::string>{"Failed to evaluate value of assignment to Robot.count",
                                               "Failed to evaluate value of assignment to Robot.label"}));
}

TEST_F(ModelEval, AssignmentWithoutExpressionStoresAFreshInstance) {
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr arm = t.model(doc, "Arm");
    t.field(robot, "arm", arm);
    t.sortInDeclarationOrder(robot);

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    // A field of model type with no value gets a new instance, named and owned like one created by
    // a path.
    ObjectPtr armObject = child(root, "arm");
    EXPECT_EQ(armObject->getName(), "Robot.arm");
    EXPECT_EQ(armObject->getOwner(), root);
    EXPECT_EQ(armObject->getType(), arm);
}

TEST_F(ModelEval, ObjectValuesAreNamedAndOwnedOnlyOnce) {
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr tool = t.model(doc, "Tool");
    ModelDeclPtr arm = t.model(doc, "Arm");
    // The static method returns a new unnamed Object, and the first store is what names it and
    // sets its owner.
    MethodDeclPtr make = t.staticMethod(tool, "make", tool);
    context->registerStaticMethod("Plant::Tool::make", freshObject);
    VarDeclPtr toolField = t.field(robot, "tool", tool, t.staticCall(make, {}));
    t.field(robot, "arm", arm);
    t.field(arm, "held", tool);
    t.field(robot, "backup", tool, t.ref(toolField));
    t.assign(robot, "arm.held", t.ref(toolField));
    t.sortInDeclarationOrder(robot);

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    ObjectPtr made = child(root, "tool");
    EXPECT_EQ(made->getName(), "Robot.tool");
    EXPECT_EQ(made->getOwner(), root);
    EXPECT_EQ(made->getType(), tool);
    // Stored twice more, it kept the name and owner of its first store.
    EXPECT_EQ(child(root, "backup"), made);
    EXPECT_EQ(child(child(root, "arm"), "held"), made);
}

TEST_F(ModelEval, AnObjectNeverComesToOwnItsOwner) {
    // Robot { arm: Arm; me = this }, Arm { back: Robot }, arm.back = this.
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr arm = t.model(doc, "Arm");
    t.field(robot, "arm", arm);
    t.field(arm, "back", robot);
    t.field(robot, "me", robot);
    // The root is stored in its own field me and in its child's field back.
    t.setSort(robot, {t.sorted(robot, "arm", nullptr), t.sorted(robot, "me", t.thisRef()),
                      t.sorted(robot, "arm.back", t.thisRef())});

    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    EXPECT_EQ(child(root, "me"), root);
    EXPECT_EQ(child(child(root, "arm"), "back"), root);
    // Neither store makes the root owned, so it keeps no owner and its plain name.
    EXPECT_EQ(root->getOwner(), nullptr);
    EXPECT_EQ(root->getName(), "Robot");
}

TEST_F(ModelEval, ConstantModelIsSharedBetweenEvaluations) {
    // const Earth { g = 9.81; moon: Moon }, with Earth.moon.mass assigned
    // through a path that starts at the constant model.
    ModelDeclPtr earth = t.constModel(doc, "Earth");
    ModelDeclPtr moon = t.model(doc, "Moon");
    VarDeclPtr g = t.field(earth, "g", t.realType(), t.realLit("9.81"));
    t.field(earth, "moon", moon);
    t.field(moon, "mass", t.realType());
    std::vector<ModelDeclPtr> users;
    for (const char* name : {"Robot", "Rover"}) {
        ModelDeclPtr user = t.model(doc, name);
        t.field(user, "planet", earth);
        t.field(user, "weight", t.realType());
        // The first two steps' paths start at Earth, not at the user.
        t.setSort(user, {t.sorted(earth, "g", g->getValue()), t.sorted(earth, "moon.mass", t.realLit("7")),
                         t.sorted(user, "planet", t.ref(earth)),
                         t.sorted(user, "weight", t.binary(t.member(t.ref(earth), g), "*", t.intLit("2")))});
        users.push_back(user);
    }

    ObjectPtr robot = evalModel(users[0]);
    ObjectPtr rover = evalModel(users[1]);
    ASSERT_TRUE(robot && rover);
    // The shared Earth is owned by neither root, so it is kept on its own to be broken at
    // teardown.
    ObjectPtr shared = keep(child(robot, "planet"));
    EXPECT_EQ(child(rover, "planet"), shared);
    // A constant model's instance is named after its document and model, and has no owner.
    EXPECT_EQ(shared->getName(), "Plant.Earth");
    EXPECT_EQ(shared->getOwner(), nullptr);
    EXPECT_EQ(shared->getType(), earth);
    // weight = g * 2 = 9.81 * 2 = 19.62, read through the shared constant.
    EXPECT_EQ(rover->getDynamic("weight"), Any(19.62));
    ObjectPtr moonObject = child(shared, "moon");
    // Children of the constant model are named from the model alone and are owned by the shared
    // instance.
    EXPECT_EQ(moonObject->getName(), "Earth.moon");
    EXPECT_EQ(moonObject->getOwner(), shared);
    EXPECT_EQ(moonObject->getDynamic("mass"), Any(7.0));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(ModelEval, PathThroughAFieldWithoutModelTypeEndsTheEvaluation) {
    ModelDeclPtr robot = t.model(doc, "Robot");
    VarDeclPtr label = t.field(robot, "label", t.stringType());
    VarDeclPtr speed = t.field(robot, "speed", t.realType());
    ModelDeclPtr arm = t.model(doc, "Arm");
    VarDeclPtr length = t.field(arm, "length", t.realType());
    SortedAssignmentPtr first = t.sorted(robot, "speed", t.realLit("1"));

    struct Case {
        std::string what;
        SortedAssignmentPtr step;
    };
    // The first two cases reach a field through label, which is a String and not a model; the
    // third has an empty target path.
    std::vector<Case> cases = {
        {"target", SortedAssignment::create({}, {robot, label, length}, 0, 0, 0, true, t.realLit("2"), length)},
        {"this", SortedAssignment::create({robot, label}, {robot, speed}, 0, 0, 0, true, t.realLit("2"), speed)},
        {"empty target", SortedAssignment::create({}, {}, 0, 0, 0, true, t.realLit("2"), speed)},
    };
    // A base chain that comes round again ends the search for the field.
    ModelDeclPtr loop = t.model(doc, "Loop", robot);
    // Robot and Loop now extend each other, and length is declared on neither, so the field search
    // goes round the chain and has to stop there.
    robot->setExtends(loop);
    SortedAssignmentPtr throughLoop =
        SortedAssignment::create({}, {robot, length, length}, 0, 0, 0, true, t.realLit("2"), length);
    cases.push_back({"base chain", throughLoop});
    for (const Case& c : cases) {
        t.setSort(robot, {first, c.step});
        LogCapture log;
        // Each case ends the whole evaluation with an empty result, even though the step before it
        // succeeded.
        EXPECT_FALSE(evaluator.evalModel(robot)) << c.what;
        auto errors = log.at(spdlog::level::err);
        // An empty target path ends the evaluation without logging an error.
        if (c.what == "empty target") {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].text, "target type not found");
        EXPECT_EQ(errors[0].function, "getOrCreateTargetInstance");
        EXPECT_NE(errors[0].file.find("tamble.eval/src/tamble/Evaluator.cpp"), std::string::npos);
    }
}

namespace {

// Every object the registry made for the test, to see which ones are freed.
std::vector<std::weak_ptr<Object>> madeObjects;
ObjectPtr recordedObject() {
    auto object = std::make_shared<Object>();
    madeObjects.push_back(object);
    return object;
}

} // namespace

TEST_F(ModelEval, ATreeGivenUpHalfMadeIsFreed) {
    // Robot { speed: Real; arm: Arm }: the arm owns nothing but is owned by
    // the root, which holds it; a later step that cannot be made gives up.
    context->registerFactory("Plant::Robot", recordedObject);
    context->registerFactory("Plant::Arm", recordedObject);
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr arm = t.model(doc, "Arm");
    VarDeclPtr speed = t.field(robot, "speed", t.realType());
    VarDeclPtr armField = t.field(robot, "arm", arm);
    VarDeclPtr length = t.field(arm, "length", t.realType());
    struct Case {
        std::string what;
        SortedAssignmentPtr step;
        bool throws;
    };
    std::vector<Case> cases = {
        {"no target", SortedAssignment::create({}, {robot, length, length}, 0, 0, 0, true, t.realLit("2"), length),
         false},
        {"through a number", SortedAssignment::create({}, {robot, speed, length}, 0, 0, 0, true, t.realLit("2"), length),
         true},
    };
    for (const Case& c : cases) {
        madeObjects.clear();
        t.setSort(robot, {t.sorted(robot, "speed", t.realLit("1")), t.sorted(robot, "arm", nullptr), c.step});
        {
            // Gone with the evaluator, which holds on to the last "this".
            Core::Evaluator once(context, reporter);
            if (c.throws)
                EXPECT_THROW(once.evalModel(robot), std::runtime_error) << c.what;
            else
                EXPECT_FALSE(once.evalModel(robot)) << c.what;
        }
        // Both factories ran, making the root and the arm, and both objects are gone once the
        // evaluator has been destroyed.
        ASSERT_EQ(madeObjects.size(), 2u) << c.what;
        for (const auto& made : madeObjects)
            EXPECT_TRUE(made.expired()) << c.what;
    }
    // A complete tree keeps its owner links.
    madeObjects.clear();
    // A finished tree still links the arm to the root.
    t.setSort(robot, {t.sorted(robot, "arm", nullptr)});
    ObjectPtr root = evalModel(robot);
    ASSERT_TRUE(root);
    EXPECT_EQ(child(root, "arm")->getOwner(), root);
}

TEST_F(ModelEval, ReportsNameTheDocumentOfTheAssignmentsModel) {
    DocPtr baseDoc = t.document("Parts", "parts.tam");
    ModelDeclPtr base = t.model(baseDoc, "Base");
    ModelDeclPtr robot = t.model(doc, "Robot", base);
    // A model with no document, whose reports carry an empty source id.
    ModelDeclPtr loose = t.model(nullptr, "Loose");
    VarDeclPtr inBase = failingField(base, "x");
    VarDeclPtr inRobot = failingField(robot, "y");
    VarDeclPtr inLoose = failingField(loose, "z");
    t.sortInDeclarationOrder(robot);
    t.sortInDeclarationOrder(loose);

    evalModel(robot);
    evalModel(loose);
    auto divisor = [](const VarDeclPtr& field) {
        return std::static_pointer_cast<BinaryOp>(field->getValue())->getRhs()->getFirstToken();
    };
    // Each report names the document of the model that declares the failing field: parts.tam for
    // Base's x, plant.tam for Robot's y, and an empty source for Loose's z.
    EXPECT_EQ(reported(*reporter),
              (std::vector<Reported>{at(RuntimeError::DivisionByZero, divisor(inBase), "parts.tam"),
                                     at(RuntimeError::DivisionByZero, divisor(inRobot), "plant.tam"),
                                     at(RuntimeError::DivisionByZero, divisor(inLoose), "")}));
}

TEST_F(ModelEval, RegistryAndTreeChangesBetweenEvaluationsAreSeen) {
    // Keys and factories are looked up once per evaluation, not once for good.
    ModelDeclPtr robot = t.model(doc, "Robot");
    ModelDeclPtr tool = t.model(doc, "Tool");
    MethodDeclPtr make = t.staticMethod(tool, "make", tool);
    t.field(robot, "tool", tool, t.staticCall(make, {}));
    t.field(robot, "spare", tool);
    t.field(robot, "again", tool, t.staticCall(make, {}));
    t.sortInDeclarationOrder(robot);

    ObjectPtr first = evalModel(robot);
    ASSERT_TRUE(first);
    // With no static method and no factory registered, both make() calls are reported, giving 2
    // errors, and spare becomes a plain Object.
    EXPECT_TRUE(first->getDynamic("tool").isUndefined());
    EXPECT_EQ(reporter->getErrorCount(), 2u);
    EXPECT_EQ(child(first, "spare")->getTypeList().size(), 1u); // a plain Object

    context->registerStaticMethod("Plant::Tool::make", freshObject);
    context->registerFactory("Plant::Tool", [] { return ObjectPtr(std::make_shared<Object>("made")); });
    // Both registrations take effect on the next evaluation: make() now succeeds, the factory
    // names spare "made", and no new errors are reported.
    ObjectPtr second = evalModel(robot);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->getDynamic("tool").isObject());
    EXPECT_EQ(child(second, "spare")->getName(), "made"); // by the factory, which named it
    EXPECT_EQ(reporter->getErrorCount(), 2u);

    // The static-method key follows a namespace added in between.
    doc->appendToNamespace("Works");
    // After the namespace is added, the registered key no longer matches, so both calls are
    // reported again, bringing the count to 4.
    ObjectPtr third = evalModel(robot);
    EXPECT_TRUE(third->getDynamic("tool").isUndefined());
    EXPECT_EQ(reporter->getErrorCount(), 4u);
}

TEST_F(ModelEval, FactoryThatMakesNothingSkipsWhatNeedsItsInstance) {
    // Cog extends Gear; const Settings extends Cog. The factory that makes
    // them returns an empty pointer, registered under Cog's own key or under
    // its base's.
    struct Variant {
        std::string key;
    };
    for (const Variant& variant : {Variant{"Plant::Cog"}, Variant{"Plant::Gear"}}) {
        SCOPED_TRACE(variant.key);
        // Each variant gets its own registry and evaluator but shares the reporter, whose count
        // must stay at zero.
        auto registry = std::make_shared<Core::EvaluatorContext>();
        registry->registerFactory(variant.key.c_str(), [] { return ObjectPtr(); });
        Core::Evaluator evaluating(registry, reporter);
        DocPtr plant = t.document("Plant", "plant.tam");
        ModelDeclPtr gear = t.model(plant, "Gear");
        ModelDeclPtr cog = t.model(plant, "Cog", gear);
        ModelDeclPtr settings = t.constModel(plant, "Settings", cog);
        VarDeclPtr teeth = t.field(gear, "teeth", t.realType());
        VarDeclPtr k = t.field(settings, "k", t.realType());
        ModelDeclPtr robot = t.model(plant, "Robot");
        t.field(robot, "speed", t.realType());
        t.field(robot, "gear", cog);
        t.field(robot, "spare", cog);
        t.field(robot, "settings", settings);
        t.field(robot, "scale", t.realType());
        t.field(robot, "after", t.realType());
        t.setSort(robot, {
                             t.sorted(robot, "speed", t.realLit("1.5")),
                             t.sorted(robot, "gear.teeth", t.realLit("12")),  // path through a Cog
                             t.sorted(robot, "spare", nullptr),               // a fresh Cog
                             t.sorted(robot, "settings", t.ref(settings)),    // the constant's instance
                             t.sorted(robot, "scale", t.member(t.ref(settings), k)),
                             SortedAssignment::create({}, {settings, k}, 0, 0, 0, true, t.realLit("3"), k),
                             t.sorted(robot, "after", t.realLit("2"), nullptr, "gear"), // "this" is a Cog
                             t.sorted(robot, "after", t.realLit("2.5")),
                         });

        LogCapture log;
        ObjectPtr root = keep(evaluating.evalModel(robot));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getDynamic("speed"), Any(1.5));
        EXPECT_EQ(root->getDynamic("after"), Any(2.5));
        for (const char* unset : {"gear", "spare", "settings", "scale"})
            EXPECT_TRUE(root->getDynamic(unset).isUndefined()) << unset;
        EXPECT_EQ(reporter->getErrorCount(), 0u);

        std::vector<std::string> errors, skipped;
        for (const auto& line : log.at(spdlog::level::err)) {
            errors.push_back(line.text);
            EXPECT_EQ(line.function, "createInstance");
        }
        for (const auto& line : log.at(spdlog::level::debug))
            skipped.push_back(line.text);
        // A factory found under Gear's key is still named in the line for Cog, so the factory
        // comes from the nearest base that has one.
        std::string cogLine = "Factory " + variant.key + " returned no instance for model Plant::Cog";
        std::string settingsLine = "Factory " + variant.key + " returned no instance for model Plant::Settings";
        // One error per step that needs the missing instance, in step order: Cog for gear.teeth,
        // spare and after; Settings for settings, scale and k.
        EXPECT_EQ(errors, (std::vector<std::string>{cogLine, cogLine, settingsLine, settingsLine, settingsLine,
                                                    cogLine}));
        // Each of the six steps is skipped with a debug line, while speed and the second after
        // step, which need no instance, still store 1.5 and 2.5.
        EXPECT_EQ(skipped, (std::vector<std::string>{"Failed to evaluate value of assignment to Robot.gear.teeth",
                                                     "Failed to evaluate value of assignment to Robot.spare",
                                                     "Failed to evaluate value of assignment to Robot.settings",
                                                     "Failed to evaluate value of assignment to Robot.scale",
                                                     "Failed to evaluate value of assignment to Settings.k",
                                                     "Failed to evaluate value of assignment to Robot.after"}));

        // The root itself: nothing to evaluate into.
        log.clear();
        t.setSort(cog, {t.sorted(cog, "teeth", t.realLit("1"))});
        // Evaluating Cog itself fails at the root, giving an empty result and exactly one error
        // line.
        EXPECT_FALSE(evaluating.evalModel(cog));
        ASSERT_EQ(log.at(spdlog::level::err).size(), 1u);
        EXPECT_EQ(log.at(spdlog::level::err)[0].text, cogLine);
    }
}

// ---- the Probe bundle ----

class ProbeModelEval : public ModelEval {
protected:
    void SetUp() override {
        // Both bundles' factories are registered into this test's context before any model is
        // evaluated.
        ProbeBase_register_factories(context.get());
        Probe_register_factories(context.get());
    }
    ProbeModels probe{t};
};

TEST_F(ProbeModelEval, ModelsWithoutFactoryAreMadeByTheirNearestBase) {
    // Racer extends Probe.Turbo: a Probe::Turbo whose declaration is Racer.
    ModelDeclPtr racer = t.model(doc, "Racer", probe.turbo);
    t.setSort(racer, {t.sorted(racer, "boost", t.intLit("3")), t.sorted(racer, "core.weight", t.realLit("1.5"))});

    // Racer has no factory of its own, so it is made as a Probe::Turbo by its nearest base, while
    // its declaration stays Racer.
    ObjectPtr root = evalModel(racer);
    ASSERT_TRUE(root);
    auto turbo = std::dynamic_pointer_cast<Probe::Turbo>(root);
    ASSERT_TRUE(turbo);
    EXPECT_EQ(turbo->getType(), racer);
    // The Int 3 assigned to boost is read back as 3.0.
    EXPECT_EQ(turbo->boost(), 3.0);
    ASSERT_TRUE(turbo->core());
    EXPECT_EQ(turbo->core()->weight(), 1.5);
    EXPECT_EQ(turbo->core()->getName(), "Racer.core");
    EXPECT_EQ(turbo->core()->getOwner(), root);
    EXPECT_EQ(turbo->core()->getType(), probe.item);
}

TEST_F(ProbeModelEval, WalkGoesOnFromAChildThatTheFieldNarrowedAway) {
    // The tree says Part.frame is a Thing; the class narrows it to SpecialThing.
    ModelDeclPtr racer = t.model(doc, "Racer", probe.machine);
    t.setSort(racer, {t.sorted(racer, "frame.size", t.realLit("2")), t.sorted(racer, "speed", t.realLit("5"))});

    ObjectPtr root = evalModel(racer);
    ASSERT_TRUE(root);
    // frame is never stored, yet the walk continues, speed is stored, and nothing is reported.
    EXPECT_TRUE(root->getDynamic("frame").isUndefined());
    EXPECT_EQ(root->getDynamic("speed"), Any(5.0));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(ProbeModelEval, ConversionFailureLeavesEvalModel) {
    ModelDeclPtr racer = t.model(doc, "Racer", probe.machine);
    t.setSort(racer, {t.sorted(racer, "speed", t.stringLit("fast"))});
    // A String given to a Real field throws out of evalModel with this message instead of being
    // reported.
    EXPECT_EQ(messageOf([&] { evaluator.evalModel(racer); }), "Any does not represent a Real");
}
