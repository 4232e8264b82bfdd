/*
 * Unit tests for the member nodes a model can hold: field declarations, field assignments, method
 * declarations and parameters. Each test builds a node through its create factory from hand-made
 * identifier tokens and checks that the parsed data comes back unchanged. It also checks that the
 * links set by later passes (resolved type, owning model, owning document) start out null, then
 * sets them and reads them back. Renaming, building method keys through the owning document's
 * namespace, and member lookup by a model all go through the node's current name, not its name
 * token.
 */
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/MethodDeclaration.h>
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

namespace {

// Builds an identifier token. Line and column default to 1, so tests that never check positions
// need not give them.
Token id(std::string lexeme, line_t line = 1, col_t column = 1) {
    return Token(TokenType::Identifier, std::move(lexeme), line, column);
}

} // namespace

TEST(VarDeclaration, CreateKeepsDataAndBindsNothing) {
    Token modifier(TokenType::Identifier, "mut", 1, 1);
    ExprPtr value = Constant::create(Token(TokenType::Number, "1", 1, 9));
    // The type is written as two segments, Car and Wheel. The declaration keeps them as separate
    // tokens and joins them only for display, giving "Car.Wheel".
    VarDeclPtr decl = VarDeclaration::create(id("wheel", 3, 5), modifier, {id("Car"), id("Wheel")}, value);
    EXPECT_EQ(decl->getName(), "wheel");
    EXPECT_EQ(decl->getTypeModifier(), modifier);
    EXPECT_EQ(decl->getTypeSegments().size(), 2u);
    EXPECT_EQ(decl->typeSegmentsAsString(), "Car.Wheel");
    EXPECT_EQ(decl->getValue(), value);
    // Creating a declaration resolves nothing: its type, owning model and owning document all stay
    // null until they are set explicitly.
    EXPECT_EQ(decl->getType(), nullptr);
    EXPECT_EQ(decl->getOwningModel(), nullptr);
    EXPECT_EQ(decl->getOwningDocument(), nullptr);

    TypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
    ModelDeclPtr owner = ModelDeclaration::create({}, id("Car"), {}, {}, {});
    DocPtr doc = Document::create("s", {});
    decl->setType(real);
    // setValue accepts null, so a declaration can drop its initial value after it is created.
    decl->setValue(nullptr);
    decl->setOwningModel(owner);
    decl->setOwningDocument(doc);
    EXPECT_EQ(decl->getType(), real);
    EXPECT_EQ(decl->getValue(), nullptr);
    EXPECT_EQ(decl->getOwningModel(), owner);
    EXPECT_EQ(decl->getOwningDocument(), doc);
}

TEST(VarDeclaration, SetNameChangesWhatLookupsSeeButNotThePosition) {
    VarDeclPtr decl = VarDeclaration::create(id("radius", 4, 7), {}, {}, nullptr);
    ModelDeclPtr wheel = ModelDeclaration::create({}, id("Wheel"), {}, {}, {decl});
    decl->setName("r");
    EXPECT_EQ(decl->getName(), "r");
    EXPECT_EQ(decl->getNameToken().line, 4u);
    EXPECT_EQ(decl->getNameToken().column, 7u);
    EXPECT_EQ(decl->getNameToken().type, TokenType::Identifier);
    // The model was built with decl already among its members, so findFirstMember sees the rename
    // without the model being told about it.
    EXPECT_EQ(wheel->findFirstMember("r"), decl);
    EXPECT_EQ(wheel->findFirstMember("radius"), nullptr);
    EXPECT_EQ(SortedAssignment::resolveName(decl), "r");
}

