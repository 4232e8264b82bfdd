// Releasing a very deep tree: each kind of node that holds nodes, chained a
// million deep, is freed without one destructor running inside another (which
// would overflow the stack), and freed entirely.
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
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tamble;

namespace {

// Every chain test builds and then drops this many nested levels, so each run allocates at least a
// million nodes.
constexpr size_t kDepth = 1000000;

Token id(std::string lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 1, 1); }

// The bottom of every chain, and the filler operand for links that need a second expression.
ConstantPtr leaf() { return Constant::create(Token(TokenType::Number, "1", 1, 1)); }

// The child as an expression: itself, or a name bound to it.
ExprPtr asExpression(const NodePtr& child) {
    // The cast yields null when the child is not an Expression, for example a Document or a
    // Parameter's owner. Such a child goes through the bound-name wrapper, so any link can take
    // whatever node the link below it produced.
    if (ExprPtr expression = std::dynamic_pointer_cast<Expression>(child))
        return expression;
    ConstantPtr name = Constant::create(id("x"));
    name->setBoundNode(child);
    return name;
}

// The child as a model: itself, or a model that has it as its member.
ModelDeclPtr asModel(const NodePtr& child) {
    if (ModelDeclPtr model = std::dynamic_pointer_cast<ModelDeclaration>(child))
        return model;
    // When the child is not already a model, a fresh model lists it as its only member, which adds
    // one extra level to that step of the chain.
    return ModelDeclaration::create({}, id("M"), {}, {}, {child});
}

// The child as a type: itself, or a model as above.
TypePtr asType(const NodePtr& child) {
    // Types that are not models pass through unchanged; anything else goes through asModel.
    if (TypePtr type = std::dynamic_pointer_cast<Type>(child))
        return type;
    return asModel(child);
}

ParamPtr parameterOf(const NodePtr& child) {
    // The parameter holds the child only through its type, so the method and operator links reach
    // the child by way of a Parameter.
    ParamPtr parameter = Parameter::create(id("p"), {});
    parameter->setType(asType(child));
    return parameter;
}

// One way of nesting a child inside a parent; kind names the link in test names and failure
// messages.
struct Link {
    std::string kind;
    // A node that holds `child`.
    std::function<NodePtr(const NodePtr& child)> make;
};

// Each entry holds the child through a different owning pointer. Some pass it to create, while
// others use a setter afterwards: bound node, type, base, return type and owning document.
const std::vector<Link> kLinks = {
    {"unary operand", [](const NodePtr& c) { return Unary::create(id("-"), asExpression(c)); }},
    {"binary left", [](const NodePtr& c) { return BinaryOp::create(asExpression(c), leaf(), id("+")); }},
    {"binary right", [](const NodePtr& c) { return BinaryOp::create(leaf(), asExpression(c), id("+")); }},
    {"member receiver", [](const NodePtr& c) { return MemberAccess::create(asExpression(c), id("m")); }},
    {"call receiver", [](const NodePtr& c) { return Call::create(asExpression(c), {}); }},
    {"call argument", [](const NodePtr& c) { return Call::create(nullptr, {leaf(), asExpression(c)}); }},
    {"array element", [](const NodePtr& c) { return Array::create({asExpression(c)}, id("["), id("]")); }},
    {"index receiver", [](const NodePtr& c) { return Indexing::create(asExpression(c), leaf()); }},
    {"index", [](const NodePtr& c) { return Indexing::create(leaf(), asExpression(c)); }},
    {"bound name", [](const NodePtr& c) {
         // Unlike asExpression, this always wraps the child, so even an expression child is held
         // through the bound-node pointer.
         ConstantPtr name = Constant::create(id("x"));
         name->setBoundNode(c);
         return name;
     }},
    {"expression type", [](const NodePtr& c) {
         ConstantPtr typed = leaf();
         typed->setType(asType(c));
         return typed;
     }},
    {"model base", [](const NodePtr& c) {
         ModelDeclPtr model = ModelDeclaration::create({}, id("M"), {}, {}, {});
         model->setExtends(asModel(c));
         return model;
     }},
    {"model member", [](const NodePtr& c) { return ModelDeclaration::create({}, id("M"), {}, {}, {c}); }},
    {"model annotation", [](const NodePtr& c) {
         // The child sits two levels down, as the value of an annotation in the model's annotation
         // list.
         return ModelDeclaration::create({}, id("M"), {}, {Annotation::create(id("a"), asExpression(c))}, {});
     }},
    {"document member", [](const NodePtr& c) { return Document::create("src", {c}); }},
    {"field value", [](const NodePtr& c) { return VarDeclaration::create(id("f"), {}, {}, asExpression(c)); }},
    {"field type", [](const NodePtr& c) {
         // With no value, the field holds the child only through its type.
         VarDeclPtr field = VarDeclaration::create(id("f"), {}, {}, nullptr);
         field->setType(asType(c));
         return field;
     }},
    {"assignment value", [](const NodePtr& c) { return VarAssignment::create({id("f")}, asExpression(c)); }},
    {"annotation value", [](const NodePtr& c) { return Annotation::create(id("a"), asExpression(c)); }},
    {"method parameter", [](const NodePtr& c) {
         return MethodDeclaration::create({}, id("m"), {parameterOf(c)}, {});
     }},
    {"method return type", [](const NodePtr& c) {
         MethodDeclPtr method = MethodDeclaration::create({}, id("m"), {}, {});
         method->setReturnType(asType(c));
         return method;
     }},
    {"operator parameter", [](const NodePtr& c) { return OperatorOverload::create(id("+"), {parameterOf(c)}, {}); }},
    {"operator document", [](const NodePtr& c) {
         OpOverloadPtr overload = OperatorOverload::create(id("+"), {}, {});
         // The child sits inside a Document that the overload holds as its owning document.
         overload->setOwningDocument(Document::create("src", {c}));
         return overload;
     }},
};

} // namespace

