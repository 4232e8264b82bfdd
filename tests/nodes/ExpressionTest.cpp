/*
 * Checks the expression and annotation nodes through their public calls alone, building small
 * trees by hand with no parser. It covers which tokens each create call records as first and last,
 * that getters return what setters stored, how Constant::asString strips string delimiters, when a
 * MemberAccess counts as const, and how the Annotation predicates read their value. Several tests
 * are table-driven, and each case's label is streamed into its failure message so that a failing
 * row can be found.
 */
#include <tamble/Annotation.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/OperatorOverload.h>
#include <tamble/PrimitiveType.h>
#include <tamble/Unary.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tamble;

namespace {

// Line and column default to 1, so only the tests that compare positions need to pass them.
Token tok(TokenType type, std::string lexeme, line_t line = 1, col_t column = 1) {
    return Token(type, std::move(lexeme), line, column);
}
ConstantPtr constant(TokenType type, std::string lexeme) { return Constant::create(tok(type, std::move(lexeme))); }
ConstantPtr number(std::string lexeme) { return constant(TokenType::Number, std::move(lexeme)); }

// True only for a token with Uninitialized type, an empty lexeme and position 0:0, which is the
// unset state the tests below expect.
bool isDefault(const Token& token) {
    return token.type == TokenType::Uninitialized && token.lexeme.empty() && token.line == 0 && token.column == 0;
}

ModelDeclPtr model(const std::string& name, bool isConst) {
    // A plain model gets a default Token as its qualifier, and the constant models in the isConst
    // cases differ from plain ones only by this Const qualifier.
    Token qualifier = isConst ? tok(TokenType::Const, "const") : Token();
    return ModelDeclaration::create(qualifier, tok(TokenType::Identifier, name), {}, {}, {});
}

} // namespace

TEST(Expression, TokensRecordedByCreate) {
    Token literal = tok(TokenType::Number, "42", 3, 7);
    ConstantPtr c = Constant::create(literal);
    EXPECT_EQ(c->getToken(), literal);
    EXPECT_EQ(c->getFirstToken(), literal);
    EXPECT_EQ(c->getLastToken(), literal);

    // Array records its two bracket tokens as its bounds, so the first token is "[" at 1:1 and the
    // last is "]" at 1:9.
    Token left = tok(TokenType::LeftBracket, "[", 1, 1), right = tok(TokenType::RightBracket, "]", 1, 9);
    ArrayPtr array = Array::create({c}, left, right);
    EXPECT_EQ(array->getFirstToken(), left);
    EXPECT_EQ(array->getLastToken(), right);

    // These four take no bracket or bound tokens, so their first and last tokens stay default even
    // though their operands carry positions; their operator and member tokens are not used as
    // bounds.
    std::vector<ExprPtr> leftAtDefaults = {BinaryOp::create(c, c, tok(TokenType::Plus, "+", 3, 10)),
                                           MemberAccess::create(c, tok(TokenType::Identifier, "x", 3, 12)),
                                           Call::create(c, {c}), Indexing::create(c, c)};
    for (const ExprPtr& e : leftAtDefaults) {
        EXPECT_TRUE(isDefault(e->getFirstToken())) << static_cast<int>(e->getNodeType());
        EXPECT_TRUE(isDefault(e->getLastToken())) << static_cast<int>(e->getNodeType());
        EXPECT_EQ(e->getType(), nullptr);
    }
}

