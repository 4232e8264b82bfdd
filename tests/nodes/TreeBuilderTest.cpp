/*
 * Exercises the TreeBuilder test helper, which creates documents, models, members, expressions and
 * sorted assignment steps in memory and links them to each other as it goes. Each test builds a
 * small tree through one TreeBuilder and then checks the links from both ends: owners, extends
 * targets, expression types, token columns, resolved assignment paths and the order of sorted
 * steps. Builder calls depend on order. A field, method or annotation needs its model first, and
 * sortInDeclarationOrder reads the fields and assignments already added. The last test shows that
 * release clears owners, types, values, bindings and stored sorts, while members can still be
 * found by name.
 */
#include "support/TreeBuilder.h"

#include <tamble/Annotation.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tamble;
using TambleTest::TreeBuilder;

namespace {

std::string typeName(const TypePtr& type) { return type ? type->toString() : "<none>"; }

// "target <- this" for each step, the way a reader checks an order.
std::vector<std::string> describe(const std::vector<SortedAssignmentPtr>& order) {
    // Each line joins the target path, the this path printed by the same static formatter, and two
    // optional suffixes: " (new)" when the step carries no value and " (assign)" when its source
    // is a VarAssignment. So a creating step with an empty this path prints as "Car.wheel <-
    // (new)", with two spaces.
    std::vector<std::string> lines;
    for (const SortedAssignmentPtr& step : order)
        lines.push_back(step->targetPathAsString() + " <- " +
                        SortedAssignment::targetPathAsString(step->getThisPath()) +
                        (step->getValue() ? "" : " (new)") + (step->getSource()->isVarAssignment() ? " (assign)" : ""));
    return lines;
}

} // namespace

// One builder call both creates a declaration and registers it with its owner, so the checks look
// from each end: the owner's member list in creation order, and the member's pointer back to its
// model or document.
TEST(TreeBuilder, DeclarationsAreBoundBothWays) {
    TreeBuilder t;
    DocPtr doc = t.document("Physics3D", "bodies.tam");
    ModelDeclPtr body = t.model(doc, "Body");
    VarDeclPtr mass = t.field(body, "mass", t.realType(), t.realLit("1.5"));
    ModelDeclPtr car = t.model(doc, "Car", body);
    ModelDeclPtr gravity = t.constModel(doc, "Gravity");
    MethodDeclPtr create = t.staticMethod(car, "create", car, {t.realType()});
    MethodDeclPtr speed = t.method(car, "speed", t.realType());
    // A global has the document as owner and no model, which the last block checks.
    VarDeclPtr limit = t.global(doc, "limit", t.intType(), t.intLit("3"));

    EXPECT_EQ(doc->getSourceId(), "bodies.tam");
    EXPECT_EQ(doc->getNamespace(), std::vector<std::string>{"Physics3D"});
    // Fields and methods are not listed here; they land in the owning model's own list, checked
    // below.
    EXPECT_EQ(doc->getMembers(), (std::vector<NodePtr>{body, car, gravity, limit}));
    EXPECT_EQ(car->getOwningDocument(), doc);
    EXPECT_EQ(car->getExtends(), body);
    // The base is printed with its namespace joined by dots, "Physics3D.Body", while
    // getNameWithNamespace takes its separator from the argument.
    EXPECT_EQ(car->extendsSegmentsAsString(), "Physics3D.Body");
    EXPECT_EQ(car->getNameWithNamespace("::"), "Physics3D::Car");
    EXPECT_TRUE(gravity->isConst());
    EXPECT_FALSE(car->isConst());

    EXPECT_EQ(mass->getOwningModel(), body);
    EXPECT_EQ(mass->getOwningDocument(), doc);
    EXPECT_EQ(mass->typeSegmentsAsString(), "Real");
    EXPECT_EQ(typeName(mass->getValue()->getType()), "Real");
    // mass is declared on Body yet is found through Car, whose own members are only the two
    // methods, so the lookup reaches into the extends target.
    EXPECT_EQ(car->findFirstMember("mass"), mass);

    EXPECT_TRUE(create->isStatic());
    EXPECT_FALSE(speed->isStatic());
    EXPECT_EQ(create->getOwningModel(), car);
    // The return type compares equal to the model node itself, so a model declaration serves
    // directly as a type.
    EXPECT_EQ(create->getReturnType(), car);
    ASSERT_EQ(create->getParameters().size(), 1u);
    EXPECT_EQ(typeName(create->getParameters()[0]->getType()), "Real");
    // Car's list holds only its two methods; the inherited mass is not copied in.
    EXPECT_EQ(car->getMembers(), (std::vector<NodePtr>{create, speed}));

    EXPECT_EQ(limit->getOwningModel(), nullptr);
    EXPECT_EQ(limit->getOwningDocument(), doc);
    EXPECT_EQ(doc->findFirstMember("limit"), limit);
}

