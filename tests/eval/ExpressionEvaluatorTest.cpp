/*
 * Tests Tamble's ExpressionEvaluator by building syntax nodes with the fixture builder t,
 * evaluating them through evalDynamic, and checking the resulting Any along with what the reporter
 * recorded or the log captured. ExprEval binds the evaluator to the "Shop" document before each
 * test. It also clears a process-wide call log before and after each test, so registry entries
 * written as plain functions can record their arguments. Tests cover literal parsing, integer and
 * real arithmetic, name lookup through "this" and globals, constant models, member access, calls,
 * arrays, and trees that abort without a report. ProbeEval also registers the ProbeBase and Probe
 * factories, so instance creation, methods and operator overloads reach a registered bundle.
 */
#include "EvalFixtures.h"
#include "ProbeModels.h"
#include "support/LogCapture.h"

#include <Probe/Machine.h>
#include <Probe/ProbeForward.h>
#include <ProbeBase/ProbeBaseForward.h>
#include <ProbeBase/Thing.h>

#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Expression.h>
#include <tamble/ExpressionEvaluator.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Parameter.h>
#include <tamble/ParserError.h>
#include <tamble/Unary.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Tamble;
using namespace EvalTest;
using Tamble::Core::ExpressionEvaluator;

namespace {

// The int64 extremes are the wrap-around endpoints the arithmetic tests expect, for example kMax +
// 1 evaluating to kMin.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Registry entries written as plain functions: they record what they were
// called with.
std::vector<Any>& calls() {
    // A function-local static lets the free functions below, which cannot capture fixture state,
    // share one log with the tests. The fixture clears it in SetUp and TearDown so entries never
    // carry over from one test to the next.
    static std::vector<Any> log;
    return log;
}
// Stores the whole argument vector as one array entry and returns Int 7. Tests compare the result
// with 7 to prove this registered function was the one invoked.
Any recordArguments(std::vector<Any> args) {
    calls().push_back(Any(std::move(args)));
    return Any(int64_t{7});
}
// Binary operator entries get two operands. They are logged as a two-element array with lhs at
// index 0 and rhs at index 1, so a test can check which operand went where.
Any recordOperands(Any lhs, Any rhs) {
    calls().push_back(Any(std::vector<Any>{lhs, rhs}));
    return Any::fromString("both");
}
// Returns a default Any. A registered method that yields this is reported as a missing
// implementation, just like an unregistered one.
Any nothing(std::vector<Any>) { return Any(); }
// The new Object carries no model, so tests can see whether the evaluator tags it with the
// declared return model.
Any freshObject(std::vector<Any>) { return Any::fromObject(std::make_shared<Object>()); }
// at(0) throws std::out_of_range when there are no arguments. Tests only register this for a
// method with one parameter, to get back the very object passed in.
Any firstArgument(std::vector<Any> args) { return args.at(0); }
// An Object value whose pointer was moved away: still of kind Object.
Any hollowObject(std::vector<Any>) {
    Any full = Any::fromObject(std::make_shared<Object>());
    Any taken = std::move(full);
    // Returns the moved-from value rather than "taken". Tests rely on it still answering isObject
    // while asObject throws.
    return full;
}

// A node kind the host may define for itself; the evaluator visits nothing
// for it, so it yields no value.
class Initializer : public Expression, public std::enable_shared_from_this<Initializer> {
public:
    // Tagged ModelInitializer, so dispatch on the node kind treats it like that kind of node.
    Initializer() : Expression(NodeType::ModelInitializer) {}
    // Hands the visitor a null node instead of this one. The evaluator therefore has nothing to
    // evaluate, and any expression containing this node aborts with no report.
    void accept(NodeVisitor& visitor) override { visitor.visitModelInitializer(nullptr); }
};

// Each test gets a fresh evaluator built from the base fixture's context and reporter, bound to
// the "Shop" document. Qualified registry keys such as "Shop::Util::count" start from that
// document's name.
class ExprEval : public EvalFixture {
protected:
    void SetUp() override {
        // Cleared first, so calls from a previous test cannot satisfy or spoil an assertion here.
        calls().clear();
        // Reports take their source from the current document, and qualified lookups start from
        // it.
        ev.setCurrentDocument(doc);
    }
    void TearDown() override {
        calls().clear();
        // The log is cleared before the base fixture tears down its shared state.
        EvalFixture::TearDown();
    }

    // Every evaluation in these tests goes through evalDynamic, which returns Undefined whenever
    // evaluation aborts.
    Any eval(const ExprPtr& expression) { return ev.evalDynamic(expression); }

    // A plain object holding the given dynamic values, set as "this".
    ObjectPtr thisWith(const std::vector<std::pair<std::string, Any>>& values) {
        // Only the listed names are set. Any declared field left out reads as NotInstantiated,
        // which the name tests depend on.
        ObjectPtr self = keep(std::make_shared<Object>());
        for (const auto& [name, value] : values)
            self->setDynamic(name, Any(value));
        // Replaces any earlier "this", so each call fully decides what unqualified names resolve
        // against.
        ev.setThis(self);
        return self;
    }

    // Declared before ev, so it is initialised first, and SetUp binds it.
    DocPtr doc = t.document("Shop");
    ExpressionEvaluator ev{context, reporter};
};

} // namespace

// ---- literals ----