TEST(Expression, UnaryEndsWhereItsOperandEndedAtCreation) {
    Token minus = tok(TokenType::Minus, "-", 2, 1);
    Token right = tok(TokenType::RightBracket, "]", 2, 8);
    ArrayPtr array = Array::create({number("1")}, tok(TokenType::LeftBracket, "[", 2, 2), right);
    // Unary takes its first token from its operator and copies the operand's last token at
    // creation, here the "]" at 2:8.
    UnaryPtr unary = Unary::create(minus, array);
    EXPECT_EQ(unary->getFirstToken(), minus);
    EXPECT_EQ(unary->getLastToken(), right);
    EXPECT_EQ(unary->getOperatorToken(), minus);
    EXPECT_EQ(unary->getOpStr(), "-");

    ConstantPtr other = Constant::create(tok(TokenType::Number, "5", 9, 9));
    // Replacing the operand does not refresh the copied bound, so the last token stays "]" at 2:8
    // rather than becoming the new constant's 9:9.
    unary->setOperand(other);
    EXPECT_EQ(unary->getOperand(), other);
    EXPECT_EQ(unary->getLastToken(), right);

    // With no operand there is nothing to copy, so the last token stays default.
    UnaryPtr bare = Unary::create(minus, nullptr);
    EXPECT_TRUE(isDefault(bare->getLastToken()));
}

TEST(Expression, AccessorsAndSetters) {
    ConstantPtr a = number("1"), b = number("2");
    Token plus = tok(TokenType::Plus, "+", 1, 3);
    BinaryOpPtr sum = BinaryOp::create(a, b, plus);
    EXPECT_EQ(sum->getLhs(), a);
    EXPECT_EQ(sum->getRhs(), b);
    EXPECT_EQ(sum->getOperatorToken(), plus);
    EXPECT_EQ(sum->getOpStr(), "+");
    // A BinaryOp has no overloaded operator until one is set.
    EXPECT_EQ(sum->getOverloadedOperator(), nullptr);
    OpOverloadPtr overload = OperatorOverload::create(plus, {}, {});
    sum->setOverloadedOperator(overload);
    EXPECT_EQ(sum->getOverloadedOperator(), overload);

    UnaryPtr negation = Unary::create(tok(TokenType::Minus, "-"), a);
    negation->setOverloadedOperator(overload);
    EXPECT_EQ(negation->getOverloadedOperator(), overload);

    TypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
    sum->setType(real);
    // BinaryOp records no bounds at creation, so setting them explicitly is the only way it gets
    // any.
    sum->setFirstToken(a->getToken());
    sum->setLastToken(b->getToken());
    EXPECT_EQ(sum->getType(), real);
    EXPECT_EQ(sum->getFirstToken(), a->getToken());
    EXPECT_EQ(sum->getLastToken(), b->getToken());

    // The bracket tokens are left default here; appending b after a gives the elements {a, b}.
    ArrayPtr array = Array::create({a}, {}, {});
    array->appendToElements(b);
    EXPECT_EQ(array->getElements(), (std::vector<ExprPtr>{a, b}));

    MethodDeclPtr length = MethodDeclaration::create({}, tok(TokenType::Identifier, "length"), {}, {});
    CallPtr call = Call::create(a, {b});
    // The argument list {b} becomes {b, a} once a is appended, and setReceiver then replaces the
    // receiver a with b.
    call->appendToArguments(a);
    call->setMethod(length);
    call->setReceiver(b);
    EXPECT_EQ(call->getArguments(), (std::vector<ExprPtr>{b, a}));
    EXPECT_EQ(call->getMethod(), length);
    EXPECT_EQ(call->getReceiver(), b);

    Token memberToken = tok(TokenType::Identifier, "x", 1, 5);
    MemberAccessPtr access = MemberAccess::create(a, memberToken);
    EXPECT_EQ(access->getMemberToken(), memberToken);
    EXPECT_EQ(access->getReceiver(), a);
    // The member stays null until it is set, even though the member token is already recorded.
    EXPECT_EQ(access->getMember(), nullptr);
    access->setMember(length);
    access->setReceiver(b);
    EXPECT_EQ(access->getMember(), length);
    EXPECT_EQ(access->getReceiver(), b);

    IndexingPtr indexing = Indexing::create(a, b);
    EXPECT_EQ(indexing->getReceiver(), a);
    EXPECT_EQ(indexing->getIndex(), b);

    ConstantPtr name = constant(TokenType::Identifier, "speed");
    EXPECT_EQ(name->getBoundNode(), nullptr);
    name->setBoundNode(length);
    EXPECT_EQ(name->getBoundNode(), length);
}