TEST(TreeBuilder, OperatorsAnnotationsAndModelsWithoutDocument) {
    TreeBuilder t;
    DocPtr math = t.document("Math");
    ModelDeclPtr vec3 = t.model(math, "Vec3");
    OpOverloadPtr plus = t.operatorOverload(math, "+", {vec3, vec3}, vec3);
    OpOverloadPtr scale = t.operatorOverload(math, "*", {t.realType(), vec3}, vec3);
    // The key joins the namespace, "operator_" plus the symbol, and each parameter type's dotted
    // name. A primitive such as Real appears without a namespace, and Vec3 appears as "Math.Vec3".
    EXPECT_EQ(plus->toKey(), "Math::operator_+::Math.Vec3::Math.Vec3");
    EXPECT_EQ(scale->toKey(), "Math::operator_*::Real::Math.Vec3");
    EXPECT_EQ(plus->getReturnType(), vec3);

    auto unit = t.annotation(vec3, "unit", t.stringLit("m"));
    EXPECT_EQ(vec3->findAnnotations("unit"), std::vector<AnnotationPtr>{unit});
    EXPECT_EQ(unit->getOwningModel(), vec3);
    // isString compares against the quoted lexeme, while asString further down yields the text
    // without quotes.
    EXPECT_TRUE(unit->isString("\"m\""));

    // A null document is accepted: the model has no owner, and its full name is just its own name.
    ModelDeclPtr loose = t.model(nullptr, "Loose");
    EXPECT_EQ(loose->getOwningDocument(), nullptr);
    EXPECT_EQ(loose->getNameWithNamespace("::"), "Loose");
}

