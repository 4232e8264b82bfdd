/*
 * Tests SortedAssignment, a record that pairs a target path with a value, a source node, a
 * validity flag and three counters (degree, depth and depth of first becomes). The tests cover
 * creation, the counter setters, and path comparison by kind and name in both static and member
 * forms. They also cover names and printed paths, type lookup along a path, and the owning model
 * taken from the source. A path is a vector of NodePtr. Elements that are neither models nor
 * fields print as placeholders and give no type.
 */
#include <tamble/Constant.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tamble;
using Path = std::vector<NodePtr>;

namespace {

Token id(std::string lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 1, 1); }
// Builds a field with no type segments and no value, and sets its resolved type directly (null by
// default) so tests need no resolution pass.
VarDeclPtr field(const std::string& name, TypePtr type = nullptr) {
    VarDeclPtr decl = VarDeclaration::create(id(name), {}, {}, nullptr);
    decl->setType(std::move(type));
    return decl;
}
ModelDeclPtr model(const std::string& name) { return ModelDeclaration::create({}, id(name), {}, {}, {}); }
// Only the target path matters here. The this-path is empty, all counters are zero, the record is
// valid, and the value and source are null.
SortedAssignmentPtr withTarget(const Path& target) {
    return SortedAssignment::create({}, target, 0, 0, 0, true, nullptr, nullptr);
}

} // namespace

TEST(SortedAssignment, CreateKeepsEverything) {
    ModelDeclPtr car = model("Car");
    VarDeclPtr wheel = field("wheel");
    ExprPtr value = Constant::create(Token(TokenType::Number, "1", 1, 1));
    Path thisPath = {car};
    Path target = {car, wheel};
    SortedAssignmentPtr s = SortedAssignment::create(thisPath, target, 3, 4, 5, false, value, wheel);
    // Clearing the caller's vectors after create leaves the record's paths intact, so create must
    // keep its own copies.
    thisPath.clear();
    target.clear();
    EXPECT_EQ(s->getThisPath(), (Path{car}));
    EXPECT_EQ(s->getTargetPath(), (Path{car, wheel}));
    EXPECT_EQ(s->getDegree(), 3);
    EXPECT_EQ(s->getDepth(), 4);
    EXPECT_EQ(s->getDepthOfFirstBecomes(), 5);
    // The sixth argument, false, is the validity flag that isValid reports.
    EXPECT_FALSE(s->isValid());
    EXPECT_EQ(s->getValue(), value);
    EXPECT_EQ(s->getSource(), wheel);
}

TEST(SortedAssignment, CountersFlagValueAndSource) {
    SortedAssignmentPtr s = withTarget({});
    // updateDegree adds its argument to the degree: 0 + 3 - 1 = 2. The setters store depths as
    // given, including a negative one.
    s->updateDegree(3);
    s->updateDegree(-1);
    EXPECT_EQ(s->getDegree(), 2);
    s->setDepth(-7);
    s->setDepthOfFirstBecomes(9);
    EXPECT_EQ(s->getDepth(), -7);
    EXPECT_EQ(s->getDepthOfFirstBecomes(), 9);
    s->setValid(false);
    EXPECT_FALSE(s->isValid());
    ExprPtr value = Constant::create(Token(TokenType::True, "true", 1, 1));
    s->setValue(value);
    EXPECT_EQ(s->getValue(), value);
    VarDeclPtr source = field("x");
    s->setSource(source);
    EXPECT_EQ(s->getSource(), source);
}

TEST(SortedAssignment, PathComparisonsMatchKindsAndNames) {
    // Distinct declarations with equal names match; identity is not compared.
    ModelDeclPtr car = model("Car"), otherCar = model("Car"), truck = model("Truck");
    VarDeclPtr a = field("a"), a2 = field("a"), b = field("b"), b2 = field("b"), c = field("c");
    // p shares the field name "a", and q has a different name from p. Parameters match each other
    // on kind alone, while p fails against field a because the kinds differ.
    ParamPtr p = Parameter::create(id("a"), {}), q = Parameter::create(id("zzz"), {});

    struct Case {
        const char* what;
        Path left, right;
        bool same, shadows, shadowedBy;
    };
    // samePathAs needs equal lengths with matching elements. shadows(left, right) holds when left
    // is a prefix of right, including an equal or empty left, and shadowedBy is the reverse:
    // {car,a,b} shadows {car,a,b,c}.
    const Case cases[] = {
        {"empty paths", {}, {}, true, true, true},
        {"empty left", {}, {car, a}, false, true, false},
        {"empty right", {car, a}, {}, false, false, true},
        {"equal by name", {car, a, b}, {otherCar, a2, b2}, true, true, true},
        {"prefix", {car, a, b}, {car, a, b, c}, false, true, false},
        {"longer", {car, a, b, c}, {car, a, b}, false, false, true},
        {"other name", {car, a}, {car, b}, false, false, false},
        {"other root", {car, a}, {truck, a}, false, false, false},
        {"same name, other kind", {car, a}, {car, p}, false, false, false},
        {"other kinds match on kind alone", {car, p}, {car, q}, true, true, true},
        // Empty elements from a careless host match only each other.
        {"empty elements", {car, nullptr}, {car, nullptr}, true, true, true},
        {"empty against a field", {car, nullptr}, {car, a}, false, false, false},
    };
    // Each case runs through the static functions and through the member functions, called on a
    // shared pointer and on a const reference, and all three forms must agree.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(SortedAssignment::samePathAs(k.left, k.right), k.same);
        EXPECT_EQ(SortedAssignment::shadows(k.left, k.right), k.shadows);
        EXPECT_EQ(SortedAssignment::shadowedBy(k.left, k.right), k.shadowedBy);
        // The member forms compare the record's target path as the left side.
        SortedAssignmentPtr s = withTarget(k.left);
        EXPECT_EQ(s->samePathAs(k.right), k.same);
        EXPECT_EQ(s->shadows(k.right), k.shadows);
        EXPECT_EQ(s->shadowedBy(k.right), k.shadowedBy);
        const SortedAssignment& record = *s;
        EXPECT_EQ(record.samePathAs(k.right), k.same);
        EXPECT_EQ(record.shadows(k.right), k.shadows);
        EXPECT_EQ(record.shadowedBy(k.right), k.shadowedBy);
    }
}