TEST_F(ExprEval, LiteralsGiveTheirValues) {
    struct Case {
        ExprPtr literal;
        Any expected;
    };
    // Integer literals read their leading digits and stop at the first non-digit, so "12abc" gives
    // 12 and "1.9" gives 1. Leading spaces and one sign are accepted. Real literals read the
    // longest numeric prefix, so ".5" gives 0.5 and "3" gives 3.0. The subnormal and maximum
    // doubles must come out exact, and a multi-line string loses its triple quotes.
    const std::vector<Case> cases = {
        {t.intLit("42"), Any(int64_t{42})},
        {t.intLit("12abc"), Any(int64_t{12})},
        {t.intLit("1.9"), Any(int64_t{1})},
        {t.intLit("  -7"), Any(int64_t{-7})},
        {t.intLit("+5"), Any(int64_t{5})},
        {t.intLit("9223372036854775807"), Any(kMax)},
        {t.intLit("-9223372036854775808"), Any(kMin)},
        {t.realLit("2.5"), Any(2.5)},
        {t.realLit("1.5abc"), Any(1.5)},
        {t.realLit(".5"), Any(0.5)},
        {t.realLit("3"), Any(3.0)},
        {t.realLit(" +1e3"), Any(1000.0)},
        {t.realLit("-0.0"), Any(-0.0)},
        {t.realLit("1e-310"), Any(1e-310)},
        {t.realLit("4.9406564584124654e-324"), Any(std::numeric_limits<double>::denorm_min())},
        {t.realLit("1.7976931348623157e308"), Any(std::numeric_limits<double>::max())},
        {t.stringLit("a b"), Any::fromString("a b")},
        {t.stringLit(""), Any::fromString("")},
        {Constant::create(t.token(TokenType::MultiLineString, "\"\"\"two\nlines\"\"\"")),
         Any::fromString("two\nlines")},
        {t.boolLit(true), Any(true)},
        {t.boolLit(false), Any(false)},
    };
    // The value and its kind are both checked, so an Int where a Real is expected fails even when
    // the number matches.
    for (const Case& c : cases) {
        auto constant = std::static_pointer_cast<Constant>(c.literal);
        Any value = eval(c.literal);
        EXPECT_EQ(value, c.expected) << constant->getToken().lexeme;
        EXPECT_EQ(value.getType(), c.expected.getType()) << constant->getToken().lexeme;
    }
    // -0.0 equals 0.0 under IEEE comparison, so only the sign bit proves the minus survived
    // parsing.
    EXPECT_TRUE(std::signbit(eval(t.realLit("-0.0")).asReal()));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// Text with no readable number, or with two signs as in "+-5", is InvalidExpression. An integer
// past int64 is IntOutOfBounds. Reals that overflow ("1e400") or fall below the smallest subnormal
// ("1e-400") are InvalidExpression instead, as are "inf" and "nan".
TEST_F(ExprEval, MalformedNumberLiteralsAreReportedAtTheLiteral) {
    struct Case {
        ConstantPtr literal;
        error_code_t code;
    };
    const std::vector<Case> cases = {
        {t.intLit("abc"), SyntaxError::InvalidExpression},
        {t.intLit(""), SyntaxError::InvalidExpression},
        {t.intLit("-"), SyntaxError::InvalidExpression},
        {t.intLit("+-5"), SyntaxError::InvalidExpression},
        {t.intLit("99999999999999999999"), RuntimeError::IntOutOfBounds},
        {t.intLit("9223372036854775808"), RuntimeError::IntOutOfBounds},
        {t.intLit("-9223372036854775809"), RuntimeError::IntOutOfBounds},
        {t.realLit("abc"), SyntaxError::InvalidExpression},
        {t.realLit(""), SyntaxError::InvalidExpression},
        {t.realLit("."), SyntaxError::InvalidExpression},
        {t.realLit("inf"), SyntaxError::InvalidExpression},
        {t.realLit("nan"), SyntaxError::InvalidExpression},
        {t.realLit("--1"), SyntaxError::InvalidExpression},
        {t.realLit("1e400"), SyntaxError::InvalidExpression},
        {t.realLit("-1e400"), SyntaxError::InvalidExpression},
        {t.realLit("1e-400"), SyntaxError::InvalidExpression},
    };
    // Reports are collected in evaluation order, each located at the literal's own token.
    std::vector<Reported> expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(eval(c.literal).isUndefined()) << c.literal->getToken().lexeme;
        expected.push_back(at(c.code, c.literal->getToken()));
    }
    // The whole report list is compared, so an extra or missing report fails as surely as a wrong
    // code.
    EXPECT_EQ(reported(*reporter), expected);
}