// Each row pairs an expression with the type name the builder gave it, and the row label is
// streamed into the failure message so that a failing row is named.
TEST(TreeBuilder, ExpressionsAreTypedAndBound) {
    TreeBuilder t;
    DocPtr doc = t.document("Math");
    ModelDeclPtr vec3 = t.model(doc, "Vec3");
    VarDeclPtr x = t.field(vec3, "x", t.realType());
    MethodDeclPtr length = t.method(vec3, "length", t.realType());
    MethodDeclPtr fromXYZ = t.staticMethod(vec3, "fromXYZ", vec3, {t.realType(), t.realType(), t.realType()});
    OpOverloadPtr plus = t.operatorOverload(doc, "+", {vec3, vec3}, vec3);

    struct Case {
        const char* what;
        ExprPtr expression;
        std::string type;
    };
    // Int / Int types as Real, while Int * Int stays Int and Int + Real widens to Real. An
    // overload gives its return type. Operands bound to nothing give no type unless one is passed
    // explicitly. A bare array has no type, while indexing takes the element type passed in.
    const Case cases[] = {
        {"int", t.intLit("7"), "Int"},
        {"real", t.realLit("2.5"), "Real"},
        {"string", t.stringLit("hi"), "String"},
        {"bool", t.boolLit(true), "Bool"},
        {"untyped number", t.number("1", nullptr), "<none>"},
        {"int / int", t.binary(t.intLit("7"), "/", t.intLit("2")), "Real"},
        {"int * int", t.binary(t.intLit("7"), "*", t.intLit("2")), "Int"},
        {"int + real", t.binary(t.intLit("7"), "+", t.realLit("2.5")), "Real"},
        {"overloaded", t.binary(t.ref(vec3), "+", t.ref(vec3), nullptr, plus), "Math.Vec3"},
        {"unbound operands", t.binary(t.name("a"), "+", t.name("b")), "<none>"},
        {"explicit type", t.binary(t.name("a"), "+", t.name("b"), t.boolType()), "Bool"},
        {"negated int", t.unary("-", t.intLit("1")), "Int"},
        {"field ref", t.ref(x), "Real"},
        {"member access", t.member(t.thisRef(), x), "Real"},
        {"static call", t.staticCall(fromXYZ, {t.realLit("1"), t.realLit("2"), t.realLit("3")}), "Math.Vec3"},
        {"member call", t.memberCall(t.thisRef(), length, {}), "Real"},
        {"array", t.array({t.intLit("1")}), "<none>"},
        {"index", t.index(t.array({t.intLit("1")}), t.intLit("0"), t.intType()), "Int"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeName(c.expression->getType()), c.type) << c.what;

    // ref yields an identifier token bound to the given declaration, and this works for fields and
    // models alike.
    ConstantPtr named = t.ref(x);
    EXPECT_EQ(named->getToken().type, TokenType::Identifier);
    EXPECT_EQ(named->getBoundNode(), x);
    EXPECT_EQ(t.ref(vec3)->getBoundNode(), vec3);
    EXPECT_EQ(t.thisRef()->getToken().lexeme, "this");
    EXPECT_EQ(t.stringLit("hi")->asString(), "hi");
    EXPECT_EQ(t.boolLit(false)->getToken().type, TokenType::False);

    // A static call's receiver is a constant named after the method, whose type is the method
    // declaration itself.
    CallPtr staticCall = t.staticCall(fromXYZ, {});
    ConstantPtr callee = staticCall->getReceiver()->asConstant();
    ASSERT_TRUE(callee);
    EXPECT_EQ(callee->getToken().lexeme, "fromXYZ");
    EXPECT_EQ(callee->getType(), fromXYZ);
    EXPECT_EQ(staticCall->getMethod(), fromXYZ);

    ExprPtr receiver = t.ref(x);
    // length declares no parameters, yet one argument is kept, so the builder does not match
    // arguments against parameters.
    CallPtr memberCall = t.memberCall(receiver, length, {t.intLit("1")});
    MemberAccessPtr access = memberCall->getReceiver()->asMemberAccess();
    ASSERT_TRUE(access);
    EXPECT_EQ(access->getMember(), length);
    EXPECT_EQ(access->getReceiver(), receiver);
    EXPECT_EQ(access->getType(), length);
    EXPECT_EQ(memberCall->getArguments().size(), 1u);

    // With no receiver given, the call still gets a receiver node, and that node is typed by the
    // method.
    CallPtr onThis = t.memberCall(nullptr, length, {});
    EXPECT_EQ(onThis->getReceiver()->getType(), length);
}

// Each token the builder makes gets its own column, so the first and last tokens of composite
// nodes can be told apart.
TEST(TreeBuilder, EveryTokenHasItsOwnPosition) {
    TreeBuilder t;
    ConstantPtr lhs = t.intLit("1");
    ConstantPtr rhs = t.intLit("0");
    BinaryOpPtr division = t.binary(lhs, "/", rhs);
    ArrayPtr array = t.array({lhs});
    IndexingPtr indexing = t.index(array, rhs);

    // A binary node spans from its left operand's token to its right operand's token, and indexing
    // starts where its array starts.
    EXPECT_EQ(division->getFirstToken(), lhs->getToken());
    EXPECT_EQ(division->getLastToken(), rhs->getToken());
    EXPECT_EQ(division->getOpStr(), "/");
    EXPECT_EQ(indexing->getFirstToken(), array->getFirstToken());

    // The set keeps six entries only if no two of these six tokens share a column, even though lhs
    // and rhs are reused inside the array and the index.
    std::set<col_t> columns = {lhs->getToken().column, rhs->getToken().column,
                               division->getOperatorToken().column, array->getFirstToken().column,
                               array->getLastToken().column, indexing->getLastToken().column};
    EXPECT_EQ(columns.size(), 6u);
}

// Dotted targets are resolved one segment at a time through each field's declared type:
// "front.radius" goes from Car to front, whose type Wheel holds radius.
TEST(TreeBuilder, AssignmentsAndPathsFollowDeclaredTypes) {
    TreeBuilder t;
    DocPtr doc = t.document("");
    ModelDeclPtr wheel = t.model(doc, "Wheel");
    VarDeclPtr radius = t.field(wheel, "radius", t.realType());
    ModelDeclPtr car = t.model(doc, "Car");
    VarDeclPtr front = t.field(car, "front", wheel);

    VarAssignPtr assignment = t.assign(car, "front.radius", t.realLit("0.4"));
    EXPECT_EQ(assignment->targetSegmentsAsString(), "front.radius");
    // An assignment's type is the chain of field declarations along its target, not a single type.
    EXPECT_EQ(assignment->getType(), (std::vector<VarDeclPtr>{front, radius}));
    EXPECT_EQ(assignment->getOwningModel(), car);
    // The assignment becomes a member of Car, so a lookup by its last segment returns it rather
    // than Wheel's radius declaration.
    EXPECT_EQ(car->findFirstMember("radius"), assignment);

    // The empty path is the root model alone; a longer path lists the root and then each field in
    // turn.
    EXPECT_EQ(t.path(car, ""), (std::vector<NodePtr>{car}));
    EXPECT_EQ(t.path(car, "front.radius"), (std::vector<NodePtr>{car, front, radius}));
    // An unknown segment throws, and so does walking past radius, whose Real type has no members.
    EXPECT_THROW(t.path(car, "front.spokes"), std::invalid_argument);
    EXPECT_THROW(t.assign(car, "radius.x", nullptr), std::invalid_argument);

    ExprPtr value = t.realLit("0.5");
    // The last argument is the this path, resolved from the model, so "front" gives Car then
    // front. With no assignment passed, the source is the target's final declaration, radius.
    SortedAssignmentPtr step = t.sorted(car, "front.radius", value, nullptr, "front");
    EXPECT_EQ(step->targetPathAsString(), "Car.front.radius");
    EXPECT_EQ(step->getThisPath(), (std::vector<NodePtr>{car, front}));
    EXPECT_EQ(step->getValue(), value);
    EXPECT_EQ(step->getSource(), radius);
    EXPECT_TRUE(step->isValid());
    // Without a this-path argument the step's this path is empty.
    EXPECT_TRUE(t.sorted(car, "front", nullptr)->getThisPath().empty());
    EXPECT_EQ(t.sorted(car, "front.radius", value, assignment)->getOwningModel(), car);

    // setSort stores exactly the given steps as the model's topological sort.
    t.setSort(car, {step});
    EXPECT_EQ(car->getTopologicalSort(), std::vector<SortedAssignmentPtr>{step});
}

// Car extends Body and both declare mass. Only one Car.mass step appears, and it carries Car's
// 900, so the derived field shadows the base field. Body's g has a constant model type and yields
// no step.
TEST(TreeBuilder, DeclarationOrderWalksBasesNestedModelsThenAssignments) {
    TreeBuilder t;
    DocPtr doc = t.document("Garage");
    ModelDeclPtr hub = t.model(doc, "Hub");
    t.field(hub, "size", t.realType(), t.realLit("1"));
    ModelDeclPtr wheel = t.model(doc, "Wheel");
    t.field(wheel, "radius", t.realType(), t.realLit("0.3"));
    t.field(wheel, "hub", hub);
    t.field(wheel, "label", t.stringType()); // no value: no step
    ModelDeclPtr gravity = t.constModel(doc, "Gravity");
    ModelDeclPtr body = t.model(doc, "Body");
    t.field(body, "mass", t.realType(), t.realLit("1"));
    t.field(body, "g", gravity); // constant model: never instantiated per field
    ModelDeclPtr car = t.model(doc, "Car", body);
    t.field(car, "wheel", wheel);
    t.field(car, "mass", t.realType(), t.realLit("900"));
    t.assign(car, "wheel.radius", t.realLit("0.5"));

    // A field of a non-constant model type first gets a valueless creating step, followed by that
    // model's own fields with the new object as this path, recursively through hub. A valueless
    // primitive field gets nothing. The explicit assignment comes last with an empty this path.
    std::vector<SortedAssignmentPtr> order = t.sortInDeclarationOrder(car);
    EXPECT_EQ(describe(order), (std::vector<std::string>{
                                   "Car.wheel <-  (new)",
                                   "Car.wheel.radius <- Car.wheel",
                                   "Car.wheel.hub <- Car.wheel (new)",
                                   "Car.wheel.hub.size <- Car.wheel.hub",
                                   "Car.mass <- ",
                                   "Car.wheel.radius <-  (assign)",
                               }));
    // The returned order is also stored as the model's topological sort.
    EXPECT_EQ(car->getTopologicalSort(), order);
    EXPECT_EQ(order[4]->getValue()->asConstant()->getToken().lexeme, "900");
    // Each step is owned by the model that declared its field: Car for wheel, Wheel for radius.
    EXPECT_EQ(order[0]->getOwningModel(), car);
    EXPECT_EQ(order[1]->getOwningModel(), wheel);
}

TEST(TreeBuilder, ReleaseUnbindsButKeepsTheContainment) {
    TreeBuilder t;
    DocPtr doc = t.document("A");
    ModelDeclPtr base = t.model(doc, "Base");
    ModelDeclPtr m = t.model(doc, "M", base);
    VarDeclPtr x = t.field(m, "x", m, t.ref(m));
    MethodDeclPtr f = t.method(m, "f", m, {m});
    OpOverloadPtr op = t.operatorOverload(doc, "-", {m}, m);
    AnnotationPtr self = t.annotation(m, "self", t.ref(m));
    // Sorting first gives release a stored order to clear.
    t.sortInDeclarationOrder(m);
    t.release();

    EXPECT_EQ(m->getOwningDocument(), nullptr);
    EXPECT_EQ(m->getExtends(), nullptr);
    EXPECT_TRUE(m->getTopologicalSort().empty());
    EXPECT_EQ(x->getOwningModel(), nullptr);
    EXPECT_EQ(x->getType(), nullptr);
    EXPECT_EQ(x->getValue(), nullptr);
    EXPECT_EQ(f->getOwningModel(), nullptr);
    EXPECT_EQ(f->getReturnType(), nullptr);
    // The parameter node survives; only its type is unbound.
    EXPECT_EQ(f->getParameters()[0]->getType(), nullptr);
    EXPECT_EQ(op->getOwningDocument(), nullptr);
    EXPECT_EQ(self->getOwningModel(), nullptr);
    // The annotation keeps its value expression, but the constant inside is no longer bound or
    // typed.
    EXPECT_EQ(self->getValue()->asConstant()->getBoundNode(), nullptr);
    EXPECT_EQ(self->getValue()->getType(), nullptr);
    // Lookups by name still succeed, so release leaves member lists intact.
    EXPECT_EQ(m->findFirstMember("x"), x);
    EXPECT_EQ(doc->findFirstMember("M"), m);
}
