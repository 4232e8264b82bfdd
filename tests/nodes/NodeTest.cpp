/*
 * Tests the interface that all node classes share: kind tags, is-tests, as-casts, node_cast,
 * declared names, the validity flag and visitor dispatch. samples() builds one node per class,
 * together with its expected kind, the casts that should answer and the visitor operation accept
 * should call. Each test loops over that table, so covering a new class means adding one row.
 * Compile-time checks pin enum values and require that nodes be made only through create.
 * ModelInitializer and ArrayType have no class here, so they are covered through null casts and a
 * host-defined node.
 */
#include <tamble/Annotation.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/DeclaredName.h>
#include <tamble/Document.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/NodeVisitor.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/Token.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

using namespace Tamble;

// Pins a few enumerator values, so inserting or reordering enumerators fails here at compile time.
static_assert(static_cast<int>(TokenType::Identifier) == 14 && static_cast<int>(TokenType::Const) == 26 &&
              static_cast<int>(TokenType::None) == 30);
static_assert(static_cast<int>(NodeType::Document) == 0 && static_cast<int>(NodeType::Indexing) == 15 &&
              static_cast<int>(NodeType::Annotation) == 17);
// Node, Type and Expression cannot be instantiated, so only concrete classes appear in the
// samples.
static_assert(std::is_abstract_v<Node> && std::is_abstract_v<Type> && std::is_abstract_v<Expression>);
// Nodes are only made through create.
static_assert(!std::is_default_constructible_v<Document> && !std::is_default_constructible_v<Constant> &&
              !std::is_constructible_v<PrimitiveType, PrimitiveTypeType> &&
              !std::is_constructible_v<Indexing, ExprPtr, ExprPtr>);