// Printed with %.17g, every finite double has enough significant digits to parse back to the
// identical bits. The literal parser must reproduce them exactly.
TEST_F(ExprEval, RealLiteralsRoundTripEveryFiniteDouble) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 3000; ++i) {
        uint64_t bits = random();
        // Every third sample keeps only the sign and mantissa bits, so the value is subnormal or a
        // signed zero, a range plain random bits almost never reach.
        if (i % 3 == 0)
            bits &= 0x800FFFFFFFFFFFFFull; // exponent zero: a subnormal
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinity are skipped because real literals reject "inf" and "nan".
        if (!std::isfinite(value))
            continue;
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        Any parsed = eval(t.realLit(text));
        ASSERT_TRUE(parsed.isReal()) << text;
        double back = parsed.asReal();
        // Compared byte by byte so that -0.0 versus 0.0 and last-bit rounding differences are both
        // caught.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// std::from_chars is the reference: it reads the longest valid prefix, and the literal must give
// the same bits. Tails like "e" or "e+" have no exponent digits and stop the read before the "e",
// so "12e+" reads as 12. A tail "." after an existing point, as in "1.2.", reads as 1.2.
TEST_F(ExprEval, DecimalLiteralsReadAsTheStandardConversionReadsThem) {
    // The shapes literals mostly have: up to sixteen digits with the point
    // anywhere or nowhere, either sign, and something after the number.
    const char* const tails[] = {"", "x", ".", ".5", "e", "e+", "E2", "e-3", "7"};
    std::mt19937_64 random(20240612);
    for (int i = 0; i < 20000; ++i) {
        // Between 1 and 16 digits per literal.
        int count = 1 + static_cast<int>(random() % 16);
        // The point position lies in -1..count. For count 3 that is -1 to 3, where -1 means no
        // point, 0 puts it before the first digit (".12") and 3 puts it after the last.
        int point = static_cast<int>(random() % (count + 2)) - 1; // -1: no point
        std::string text = random() % 2 ? "-" : "";
        for (int digit = 0; digit < count; ++digit) {
            if (digit == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        // A point at position count is appended after the digits, giving forms like "123.".
        if (point == count)
            text += '.';
        text += tails[random() % std::size(tails)];
        // Every generated text begins with a digit or a point followed by a digit, after an
        // optional minus, so from_chars always finds a number here.
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        Any parsed = eval(t.realLit(text));
        ASSERT_TRUE(parsed.isReal()) << text;
        double value = parsed.asReal();
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " gave " << value;
    }
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// ---- arithmetic ----

TEST_F(ExprEval, PrimitiveArithmeticFollowsTheStaticTypes) {
    struct Case {
        ExprPtr expression;
        Any expected;
    };
    // Cases in order: "/" on two Ints yields a Real, so 7/2 is 3.5. Mixing Int and Real yields a
    // Real. Int overflow wraps, so kMax + 1 is kMin, kMin - 1 is kMax and kMax * 2 is -2. Negating
    // kMin gives kMin again.
    const std::vector<Case> cases = {
        {t.binary(t.intLit("7"), "/", t.intLit("2")), Any(3.5)},
        {t.binary(t.intLit("7"), "*", t.intLit("2")), Any(int64_t{14})},
        {t.binary(t.intLit("7"), "+", t.realLit("2.5")), Any(9.5)},
        {t.binary(t.intLit("7"), "-", t.intLit("10")), Any(int64_t{-3})},
        {t.binary(t.realLit("2"), "*", t.intLit("3")), Any(6.0)},
        {t.binary(t.realLit("1"), "/", t.realLit("4")), Any(0.25)},
        {t.binary(t.intLit("9223372036854775807"), "+", t.intLit("1")), Any(kMin)},
        {t.binary(t.intLit("-9223372036854775808"), "-", t.intLit("1")), Any(kMax)},
        {t.binary(t.intLit("9223372036854775807"), "*", t.intLit("2")), Any(int64_t{-2})},
        {t.unary("-", t.intLit("3")), Any(int64_t{-3})},
        {t.unary("-", t.intLit("-9223372036854775808")), Any(kMin)},
        {t.unary("-", t.realLit("2.5")), Any(-2.5)},
        // The static type decides: a Number typed Real is a Real, digits or not.
        {t.binary(t.number("3", t.realType()), "+", t.intLit("1")), Any(4.0)},
    };
    // An index is used because the cases have no text of their own to print on failure.
    for (size_t i = 0; i < cases.size(); ++i) {
        Any value = eval(cases[i].expression);
        EXPECT_EQ(value, cases[i].expected) << "case " << i;
        EXPECT_EQ(value.getType(), cases[i].expected.getType()) << "case " << i;
    }
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// Int arithmetic must match two's complement wrap-around for random operands, not just the edge
// cases above.
TEST_F(ExprEval, IntArithmeticWrapsAroundLikeTwosComplement) {
    std::mt19937_64 random(7);
    auto lit = [&](int64_t v) { return t.intLit(std::to_string(v)); };
    for (int i = 0; i < 500; ++i) {
        auto a = static_cast<int64_t>(random());
        // Shifting right by a random count spreads b from full 64-bit magnitude down to tiny
        // values. Any shift of at least one also makes b non-negative.
        auto b = static_cast<int64_t>(random() >> (random() % 64));
        // (a + b) - b == a and -(-a) == a, whatever overflows on the way.
        EXPECT_EQ(eval(t.binary(t.binary(lit(a), "+", lit(b)), "-", lit(b))), Any(a));
        EXPECT_EQ(eval(t.unary("-", t.unary("-", lit(a)))), Any(a));
        // The product is the low 64 bits of the exact product.
        auto exact = static_cast<__int128>(a) * static_cast<__int128>(b);
        EXPECT_EQ(eval(t.binary(lit(a), "*", lit(b))), Any(static_cast<int64_t>(static_cast<uint64_t>(exact))));
    }
}

// Magnitudes range over 10^-30 to 10^30, and a gets a random sign. b is always positive, so no
// division hits zero.
TEST_F(ExprEval, RealArithmeticAgreesWithTheHardware) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> magnitude(-300.0, 300.0);
    auto lit = [&](double v) {
        char text[40];
        // %.17g lets each literal parse back to the exact a or b, so the evaluator's result can be
        // compared directly with the hardware's.
        std::snprintf(text, sizeof text, "%.17g", v);
        return t.realLit(text);
    };
    for (int i = 0; i < 500; ++i) {
        double a = std::pow(10.0, magnitude(random) / 10.0) * (random() % 2 ? 1 : -1);
        double b = std::pow(10.0, magnitude(random) / 10.0);
        EXPECT_EQ(eval(t.binary(lit(a), "+", lit(b))), Any(a + b));
        EXPECT_EQ(eval(t.binary(lit(a), "-", lit(b))), Any(a - b));
        EXPECT_EQ(eval(t.binary(lit(a), "*", lit(b))), Any(a * b));
        EXPECT_EQ(eval(t.binary(lit(a), "/", lit(b))), Any(a / b));
    }
}

TEST_F(ExprEval, DivisionByZeroIsReportedAtTheDivisor) {
    // The divisors are Int zero, both signed Real zeros, a negated zero, and a zero computed from
    // 2 - 2. A computed zero counts like a literal one.
    std::vector<ExprPtr> divisors = {
        t.intLit("0"),
        t.realLit("0.0"),
        t.realLit("-0.0"),
        t.unary("-", t.realLit("0")),
        t.binary(t.intLit("2"), "-", t.intLit("2")),
    };
    std::vector<Reported> expected;
    for (const ExprPtr& divisor : divisors) {
        EXPECT_TRUE(eval(t.binary(t.intLit("1"), "/", divisor)).isUndefined());
        // The report sits at the divisor's first token, which for "2 - 2" is the left "2".
        expected.push_back(at(RuntimeError::DivisionByZero, divisor->getFirstToken()));
    }
    EXPECT_EQ(reported(*reporter), expected);
}

// Bool and String operands are not caught by a report. Converting them throws from Any with the
// message below, even when the other operand is a number.
TEST_F(ExprEval, ArithmeticOnABoolOrStringThrows) {
    EXPECT_EQ(messageOf([&] { eval(t.binary(t.boolLit(true), "+", t.intLit("1"))); }),
              "Any does not represent a Real");
    EXPECT_EQ(messageOf([&] { eval(t.binary(t.intLit("1"), "/", t.stringLit("x"))); }),
              "Any does not represent a Real");
    // The next evaluation starts clean.
    EXPECT_EQ(eval(t.intLit("3")), Any(int64_t{3}));
}

// ---- names ----

TEST_F(ExprEval, NamesReadFromThis) {
    // Only "price" is set on this, so "stock" is declared but reads as NotInstantiated.
    ModelDeclPtr shop = t.model(doc, "Shop");
    VarDeclPtr price = t.field(shop, "price", t.realType());
    VarDeclPtr stock = t.field(shop, "stock", t.intType());
    ObjectPtr self = thisWith({{"price", Any(2.5)}});

    EXPECT_EQ(eval(t.ref(price)), Any(2.5));
    EXPECT_EQ(eval(t.thisRef()), Any::fromObject(self));

    ConstantPtr missing = t.ref(stock);
    EXPECT_TRUE(eval(missing).isUndefined());
    // The report points at the reference token of the unset field.
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{at(RuntimeError::NotInstantiated, missing->getToken())}));
}

// With no this set, an unqualified name cannot be looked up.
TEST_F(ExprEval, NameBeforeAnyThisIsNotInstantiated) {
    ConstantPtr name = t.name("price");
    EXPECT_TRUE(eval(name).isUndefined());
    // "this" itself is simply Undefined then.
    EXPECT_TRUE(eval(t.thisRef()).isUndefined());
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{at(RuntimeError::NotInstantiated, name->getToken())}));
}