// One test per kind, so that a test runner can free the chains side by side.
class DeepChain : public ::testing::TestWithParam<size_t> {};

TEST_P(DeepChain, AMillionDeepIsFreedWithoutRecursion) {
    const Link& link = kLinks[GetParam()];
    NodePtr bottom = leaf();
    // This weak pointer expires only once every level above the leaf has been freed.
    std::weak_ptr<Node> watched = bottom;
    // Moving leaves the chain as the leaf's only owner.
    NodePtr top = std::move(bottom);
    for (size_t depth = 0; depth < kDepth; ++depth)
        top = link.make(top);
    // Dropping the last reference to the top starts the release of the whole chain.
    top.reset();
    EXPECT_TRUE(watched.expired()) << link.kind;
}

// One instantiation per link, for indices from 0 up to kLinks.size() - 1.
INSTANTIATE_TEST_SUITE_P(EachKind, DeepChain, ::testing::Range(size_t(0), kLinks.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may not contain spaces, so "unary operand" becomes
                             // "unaryoperand".
                             std::string name;
                             for (char c : kLinks[info.param].kind)
                                 if (c != ' ')
                                     name += c;
                             return name;
                         });

TEST(DeepTree, AChainOfEveryKindInTurnIsFreedWithoutRecursion) {
    NodePtr bottom = leaf();
    std::weak_ptr<Node> watched = bottom;
    NodePtr top = std::move(bottom);
    for (size_t depth = 0; depth < kDepth; ++depth)
        top = kLinks[depth % kLinks.size()].make(top);
    top.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(DeepTree, NodesHeldElsewhereStay) {
    // Releasing a tree frees only what nothing else holds.
    ConstantPtr shared = leaf();
    // The outside pointer and the bottom Unary both hold the constant.
    ExprPtr top = shared;
    for (int depth = 0; depth < 3; ++depth)
        top = Unary::create(id("-"), top);
    // The top's operand is the middle Unary, held only by the tree, so it must expire along with
    // it.
    std::weak_ptr<Expression> middle = std::static_pointer_cast<Unary>(top)->getOperand();
    top.reset();
    EXPECT_TRUE(middle.expired());
    // A count of 1 means the tree released its reference but the constant itself survived.
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(shared->getToken().lexeme, "1");
}