TEST(VarAssignment, TargetPathAndBindings) {
    ExprPtr value = Constant::create(Token(TokenType::Number, "2", 1, 1));
    // The target path wheel.radius is kept as tokens. getType holds the declarations bound to it,
    // and it stays empty until setType is called.
    VarAssignPtr assignment = VarAssignment::create({id("wheel"), id("radius")}, value);
    EXPECT_EQ(assignment->targetSegmentsAsString(), "wheel.radius");
    EXPECT_EQ(assignment->getValue(), value);
    EXPECT_TRUE(assignment->getType().empty());
    EXPECT_EQ(assignment->getOwningModel(), nullptr);

    std::vector<VarDeclPtr> bound = {VarDeclaration::create(id("wheel"), {}, {}, nullptr),
                                     VarDeclaration::create(id("radius"), {}, {}, nullptr)};
    assignment->setType(bound);
    // The test expects the assignment to keep its two bindings after the caller's vector is
    // cleared, so setType must store its own list.
    bound.clear();
    EXPECT_EQ(assignment->getType().size(), 2u);
    ModelDeclPtr car = ModelDeclaration::create({}, id("Car"), {}, {}, {});
    assignment->setOwningModel(car);
    EXPECT_EQ(assignment->getOwningModel(), car);
}

TEST(MethodDeclaration, StaticnessNamesAndKeys) {
    ModelDeclPtr vec3 = ModelDeclaration::create({}, id("Vec3"), {}, {}, {});
    DocPtr math = Document::create("math.tam", {});
    // The namespace segment "Math" becomes the first part of the keys of methods whose model lives
    // in this document.
    math->appendToNamespace("Math");
    vec3->setOwningDocument(math);

    MethodDeclPtr fromXYZ = MethodDeclaration::create(Token(TokenType::Static, "static", 1, 1), id("fromXYZ"), {},
                                                      {id("Vec3")});
    EXPECT_TRUE(fromXYZ->isStatic());
    EXPECT_EQ(fromXYZ->getName(), "fromXYZ");
    EXPECT_EQ(fromXYZ->toString(), "fromXYZ");
    // Without an owning model, the key is the bare name. Once the method is attached to Vec3 in
    // namespace Math, the key becomes namespace, model and method joined by underscores, while
    // toString stays the bare name.
    EXPECT_EQ(fromXYZ->toKey(), "fromXYZ");
    fromXYZ->setOwningModel(vec3);
    EXPECT_EQ(fromXYZ->getOwningModel(), vec3);
    EXPECT_EQ(fromXYZ->toString(), "fromXYZ");
    EXPECT_EQ(fromXYZ->toKey(), "Math_Vec3_fromXYZ");

    // Only a Static token makes a method static; an fn token or an empty default token does not.
    MethodDeclPtr cross = MethodDeclaration::create(Token(TokenType::Fn, "fn", 1, 1), id("cross"), {}, {});
    EXPECT_FALSE(cross->isStatic());
    EXPECT_FALSE(MethodDeclaration::create({}, id("length"), {}, {})->isStatic());
}

TEST(MethodDeclaration, ParametersReturnTypeAndNoAssignability) {
    TypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
    ParamPtr x = Parameter::create(id("x"), {id("Real")});
    MethodDeclPtr scale = MethodDeclaration::create({}, id("scale"), {x}, {id("Real")});
    // A parameter can be created with no type segments; "y" has none.
    scale->appendToParameters(Parameter::create(id("y"), {}));
    ASSERT_EQ(scale->getParameters().size(), 2u);
    EXPECT_EQ(scale->getParameters()[0], x);
    EXPECT_EQ(scale->getReturnTypeSegments().size(), 1u);
    // The return type segments are parsed text only. The resolved return type stays null until
    // setReturnType is called.
    EXPECT_EQ(scale->getReturnType(), nullptr);
    scale->setReturnType(real);
    EXPECT_EQ(scale->getReturnType(), real);

    // A method answers false to assignability whether the target is itself, another type or null.
    EXPECT_FALSE(scale->isAssignableTo(scale));
    EXPECT_FALSE(scale->isAssignableTo(real));
    EXPECT_FALSE(scale->isAssignableTo(nullptr));
}

TEST(Parameter, NameTypeSegmentsAndBinding) {
    ParamPtr p = Parameter::create(id("other", 2, 3), {id("Math"), id("Vec3")});
    EXPECT_EQ(p->getName(), "other");
    EXPECT_EQ(p->getNameToken().column, 3u);
    // segmentsAsString is a static helper on Node, so any list of segments can be joined with it.
    EXPECT_EQ(Node::segmentsAsString(p->getTypeSegments()), "Math.Vec3");
    EXPECT_EQ(p->getType(), nullptr);
    TypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
    p->setType(real);
    EXPECT_EQ(p->getType(), real);
}