// A global's initializer is evaluated at each read. "twice" computes rate * 2 = 3 * 2 = 6, both
// unqualified and as Shop.twice, ignoring the same-named field on this.
TEST_F(ExprEval, GlobalsAreEvaluatedInPlace) {
    VarDeclPtr rate = t.global(doc, "rate", t.intType(), t.intLit("3"));
    VarDeclPtr twice = t.global(doc, "twice", t.intType(), t.binary(t.ref(rate), "*", t.intLit("2")));
    thisWith({{"rate", Any(100.0)}}); // a field of the same name does not matter

    EXPECT_EQ(eval(t.ref(twice)), Any(int64_t{6}));
    EXPECT_EQ(eval(t.member(t.name("Shop"), twice)), Any(int64_t{6}));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// A global reached again while it is still being evaluated is reported where the re-entry happens.
// For loop that is the last token of Shop.loop. For ping -> pong -> ping it is the ref to ping
// inside pong's value. A global with no value is reported at the reference itself.
TEST_F(ExprEval, GlobalThatReachesItselfIsReportedWhereTheLoopCloses) {
    // loop = Shop.loop + 1; ping = pong; pong = ping; empty has no value.
    VarDeclPtr loop = t.global(doc, "loop", t.intType(), nullptr);
    MemberAccessPtr loopMember = t.member(t.name("Shop"), loop);
    loop->setValue(t.binary(loopMember, "+", t.intLit("1")));
    VarDeclPtr ping = t.global(doc, "ping", t.intType(), nullptr);
    VarDeclPtr pong = t.global(doc, "pong", t.intType(), nullptr);
    ConstantPtr pingInPong = t.ref(ping);
    ping->setValue(t.ref(pong));
    pong->setValue(pingInPong);
    VarDeclPtr empty = t.global(doc, "empty", t.intType(), nullptr);
    ConstantPtr emptyRef = t.ref(empty);

    EXPECT_TRUE(eval(t.ref(loop)).isUndefined());
    EXPECT_TRUE(eval(t.ref(ping)).isUndefined());
    EXPECT_TRUE(eval(emptyRef).isUndefined());
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{
                                       at(RuntimeError::NotInstantiated, loopMember->getLastToken()),
                                       at(RuntimeError::NotInstantiated, pingInPong->getToken()),
                                       at(RuntimeError::NotInstantiated, emptyRef->getToken()),
                                   }));
    // The guard is released: the same global evaluates again once fixed.
    loop->setValue(t.intLit("4"));
    // A successful read after the loop proves the re-entry guard from the failed evaluations was
    // cleared.
    EXPECT_EQ(eval(t.ref(loop)), Any(int64_t{4}));
}

// ---- constant models and member access ----