TEST(SortedAssignment, NamesAndPrintedPaths) {
    ModelDeclPtr car = model("Car");
    VarDeclPtr wheel = field("wheel"), radius = field("radius");
    ParamPtr p = Parameter::create(id("p"), {});
    ExprPtr expression = Constant::create(id("x"));

    EXPECT_EQ(SortedAssignment::resolveName(car), "Car");
    EXPECT_EQ(SortedAssignment::resolveName(wheel), "wheel");
    // Only models and fields have a path name. A parameter, an expression and null all give
    // "<invalid target>".
    EXPECT_EQ(SortedAssignment::resolveName(p), "<invalid target>");
    EXPECT_EQ(SortedAssignment::resolveName(expression), "<invalid target>");
    EXPECT_EQ(SortedAssignment::resolveName(nullptr), "<invalid target>");
    // The copy-free form the evaluator walks paths with gives the same names.
    for (const NodePtr& node : std::vector<NodePtr>{car, wheel, p, expression, nullptr})
        EXPECT_EQ(SortedAssignment::pathSegmentName(node), SortedAssignment::resolveName(node));

    struct Case {
        Path path;
        std::string text;
    };
    // In a printed path, an element that is not a model or a field prints as "<Invalid path
    // segment type>", which is not the placeholder resolveName gives. The other elements still
    // print in place.
    const Case cases[] = {
        {{}, ""},
        {{car}, "Car"},
        {{car, wheel, radius}, "Car.wheel.radius"},
        {{car, p, radius}, "Car.<Invalid path segment type>.radius"},
        {{car, nullptr}, "Car.<Invalid path segment type>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortedAssignment::targetPathAsString(c.path), c.text);
        EXPECT_EQ(withTarget(c.path)->targetPathAsString(), c.text);
    }
}

TEST(SortedAssignment, TypesOfPathElements) {
    ModelDeclPtr car = model("Car"), wheelModel = model("Wheel");
    VarDeclPtr wheel = field("wheel", wheelModel);
    VarDeclPtr untyped = field("untyped");
    ParamPtr p = Parameter::create(id("p"), {});
    p->setType(PrimitiveType::create(PrimitiveTypeType::Real));

    EXPECT_EQ(SortedAssignment::resolveTypeOrNull(car), car);
    EXPECT_EQ(SortedAssignment::resolveTypeOrNull(wheel), wheelModel);
    EXPECT_EQ(SortedAssignment::resolveTypeOrNull(untyped), nullptr);
    // A parameter gives null even with a resolved type, because only models and fields give types
    // here; a model is its own type.
    EXPECT_EQ(SortedAssignment::resolveTypeOrNull(p), nullptr);
    EXPECT_EQ(SortedAssignment::resolveTypeOrNull(nullptr), nullptr);

    SortedAssignmentPtr s = withTarget({car, wheel, untyped});
    // getType(i) resolves the i-th element of the path. Index 3 is past the end of this
    // three-element path and gives null. getLastType resolves the last element and gives null for
    // an empty path.
    EXPECT_EQ(s->getType(0), car);
    EXPECT_EQ(s->getType(1), wheelModel);
    EXPECT_EQ(s->getType(2), nullptr);
    EXPECT_EQ(s->getType(3), nullptr);
    EXPECT_EQ(s->getLastType(), nullptr);
    EXPECT_EQ(withTarget({car, wheel})->getLastType(), wheelModel);
    EXPECT_EQ(withTarget({})->getLastType(), nullptr);
}

TEST(SortedAssignment, OwningModelComesFromTheSource) {
    ModelDeclPtr car = model("Car");
    VarDeclPtr fieldSource = field("speed");
    fieldSource->setOwningModel(car);
    VarAssignPtr assignmentSource = VarAssignment::create({id("speed")}, nullptr);
    assignmentSource->setOwningModel(car);

    struct Case {
        NodePtr source;
        ModelDeclPtr expected;
    };
    // The owning model is read from a field or assignment source. A field without a model, a model
    // used as the source, and a null source all give null.
    const Case cases[] = {
        {fieldSource, car},
        {assignmentSource, car},
        {field("global"), nullptr},
        {car, nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortedAssignment::create({}, {}, 0, 0, 0, true, nullptr, c.source)->getOwningModel(), c.expected);
        EXPECT_EQ(SortedAssignment::owningModelOf(c.source), c.expected);
    }
}

// The name is the caller's own copy: it outlives the field and keeps its text
// when the field is renamed.
TEST(SortedAssignment, ResolvedNameIsACopy) {
    VarDeclPtr wheel = field("wheel");
    // Bound to a const reference, the returned string lives until the end of the test. The checks
    // below pass only if it is a copy rather than a reference into the field.
    const std::string& kept = SortedAssignment::resolveName(wheel);
    std::string name = SortedAssignment::resolveName(wheel);
    name.append("_rate");
    wheel->setName("tyre");
    EXPECT_EQ(kept, "wheel");
    EXPECT_EQ(name, "wheel_rate");
    wheel.reset();
    EXPECT_EQ(kept, "wheel");
}