namespace {

Token tok(TokenType type, std::string lexeme) { return Token(type, std::move(lexeme), 1, 1); }
Token id(std::string lexeme) { return tok(TokenType::Identifier, std::move(lexeme)); }

// One node of every kind that has a class.
struct Sample {
    // The node under test, held through the base pointer as callers see it.
    NodePtr node;
    // The value getNodeType must return for this node.
    NodeType kind;
    std::vector<std::string> casts; // the casts that answer with the node itself
    const char* visit;              // the visitor operation accept calls
};

// A single constant serves as the operand of every expression sample. A fresh table is built on
// each call, so tests never share nodes. The ModelDeclaration and PrimitiveType rows also list
// Type, because both answer asType.
std::vector<Sample> samples() {
    ExprPtr one = Constant::create(tok(TokenType::Number, "1"));
    return {
        {Document::create("s", {}), NodeType::Document, {"Document"}, "Document"},
        {ModelDeclaration::create({}, id("M"), {}, {}, {}), NodeType::ModelDeclaration,
         {"ModelDeclaration", "Type"}, "ModelDeclaration"},
        {VarDeclaration::create(id("x"), {}, {}, nullptr), NodeType::VarDeclaration, {"VarDeclaration"},
         "VarDeclaration"},
        {VarAssignment::create({id("x")}, one), NodeType::VarAssignment, {"VarAssignment"}, "VarAssignment"},
        {MethodDeclaration::create({}, id("m"), {}, {}), NodeType::MethodDeclaration, {"MethodDeclaration"},
         "MethodDeclaration"},
        {Parameter::create(id("p"), {}), NodeType::Parameter, {"Parameter"}, "Parameter"},
        {Annotation::create(id("a"), nullptr), NodeType::Annotation, {"Annotation"}, "Annotation"},
        {OperatorOverload::create(tok(TokenType::Plus, "+"), {}, {}), NodeType::OperatorOverload,
         {"OperatorOverload"}, "OperatorOverload"},
        {PrimitiveType::create(PrimitiveTypeType::Real), NodeType::PrimitiveType, {"PrimitiveType", "Type"},
         "PrimitiveType"},
        {one, NodeType::Constant, {"Constant"}, "Constant"},
        {BinaryOp::create(one, one, tok(TokenType::Plus, "+")), NodeType::BinaryOp, {"BinaryOp"}, "BinaryOp"},
        {Unary::create(tok(TokenType::Minus, "-"), one), NodeType::Unary, {"Unary"}, "Unary"},
        {Array::create({one}, tok(TokenType::LeftBracket, "["), tok(TokenType::RightBracket, "]")), NodeType::Array,
         {"Array"}, "Array"},
        {MemberAccess::create(one, id("x")), NodeType::MemberAccess, {"MemberAccess"}, "MemberAccess"},
        {Call::create(one, {}), NodeType::Call, {"Call"}, "Call"},
        {Indexing::create(one, one), NodeType::Indexing, {"Indexing"}, "Indexing"},
    };
}

// Names of the casts that answer, checking that each answers with the node.
std::vector<std::string> answeredCasts(const NodePtr& node) {
    std::vector<std::string> answered;
    // A null cast is skipped. A non-null cast must point at the node itself, compared as Node
    // pointers because the cast's static type differs.
    auto check = [&](const auto& cast, const char* name) {
        if (!cast)
            return;
        EXPECT_EQ(static_cast<const Node*>(cast.get()), node.get()) << name;
        answered.push_back(name);
    };
    // The order of these checks fixes the order of the answered names. It must match the order in
    // each sample's casts because vectors compare element by element, so ModelDeclaration and
    // PrimitiveType are checked before Type.
    check(node->asDocument(), "Document");
    check(node->asModelDeclaration(), "ModelDeclaration");
    check(node->asVarDeclaration(), "VarDeclaration");
    check(node->asVarAssignment(), "VarAssignment");
    check(node->asMethodDeclaration(), "MethodDeclaration");
    check(node->asParameter(), "Parameter");
    check(node->asConstant(), "Constant");
    check(node->asBinaryOp(), "BinaryOp");
    // These two kinds have no class here, so their casts never answer.
    EXPECT_EQ(node->asModelInitializer(), nullptr);
    check(node->asUnary(), "Unary");
    check(node->asArray(), "Array");
    EXPECT_EQ(node->asArrayType(), nullptr);
    check(node->asMemberAccess(), "MemberAccess");
    check(node->asCall(), "Call");
    check(node->asPrimitiveType(), "PrimitiveType");
    check(node->asType(), "Type");
    check(node->asIndexing(), "Indexing");
    check(node->asOperatorOverload(), "OperatorOverload");
    check(node->asAnnotation(), "Annotation");
    return answered;
}

// Names of the classes node_cast answers for, checking that each answers
// with the node itself, the same pointer as the kind's own cast.
std::vector<std::string> answeredNodeCasts(const NodePtr& node) {
    std::vector<std::string> answered;
    // For each class, checks that node_cast on the shared pointer, node_cast on a const raw
    // pointer and the kind's own as-cast all give the same pointer, whether that pointer is null
    // or not.
    auto check = [&](const auto* cast, const auto& kindCast, const char* name) {
        EXPECT_EQ(cast, kindCast.get()) << name;
        const Node* constNode = node.get();
        // decltype(cast) is a pointer to const T, and stripping the pointer and the const recovers
        // T for the raw-pointer overload.
        EXPECT_EQ(node_cast<std::remove_const_t<std::remove_pointer_t<decltype(cast)>>>(constNode), cast) << name;
        if (!cast)
            return;
        EXPECT_EQ(static_cast<const Node*>(cast), node.get()) << name;
        answered.push_back(name);
    };
    check(node_cast<Document>(node), node->asDocument(), "Document");
    check(node_cast<ModelDeclaration>(node), node->asModelDeclaration(), "ModelDeclaration");
    check(node_cast<VarDeclaration>(node), node->asVarDeclaration(), "VarDeclaration");
    check(node_cast<VarAssignment>(node), node->asVarAssignment(), "VarAssignment");
    check(node_cast<MethodDeclaration>(node), node->asMethodDeclaration(), "MethodDeclaration");
    check(node_cast<Parameter>(node), node->asParameter(), "Parameter");
    check(node_cast<Constant>(node), node->asConstant(), "Constant");
    check(node_cast<BinaryOp>(node), node->asBinaryOp(), "BinaryOp");
    check(node_cast<Unary>(node), node->asUnary(), "Unary");
    check(node_cast<Array>(node), node->asArray(), "Array");
    check(node_cast<MemberAccess>(node), node->asMemberAccess(), "MemberAccess");
    check(node_cast<Call>(node), node->asCall(), "Call");
    check(node_cast<PrimitiveType>(node), node->asPrimitiveType(), "PrimitiveType");
    check(node_cast<Indexing>(node), node->asIndexing(), "Indexing");
    check(node_cast<OperatorOverload>(node), node->asOperatorOverload(), "OperatorOverload");
    check(node_cast<Annotation>(node), node->asAnnotation(), "Annotation");
    return answered;
}

// Records which operation was called, and with which node.
struct RecordingVisitor : NodeVisitor {
    // Operation names in call order, so a test can tell a single call from several.
    std::vector<std::string> calls;
    // The node passed last. ArrayType and ModelInitializer record null, because no object of those
    // classes exists here.
    const Node* last = nullptr;
    void record(const char* name, const Node* node) {
        calls.push_back(name);
        last = node;
    }
    void visitDocument(const DocPtr& n) override { record("Document", n.get()); }
    void visitModelDeclaration(const ModelDeclPtr& n) override { record("ModelDeclaration", n.get()); }
    void visitVarDeclaration(const VarDeclPtr& n) override { record("VarDeclaration", n.get()); }
    void visitVarAssignment(const VarAssignPtr& n) override { record("VarAssignment", n.get()); }
    void visitMethodDeclaration(const MethodDeclPtr& n) override { record("MethodDeclaration", n.get()); }
    void visitConstant(const ConstantPtr& n) override { record("Constant", n.get()); }
    void visitCall(const CallPtr& n) override { record("Call", n.get()); }
    void visitMemberAccess(const MemberAccessPtr& n) override { record("MemberAccess", n.get()); }
    void visitArray(const ArrayPtr& n) override { record("Array", n.get()); }
    void visitUnary(const UnaryPtr& n) override { record("Unary", n.get()); }
    void visitBinaryOp(const BinaryOpPtr& n) override { record("BinaryOp", n.get()); }
    void visitPrimitiveType(const PrimitiveTypePtr& n) override { record("PrimitiveType", n.get()); }
    // The argument is ignored because no ArrayType object can reach this operation in these tests.
    void visitArrayType(const ArrayTypePtr&) override { record("ArrayType", nullptr); }
    void visitParameter(const ParamPtr& n) override { record("Parameter", n.get()); }
    void visitModelInitializer(const ModelInitPtr&) override { record("ModelInitializer", nullptr); }
    void visitIndexing(const IndexingPtr& n) override { record("Indexing", n.get()); }
    void visitOperatorOverload(const OpOverloadPtr& n) override { record("OperatorOverload", n.get()); }
    void visitAnnotation(const AnnotationPtr& n) override { record("Annotation", n.get()); }
};

// A host-defined node of a kind that has no class here.
struct HostArrayType : Node {
    // Uses the base constructor with the ArrayType tag; there is no ArrayType class, so casts must
    // not treat this node as one.
    HostArrayType() : Node(NodeType::ArrayType) {}
    // Dispatches with null, since there is no ArrayType object to pass.
    void accept(NodeVisitor& visitor) override { visitor.visitArrayType(nullptr); }
};

} // namespace