TEST_F(ExprEval, ConstantModelIsOneSharedInstance) {
    DocPtr units = t.document("Shop::Units");
    ModelDeclPtr metric = t.constModel(units, "Metric");
    t.field(metric, "scale", t.realType());

    Any first = eval(t.ref(metric));
    Any second = eval(t.member(t.name("Units"), metric));
    ASSERT_TRUE(first.isObject());
    EXPECT_EQ(first, second);
    ObjectPtr shared = keep(first.asObject());
    EXPECT_EQ(shared->getName(), "Shop.Units.Metric");
    EXPECT_EQ(shared->getOwner(), nullptr);
    EXPECT_EQ(shared->getType(), metric);
    // createInstance returns that same shared object and leaves its owner unset even when given
    // one.
    EXPECT_EQ(ev.createInstance(metric, thisWith({})), shared); // an owner changes nothing
    EXPECT_EQ(shared->getOwner(), nullptr);
}

// The receiver's fields come from its dynamic values. A declared field that was never set is
// NotInstantiated, reported at the member's last token.
TEST_F(ExprEval, MemberAccessReadsTheReceiversField) {
    ModelDeclPtr shop = t.model(doc, "Shop");
    ModelDeclPtr till = t.model(doc, "Till");
    VarDeclPtr tillField = t.field(shop, "till", till);
    VarDeclPtr cash = t.field(till, "cash", t.realType());
    VarDeclPtr coins = t.field(till, "coins", t.intType());
    ObjectPtr tillObject = keep(std::make_shared<Object>());
    tillObject->setDynamic("cash", Any(12.5));
    thisWith({{"till", Any::fromObject(tillObject)}, {"price", Any(1.0)}});

    EXPECT_EQ(eval(t.member(t.ref(tillField), cash)), Any(12.5));

    MemberAccessPtr missing = t.member(t.ref(tillField), coins);
    EXPECT_TRUE(eval(missing).isUndefined());
    EXPECT_EQ(reported(*reporter),
              (std::vector<Reported>{at(RuntimeError::NotInstantiated, missing->getLastToken())}));

    // A receiver that is not an object is a conversion failure.
    EXPECT_EQ(messageOf([&] { eval(t.member(t.name("price", nullptr, t.realType()), cash)); }),
              "Any does not represent an Object");
}

// Member access naming a model that is not constant logs an error from visitMemberAccess and
// yields Undefined without touching the reporter.
TEST_F(ExprEval, MemberAccessToAModelThatIsNotConstantLogsAndAborts) {
    TambleTest::LogCapture log;
    ModelDeclPtr till = t.model(doc, "Till");
    EXPECT_TRUE(eval(t.member(t.name("Shop"), till)).isUndefined());
    EXPECT_EQ(reporter->getErrorCount(), 0u);
    auto errors = log.at(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Member access with non-const model member not supported");
    EXPECT_EQ(errors[0].function, "visitMemberAccess");
    EXPECT_NE(errors[0].file.find("tamble.eval/src/tamble/ExpressionEvaluator.cpp"), std::string::npos);
}

// ---- calls ----

TEST_F(ExprEval, StaticCallPassesItsArgumentsInOrder) {
    DocPtr tools = t.document("Shop::Tools");
    ModelDeclPtr util = t.model(tools, "Util");
    MethodDeclPtr count = t.staticMethod(util, "count", t.intType(), {t.realType(), t.stringType()});
    CallPtr call = t.staticCall(count, {t.realLit("1.5"), t.stringLit("x")});
    // Lookup happens at each call, so registering afterwards makes the same node succeed.
    EXPECT_TRUE(eval(call).isUndefined()); // not registered yet
    context->registerStaticMethod("Shop::Tools::Util::count", recordArguments);

    EXPECT_EQ(eval(call), Any(int64_t{7}));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], Any(std::vector<Any>{Any(1.5), Any::fromString("x")}));
}

// Three routes lead to MissingImplementation: an unregistered static method, a registered one that
// returns a default Any, and a member call on a plain Object. Each is reported at the receiver's
// last token. Only the member-call case also logs an error.
TEST_F(ExprEval, CallWithoutResultIsAMissingImplementation) {
    ModelDeclPtr util = t.model(doc, "Util");
    MethodDeclPtr unregistered = t.staticMethod(util, "unregistered", t.realType());
    MethodDeclPtr empty = t.staticMethod(util, "empty", t.realType());
    MethodDeclPtr member = t.method(util, "member", t.realType());
    context->registerStaticMethod("Shop::Util::empty", nothing);
    thisWith({{"util", Any::fromObject(std::make_shared<Object>())}});
    TambleTest::LogCapture log;

    CallPtr withoutReceiver = Call::create(nullptr, {});
    withoutReceiver->setMethod(unregistered);
    // With no receiver there is no receiver token, so the call's own ")" must be set for the
    // report to have a place.
    withoutReceiver->setLastToken(t.token(TokenType::RightParen, ")"));
    std::vector<CallPtr> failing = {
        t.staticCall(unregistered, {}),
        t.staticCall(empty, {}),
        t.memberCall(t.name("util", nullptr, util), member, {}), // a plain object has no methods
    };
    std::vector<Reported> expected;
    for (const CallPtr& call : failing) {
        EXPECT_TRUE(eval(call).isUndefined());
        expected.push_back(at(RuntimeError::MissingImplementation, call->getReceiver()->getLastToken()));
    }
    // A call node that lacks its receiver is reported at its own last token.
    EXPECT_TRUE(eval(withoutReceiver).isUndefined());
    expected.push_back(at(RuntimeError::MissingImplementation, withoutReceiver->getLastToken()));
    EXPECT_EQ(reported(*reporter), expected);
    ASSERT_EQ(log.at(spdlog::level::err).size(), 1u);
    EXPECT_EQ(log.at(spdlog::level::err)[0].text, "member was not found and will return Any::Undefined");
}