// Going by the rows, a String constant loses one character from each end whatever those characters
// are, so "xaby" gives "ab". A MultiLineString loses three from each end. Every other token type
// gives an empty string, and so does any lexeme too short to hold both delimiters, such as five
// quotes for a multi-line string.
TEST(Constant, AsStringStripsDelimitersOfStringLiteralsOnly) {
    struct Case {
        TokenType type;
        std::string lexeme, expected;
    };
    const Case cases[] = {
        {TokenType::String, "\"\"", ""},
        {TokenType::String, "\"abc\"", "abc"},
        {TokenType::String, "\"a\\nb\"", "a\\nb"}, // no escape is interpreted
        {TokenType::String, "xaby", "ab"},         // the delimiters are not examined
        {TokenType::MultiLineString, "\"\"\"\"\"\"", ""},
        {TokenType::MultiLineString, "'''two\nlines'''", "two\nlines"},
        {TokenType::Number, "12", ""},
        {TokenType::Identifier, "name", ""},
        {TokenType::True, "true", ""},
        {TokenType::AtString, "@\"x\"", ""},
        // Lexemes shorter than their delimiters.
        {TokenType::String, "\"", ""},
        {TokenType::String, "", ""},
        {TokenType::MultiLineString, "\"\"\"\"\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(constant(c.type, c.lexeme)->asString(), c.expected) << c.lexeme;
}

TEST(MemberAccess, IsConstFollowsMembersAndTheFirstReceiver) {
    ModelDeclPtr constModel = model("Gravity", true);
    ModelDeclPtr plainModel = model("Car", false);
    VarDeclPtr fieldG = VarDeclaration::create(tok(TokenType::Identifier, "g"), {}, {}, nullptr);
    MethodDeclPtr get = MethodDeclaration::create({}, tok(TokenType::Identifier, "get"), {}, {});

    // Builds an access with its member already resolved, so that each case can pick the member
    // directly.
    auto access = [](ExprPtr receiver, NodePtr member) {
        MemberAccessPtr a = MemberAccess::create(std::move(receiver), tok(TokenType::Identifier, "m"));
        a->setMember(std::move(member));
        return a;
    };
    // An identifier constant bound to the given node, which may be null to test an unbound name.
    auto name = [](NodePtr bound) {
        ConstantPtr c = constant(TokenType::Identifier, "n");
        c->setBoundNode(std::move(bound));
        return c;
    };

    struct Case {
        const char* what;
        MemberAccessPtr access;
        bool expected;
    };
    // Read together, the rows say an access is const when its member is itself a constant model,
    // or when its receiver is a name bound to a constant model, or a const MemberAccess. A call or
    // an index as receiver, an unbound name, a name bound to a field or to a plain model, or a
    // missing member each give false.
    const Case cases[] = {
        {"no member", access(name(constModel), nullptr), false},
        {"constant model member, no receiver", access(nullptr, constModel), true},
        {"field, no receiver", access(nullptr, fieldG), false},
        {"field of a name bound to a constant model", access(name(constModel), fieldG), true},
        {"field of a name bound to a plain model", access(name(plainModel), fieldG), false},
        {"field of a name bound to a field", access(name(fieldG), fieldG), false},
        {"field of an unbound name", access(name(nullptr), fieldG), false},
        {"chain starting at a constant model", access(access(name(constModel), fieldG), fieldG), true},
        {"chain through a constant model member", access(access(name(plainModel), constModel), fieldG), true},
        {"chain starting at a plain model", access(access(name(plainModel), fieldG), fieldG), false},
        {"field reached through a call", access(Call::create(access(name(constModel), get), {}), fieldG), false},
        {"field of an index", access(Indexing::create(name(constModel), number("0")), fieldG), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.access->isConst(), c.expected) << c.what;
}

// Only a value that is a single True or False constant counts. A negated number, a string spelling
// true, and a null value count as neither.
TEST(Annotation, PredicatesReadOnlyASingleConstant) {
    struct Case {
        const char* what;
        ExprPtr value;
        bool isTrue, isFalse;
    };
    const Case cases[] = {
        {"no value", nullptr, false, false},
        {"true", constant(TokenType::True, "true"), true, false},
        {"false", constant(TokenType::False, "false"), false, true},
        {"number", number("1"), false, false},
        {"negated number", Unary::create(tok(TokenType::Minus, "-"), number("1")), false, false},
        {"string", constant(TokenType::String, "\"true\""), false, false},
    };
    for (const Case& c : cases) {
        AnnotationPtr annotation = Annotation::create(tok(TokenType::Identifier, "flag"), c.value);
        EXPECT_EQ(annotation->isTrue(), c.isTrue) << c.what;
        EXPECT_EQ(annotation->isFalse(), c.isFalse) << c.what;
    }
}

// The comparison text is matched against the whole stored lexeme, quotes included, and must match
// to the end. The case-insensitive form folds letters like M and m but leaves high bytes as they
// are. Only String constants can match, so a MultiLineString, an AtString or an Identifier gives
// false even for identical text.
TEST(Annotation, StringPredicatesCompareTheStoredLexeme) {
    struct Case {
        TokenType type;
        std::string lexeme, text;
        bool exact, folded;
    };
    const Case cases[] = {
        {TokenType::String, "\"Meters\"", "\"Meters\"", true, true},
        {TokenType::String, "\"Meters\"", "Meters", false, false}, // delimiters are part of the lexeme
        {TokenType::String, "\"Meters\"", "\"mETERS\"", false, true},
        {TokenType::String, "\"abc\"", "\"abc\"x", false, false}, // a prefix is not a match
        {TokenType::String, "\"ab\"", "\"ac\"", false, false},
        {TokenType::String, "\"\xC3\x84\"", "\"\xC3\x84\"", true, true},  // high bytes compare as they are
        {TokenType::String, "\"\xC3\x84\"", "\"\xC3\xA4\"", false, false}, // and are not folded
        {TokenType::MultiLineString, "\"\"\"x\"\"\"", "\"\"\"x\"\"\"", false, false},
        {TokenType::AtString, "@\"x\"", "@\"x\"", false, false},
        {TokenType::Identifier, "x", "x", false, false},
    };
    for (const Case& c : cases) {
        AnnotationPtr annotation = Annotation::create(tok(TokenType::Identifier, "unit"), constant(c.type, c.lexeme));
        EXPECT_EQ(annotation->isString(c.text), c.exact) << c.lexeme << " / " << c.text;
        EXPECT_EQ(annotation->isStringCaseInsensitive(c.text), c.folded) << c.lexeme << " / " << c.text;
    }
    // With no value, both predicates give false, even for empty text.
    AnnotationPtr empty = Annotation::create(tok(TokenType::Identifier, "unit"), nullptr);
    EXPECT_FALSE(empty->isString(""));
    EXPECT_FALSE(empty->isStringCaseInsensitive(""));
}

TEST(Annotation, Accessors) {
    Token identifier = tok(TokenType::Identifier, "unit", 4, 2);
    ExprPtr value = constant(TokenType::String, "\"m\"");
    AnnotationPtr annotation = Annotation::create(identifier, value);
    EXPECT_EQ(annotation->getIdentifier(), identifier);
    EXPECT_EQ(annotation->getValue(), value);
    // The owning model stays null until setOwningModel is called.
    EXPECT_EQ(annotation->getOwningModel(), nullptr);
    ModelDeclPtr owner = model("M", false);
    annotation->setOwningModel(owner);
    EXPECT_EQ(annotation->getOwningModel(), owner);
}