TEST(Token, DefaultAndNamedConstructors) {
    Token token;
    EXPECT_EQ(token.type, TokenType::Uninitialized);
    EXPECT_EQ(token.lexeme, "");
    EXPECT_EQ(token.line, 0u);
    EXPECT_EQ(token.column, 0u);
    // A default token equals Token::Uninitialized(): its type is Uninitialized, its lexeme is
    // empty and its line and column are 0.
    EXPECT_EQ(Token::Uninitialized(), token);
    EXPECT_EQ(Token::Invalid().type, TokenType::Invalid);
    EXPECT_EQ(Token::None().type, TokenType::None);
    Token name = Token::Identifier("speed");
    EXPECT_EQ(name.type, TokenType::Identifier);
    EXPECT_EQ(name.lexeme, "speed");

    Token placed(TokenType::Number, "12", 3, 9);
    EXPECT_EQ(placed.line, 3u);
    EXPECT_EQ(placed.column, 9u);
    // Tokens that differ only in column (9 against 8), or only in type, compare unequal.
    EXPECT_NE(placed, Token(TokenType::Number, "12", 3, 8));
    EXPECT_NE(placed, Token(TokenType::Identifier, "12", 3, 9));
}

TEST(Node, SegmentsAsStringJoinsLexemesOnly) {
    struct Case {
        std::vector<Token> segments;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{id("a")}, "a"},
        {{Token(TokenType::Identifier, "a", 1, 1), Token(TokenType::Number, "b", 9, 9), id("c")}, "a.b.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Node::segmentsAsString(c.segments), c.expected);
}

TEST(Node, EachKindAnswersOnlyItsOwnCastsAndTests) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.visit);
        const NodePtr& node = sample.node;
        EXPECT_EQ(node->getNodeType(), sample.kind);
        EXPECT_EQ(answeredCasts(node), sample.casts);

        // The array holds one is-test per kind, so exactly one must be true. isType is left out
        // because it spans several kinds.
        const bool tests[] = {node->isDocument(),          node->isModelDeclaration(), node->isVarDeclaration(),
                              node->isVarAssignment(),     node->isMethodDeclaration(), node->isParameter(),
                              node->isConstant(),          node->isBinaryOp(),          node->isModelInitializer(),
                              node->isArray(),             node->isArrayType(),         node->isUnary(),
                              node->isMemberAccess(),      node->isCall(),              node->isPrimitiveType(),
                              node->isIndexing(),          node->isOperatorOverload(),  node->isAnnotation()};
        int trueTests = 0;
        for (bool t : tests)
            trueTests += t;
        EXPECT_EQ(trueTests, 1);

        // Among the samples, only ModelDeclaration and PrimitiveType count as types.
        // MethodDeclaration derives from Type, but a later test shows it is not a type.
        const bool expectType = sample.kind == NodeType::ModelDeclaration || sample.kind == NodeType::PrimitiveType;
        EXPECT_EQ(node->isType(), expectType);
    }
}