// Clearing the owning model after the call is built leaves the node intact but the registry key
// unbuildable. visitCall then logs the method name and aborts with no report.
TEST_F(ExprEval, StaticMethodWithoutOwningModelLogsAndAborts) {
    ModelDeclPtr util = t.model(doc, "Util");
    MethodDeclPtr orphan = t.staticMethod(util, "orphan", t.realType());
    CallPtr call = t.staticCall(orphan, {});
    orphan->setOwningModel(nullptr);
    TambleTest::LogCapture log;

    EXPECT_TRUE(eval(call).isUndefined());
    EXPECT_EQ(reporter->getErrorCount(), 0u);
    auto errors = log.at(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Missing owning model on method declaration orphan");
    EXPECT_EQ(errors[0].function, "visitCall");
    EXPECT_NE(errors[0].file.find("tamble.eval/src/tamble/ExpressionEvaluator.cpp"), std::string::npos);
}

// An Object returned from a method declared with a model return type is tagged with that model and
// left without owner or name. One returned from a method declared Real stays untyped.
TEST_F(ExprEval, ObjectResultsLearnTheModelTheyWereDeclaredWith) {
    ModelDeclPtr util = t.model(doc, "Util");
    ModelDeclPtr part = t.model(doc, "Part");
    MethodDeclPtr makePart = t.staticMethod(util, "makePart", part);
    MethodDeclPtr makeReal = t.staticMethod(util, "makeReal", t.realType());
    context->registerStaticMethod("Shop::Util::makePart", freshObject);
    context->registerStaticMethod("Shop::Util::makeReal", freshObject);
    MethodDeclPtr same = t.staticMethod(util, "same", part, {util});
    context->registerStaticMethod("Shop::Util::same", firstArgument);

    Any tagged = eval(t.staticCall(makePart, {}));
    Any untagged = eval(t.staticCall(makeReal, {}));
    ASSERT_TRUE(tagged.isObject() && untagged.isObject());
    EXPECT_EQ(tagged.asObject()->getType(), part);
    EXPECT_EQ(untagged.asObject()->getType(), nullptr);
    EXPECT_EQ(tagged.asObject()->getOwner(), nullptr);
    EXPECT_EQ(tagged.asObject()->getName(), "");

    // An object that already knows its model keeps it.
    ObjectPtr self = keep(ev.createInstance(util, nullptr));
    ev.setThis(self);
    EXPECT_EQ(eval(t.staticCall(same, {t.thisRef()})), Any::fromObject(self));
    EXPECT_EQ(self->getType(), util);
}

// Arguments are evaluated before the registered function runs. An argument that aborts on division
// by zero means the call is never made, so calls() stays empty and the only report is the
// division's.
TEST_F(ExprEval, AbortedArgumentEndsTheCallBeforeItIsMade) {
    ModelDeclPtr util = t.model(doc, "Util");
    MethodDeclPtr count = t.staticMethod(util, "count", t.intType(), {t.realType(), t.realType()});
    context->registerStaticMethod("Shop::Util::count", recordArguments);

    ExprPtr divisor = t.intLit("0");
    EXPECT_TRUE(eval(t.staticCall(count, {t.realLit("1"), t.binary(t.intLit("1"), "/", divisor)})).isUndefined());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{at(RuntimeError::DivisionByZero, divisor->getFirstToken())}));
}

// When the receiver aborts, the member call stops there. The only report is the receiver's, with
// none added for the unregistered grow.
TEST_F(ExprEval, AbortedReceiverEndsTheMemberCallBeforeItIsMade) {
    ModelDeclPtr util = t.model(doc, "Util");
    MethodDeclPtr grow = t.method(util, "grow", util);
    MethodDeclPtr make = t.staticMethod(util, "make", util);
    thisWith({});
    ConstantPtr missing = t.name("missing", nullptr, util);
    CallPtr unregistered = t.staticCall(make, {});
    struct Case {
        ExprPtr receiver;
        Reported expected;
    };
    const std::vector<Case> cases = {
        {missing, at(RuntimeError::NotInstantiated, missing->getToken())},
        {unregistered, at(RuntimeError::MissingImplementation, unregistered->getReceiver()->getLastToken())},
    };
    std::vector<Reported> expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(eval(t.memberCall(c.receiver, grow, {})).isUndefined());
        expected.push_back(c.expected);
    }
    EXPECT_EQ(reported(*reporter), expected);
}

// The hollow value passes isObject. Member access and member calls on it still throw the Object
// conversion message rather than reporting.
TEST_F(ExprEval, ObjectValueWithoutItsObjectIsNotAnObject) {
    ModelDeclPtr util = t.model(doc, "Util");
    ModelDeclPtr part = t.model(doc, "Part");
    VarDeclPtr size = t.field(part, "size", t.realType());
    MethodDeclPtr hollow = t.staticMethod(util, "hollow", part);
    MethodDeclPtr grow = t.method(part, "grow", part);
    context->registerStaticMethod("Shop::Util::hollow", hollowObject);

    Any value = eval(t.staticCall(hollow, {}));
    EXPECT_TRUE(value.isObject());
    EXPECT_EQ(messageOf([&] { eval(t.member(t.staticCall(hollow, {}), size)); }), "Any does not represent an Object");
    EXPECT_EQ(messageOf([&] { eval(t.memberCall(t.staticCall(hollow, {}), grow, {})); }),
              "Any does not represent an Object");
}

// ---- arrays ----