TEST(Node, NodeCastAnswersForTheKindAlone) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.visit);
        // Every class with a kind of its own; Type spans several kinds.
        std::vector<std::string> expected = sample.casts;
        // Type is removed with erase-remove, leaving only the class named after the sample's own
        // kind.
        expected.erase(std::remove(expected.begin(), expected.end(), "Type"), expected.end());
        EXPECT_EQ(answeredNodeCasts(sample.node), expected);
    }
    // node_cast gives null for a null input in both its shared-pointer and raw-pointer forms.
    EXPECT_EQ(node_cast<VarDeclaration>(NodePtr()), nullptr);
    EXPECT_EQ(node_cast<VarDeclaration>(static_cast<const Node*>(nullptr)), nullptr);
    // Through a pointer to a base other than Node.
    TypePtr type = ModelDeclaration::create({}, id("M"), {}, {}, {});
    // Starting from a TypePtr, the cast still finds the ModelDeclaration and refuses
    // PrimitiveType.
    EXPECT_EQ(node_cast<ModelDeclaration>(type), type.get());
    EXPECT_EQ(node_cast<PrimitiveType>(type), nullptr);
}

TEST(Node, DeclaredNameIsTheNameTokenOfFieldsModelsMethodsAndParameters) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.visit);
        std::string expected;
        switch (sample.kind) {
        case NodeType::ModelDeclaration: expected = "M"; break;
        case NodeType::VarDeclaration: expected = "x"; break;
        case NodeType::MethodDeclaration: expected = "m"; break;
        case NodeType::Parameter: expected = "p"; break;
        default: break; // an assignment, an annotation or a member access has no name of its own
        }
        // expected stays empty for kinds that lack a name token, so declaredName must return an
        // empty string for them.
        EXPECT_EQ(declaredName(*sample.node), expected);
    }
}

TEST(Node, MethodIsATypeClassButNotAType) {
    MethodDeclPtr method = MethodDeclaration::create({}, id("m"), {}, {});
    NodePtr node = method;
    // MethodDeclaration derives from Type, but its kind is not a type kind, so both isType and
    // asType say no.
    EXPECT_FALSE(node->isType());
    EXPECT_EQ(node->asType(), nullptr);
    EXPECT_EQ(node->asMethodDeclaration(), method);
    EXPECT_TRUE((std::is_base_of_v<Type, MethodDeclaration>));
}

TEST(Node, ArrayTypeKindCountsAsTypeButHasNoCast) {
    auto node = std::make_shared<HostArrayType>();
    // isType follows the kind tag, so the ArrayType tag alone makes it true. asArrayType and
    // asType still give null, because the object is not of a class they cast to.
    EXPECT_TRUE(node->isArrayType());
    EXPECT_TRUE(node->isType());
    EXPECT_EQ(node->asArrayType(), nullptr);
    EXPECT_EQ(node->asType(), nullptr);
    RecordingVisitor visitor;
    node->accept(visitor);
    // The host's own accept reaches visitArrayType once, with null as the argument.
    EXPECT_EQ(visitor.calls, std::vector<std::string>{"ArrayType"});
}

TEST(Node, CreatedValidAndFlagCanBeCleared) {
    NodePtr node = Parameter::create(id("p"), {});
    // A node starts out valid, and setValid switches the flag both ways.
    EXPECT_TRUE(node->isValid());
    node->setValid(false);
    EXPECT_FALSE(node->isValid());
    node->setValid(true);
    EXPECT_TRUE(node->isValid());
}

TEST(NodeVisitor, AcceptCallsTheOperationOfTheKindWithTheNode) {
    for (const Sample& sample : samples()) {
        RecordingVisitor visitor;
        sample.node->accept(visitor);
        // Each accept makes exactly one call, to the operation for its kind, and passes the node
        // itself.
        EXPECT_EQ(visitor.calls, std::vector<std::string>{sample.visit});
        EXPECT_EQ(visitor.last, sample.node.get()) << sample.visit;
    }
}

TEST(NodeVisitor, OperationsNotOverriddenDoNothing) {
    struct OnlyConstants : NodeVisitor {
        int constants = 0;
        // Only the Constant sample is counted. The shared constant inside the other expression
        // samples is never reached, because the operations for those kinds do nothing.
        void visitConstant(const ConstantPtr&) override { ++constants; }
    };
    OnlyConstants visitor;
    for (const Sample& sample : samples())
        sample.node->accept(visitor);
    EXPECT_EQ(visitor.constants, 1);

    // A plain NodeVisitor can be constructed, so every operation has a default body; accepting
    // every sample with it must simply return.
    NodeVisitor plain;
    for (const Sample& sample : samples())
        sample.node->accept(plain);
}