TEST_F(ExprEval, ArraysAndIndexing) {
    // A lambda builds a fresh three-element array for each use instead of sharing one node across
    // expressions.
    auto three = [&] { return t.array({t.intLit("1"), t.stringLit("two"), t.realLit("3")}); };
    EXPECT_EQ(eval(three()), Any(std::vector<Any>{Any(int64_t{1}), Any::fromString("two"), Any(3.0)}));
    EXPECT_EQ(eval(t.array({})), Any(std::vector<Any>{}));
    EXPECT_EQ(eval(t.index(three(), t.intLit("2"))), Any(3.0));
    EXPECT_EQ(eval(t.index(t.array({t.array({t.intLit("5")})}), t.intLit("0"))),
              Any(std::vector<Any>{Any(int64_t{5})}));

    // Indexes 3 (one past the end), -1 and kMin all lie outside a three-element array. Each is
    // reported at the index expression's first token, which for -1 is the "-".
    std::vector<ExprPtr> outside = {t.intLit("3"), t.unary("-", t.intLit("1")), t.intLit("-9223372036854775808")};
    std::vector<Reported> expected;
    for (const ExprPtr& index : outside) {
        EXPECT_TRUE(eval(t.index(three(), index)).isUndefined());
        expected.push_back(at(RuntimeError::IndexOutOfBounds, index->getFirstToken()));
    }
    EXPECT_EQ(reported(*reporter), expected);
}

// ---- aborts without a report ----

TEST_F(ExprEval, MalformedTreesAbortWithoutAReport) {
    ModelDeclPtr part = t.model(doc, "Part");
    ModelDeclPtr metric = t.constModel(doc, "Metric");
    MethodDeclPtr count = t.staticMethod(part, "count", t.intType());
    context->registerStaticMethod("Shop::Part::count", recordArguments);
    auto parameter = t.token(TokenType::Identifier, "p");
    MemberAccessPtr toParameter = MemberAccess::create(t.name("x"), parameter);
    toParameter->setMember(Parameter::create(parameter, {}));
    CallPtr unbound = Call::create(t.name("count"), {t.intLit("1")});
    auto initializer = std::make_shared<Initializer>();

    // The cases cover Number nodes whose static type is missing or not numeric, unbound calls and
    // member accesses, operators without an overload or missing from numbers (such as "%"), bad
    // indexing, absent child nodes, and a node that yields no value at any depth.
    const std::vector<std::pair<std::string, ExprPtr>> cases = {
        {"number without type", t.number("1", nullptr)},
        {"number typed Bool", t.number("1", t.boolType())},
        {"number typed with a model", t.number("1", part)},
        {"constant of another token kind", Constant::create(t.token(TokenType::LeftParen, "("))},
        {"call without method", unbound},
        {"member access without member", MemberAccess::create(t.name("x"), t.token(TokenType::Identifier, "y"))},
        {"member access to a parameter", toParameter},
        {"unary on a Bool", t.unary("-", t.boolLit(true))},
        {"unary on a model without overload", t.unary("-", t.ref(metric))},
        {"binary on models without overload", t.binary(t.ref(metric), "+", t.ref(metric))},
        {"primitive operator that numbers lack", t.binary(t.intLit("5"), "%", t.intLit("3"))},
        {"index into a non-array", t.index(t.intLit("1"), t.intLit("0"))},
        {"index that is not an Int", t.index(t.array({t.intLit("1")}), t.realLit("0"))},
        {"missing operand", BinaryOp::create(t.intLit("1"), nullptr, t.token(TokenType::Plus, "+"))},
        {"missing index", Indexing::create(t.array({}), nullptr)},
        {"no expression at all", nullptr},
        {"node that yields no value", initializer},
        {"operand that yields no value", t.binary(t.intLit("1"), "+", initializer, t.intType())},
        {"argument that yields no value", t.staticCall(count, {initializer})},
        {"element that yields no value", t.array({t.intLit("1"), initializer})},
    };
    for (const auto& [what, expression] : cases) {
        EXPECT_TRUE(eval(expression).isUndefined()) << what;
        EXPECT_EQ(eval(t.intLit("8")), Any(int64_t{8})) << "after " << what;
    }
    EXPECT_EQ(reporter->getErrorCount(), 0u);
    EXPECT_TRUE(calls().empty());
}

// A report takes its source from whichever document is current when it is made. With no current
// document the source is empty.
TEST_F(ExprEval, ReportsCarryTheCurrentDocumentsSource) {
    ConstantPtr bad = t.intLit("x");
    ev.setCurrentDocument(t.document("", "other.tam"));
    eval(bad);
    ev.setCurrentDocument(nullptr);
    eval(bad);
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{at(SyntaxError::InvalidExpression, bad->getToken(), "other.tam"),
                                                          at(SyntaxError::InvalidExpression, bad->getToken(), "")}));
}

// ---- the Probe bundle through the registry ----

class ProbeEval : public ExprEval {
protected:
    // Factories are registered into the same context the evaluator already uses, after the base
    // SetUp has bound the document.
    void SetUp() override {
        ExprEval::SetUp();
        ProbeBase_register_factories(context.get());
        Probe_register_factories(context.get());
    }
    ProbeModels probe{t};
};

// Racer extends Turbo but has no factory of its own, so the search walks the extends chain and
// uses Turbo's factory. The object still records racer as its model and gets the owner passed in.
// With no factory anywhere, a plain Object is made. A null model yields null.
TEST_F(ProbeEval, CreateInstanceUsesTheNearestRegisteredFactory) {
    ModelDeclPtr racer = t.model(doc, "Racer", probe.turbo);    // Shop::Racer has no factory
    ModelDeclPtr loose = t.model(doc, "Loose");                 // nothing along the chain
    ObjectPtr owner = keep(std::make_shared<Object>());

    ObjectPtr turbo = keep(ev.createInstance(probe.turbo, owner));
    ObjectPtr derived = keep(ev.createInstance(racer, owner));
    ObjectPtr plain = keep(ev.createInstance(loose, nullptr));

    EXPECT_EQ(turbo->getTypeList().back(), "Probe::Turbo");
    EXPECT_EQ(derived->getTypeList().back(), "Probe::Turbo");
    EXPECT_EQ(derived->getType(), racer);
    EXPECT_EQ(derived->getOwner(), owner);
    EXPECT_EQ(derived->getName(), "");
    EXPECT_EQ(plain->getTypeList(), std::vector<std::string>{"Tamble::Core::Object"});
    EXPECT_EQ(plain->getType(), loose);
    EXPECT_EQ(plain->getOwner(), nullptr);
    EXPECT_NE(ev.createInstance(loose, nullptr), plain); // not constant: a new one each time
    EXPECT_EQ(ev.createInstance(nullptr, owner), nullptr);
}

// First and Second extend each other. Finding a model a second time stops the search, so the
// result falls back to a plain Object typed First.
TEST_F(ProbeEval, BaseChainThatComesRoundAgainEndsTheFactorySearch) {
    ModelDeclPtr first = t.model(doc, "First");
    ModelDeclPtr second = t.model(doc, "Second", first);
    first->setExtends(second);
    ObjectPtr made = keep(ev.createInstance(first, nullptr));
    EXPECT_EQ(made->getTypeList(), std::vector<std::string>{"Tamble::Core::Object"});
    EXPECT_EQ(made->getType(), first);
}

// make(40, spare) builds a machine with speed 40, and scaled(3) gives 120. The operators compute 1
// + 2 = 3, 2 * 5 = 10 and -4. isFast(101) is true, and no errors are reported.
TEST_F(ProbeEval, StaticAndMemberMethodsAndOperatorsReachTheBundle) {
    // make(40, spare).scaled(3), then + and * and unary - on machines.
    ObjectPtr spare = keep(std::make_shared<ProbeBase::Thing>());
    thisWith({{"spare", Any::fromObject(spare)}});
    ExprPtr made = t.staticCall(probe.make, {t.intLit("40"), t.ref(probe.spare)});
    Any scaled = eval(t.memberCall(made, probe.scaled, {t.realLit("3")}));
    ASSERT_TRUE(scaled.isObject());
    auto machine = std::dynamic_pointer_cast<Probe::Machine>(scaled.asObject());
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->speed(), 120.0);
    EXPECT_EQ(machine->spare(), spare);
    EXPECT_EQ(machine->getType(), probe.machine);

    auto speedOf = [](const Any& value) { return std::dynamic_pointer_cast<Probe::Machine>(value.asObject())->speed(); };
    auto makeOne = [&](const char* speed) { return t.staticCall(probe.make, {t.realLit(speed), t.ref(probe.spare)}); };
    EXPECT_EQ(speedOf(eval(t.binary(makeOne("1"), "+", makeOne("2"), nullptr, probe.plus))), 3.0);
    EXPECT_EQ(speedOf(eval(t.binary(t.realLit("2"), "*", makeOne("5"), nullptr, probe.times))), 10.0);
    EXPECT_EQ(speedOf(eval(t.unary("-", makeOne("4"), nullptr, probe.negate))), -4.0);
    EXPECT_EQ(eval(t.staticCall(probe.isFast, {makeOne("101")})), Any(true));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

// The binary operator key is the document, "operator_" with the symbol, and the operand types,
// with models written in dotted form: "Shop::operator_-::Shop.Coin::Real". The Real 2.0 arrives
// second.
TEST_F(ProbeEval, OperatorsPassTheirOperandsInOrderAndReportMissingOnes) {
    ModelDeclPtr coin = t.constModel(doc, "Coin");
    OpOverloadPtr pair = t.operatorOverload(doc, "-", {coin, t.realType()}, t.stringType());
    OpOverloadPtr lonely = t.operatorOverload(doc, "+", {coin}, coin);
    context->registerBinaryOperatorMethod("Shop::operator_-::Shop.Coin::Real", recordOperands);

    EXPECT_EQ(eval(t.binary(t.ref(coin), "-", t.realLit("2"), nullptr, pair)), Any::fromString("both"));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].asArray()[1], Any(2.0));

    // "lonely" is declared but never registered. Using it as a binary or unary operator is
    // reported at the operator token.
    BinaryOpPtr binary = t.binary(t.ref(coin), "+", t.ref(coin), nullptr, lonely);
    UnaryPtr unary = t.unary("+", t.ref(coin), nullptr, lonely);
    EXPECT_TRUE(eval(binary).isUndefined());
    EXPECT_TRUE(eval(unary).isUndefined());
    EXPECT_EQ(reported(*reporter),
              (std::vector<Reported>{at(RuntimeError::MissingImplementation, binary->getOperatorToken()),
                                     at(RuntimeError::MissingImplementation, unary->getOperatorToken())}));
}

// A member call with no receiver runs on this. scaled multiplies the speed set on this, 2, by 4,
// giving 8, and the result is typed as a machine.
TEST_F(ProbeEval, BareMethodNameCallsOnThis) {
    ObjectPtr self = keep(ev.createInstance(probe.machine, nullptr));
    self->setDynamic("speed", Any(2.0));
    ev.setThis(self);
    Any scaled = eval(t.memberCall(nullptr, probe.scaled, {t.realLit("4")}));
    ASSERT_TRUE(scaled.isObject());
    EXPECT_EQ(std::dynamic_pointer_cast<Probe::Machine>(scaled.asObject())->speed(), 8.0);
    EXPECT_EQ(scaled.asObject()->getType(), probe.machine);
}
