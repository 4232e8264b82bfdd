// Nested primitive operations, which the evaluator computes on plain numbers
// and with literals read once, checked against the rules stated on Any values
// over many random trees, evaluated twice each.
#include "EvalFixtures.h"

#include <tamble/ExpressionEvaluator.h>
#include <tamble/ParserError.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tamble;
using namespace EvalTest;
using Tamble::Core::ExpressionEvaluator;

namespace {

// What an evaluation ends in: a value, a division by zero reported at a
// token, or a conversion failure thrown.
struct Outcome {
    Any value;
    bool divisionByZero = false;
    // Where the division by zero was reported; the evaluator's side fills only line and column, so
    // the test cuts the reference's token down to those two before comparing.
    Token at;
    std::string thrown;

    // Compares the value types as well as the values, so an Int result fails against an expected
    // Real of the same number, whatever Any's own equality makes of the pair.
    bool operator==(const Outcome& other) const {
        return value == other.value && value.getType() == other.value.getType() &&
            divisionByZero == other.divisionByZero && at == other.at && thrown == other.thrown;
    }
};

// Lets gtest print a failed comparison: a thrown message is shown before a division by zero, and
// either before the value with its type name.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    if (!o.thrown.empty())
        return os << "threw \"" << o.thrown << "\"";
    if (o.divisionByZero)
        return os << "division by zero at " << o.at.line << ":" << o.at.column;
    return os << o.value << " (" << o.value.typeAsString() << ")";
}

// The rules as stated, on Any values: operands left to right, then by the
// operator and the operands' static types.
class Reference {
public:
    explicit Reference(const Object& self) : m_self(self) {}

    // Turns any std::runtime_error raised while converting or reading a field into the thrown
    // ending, with nothing else kept beside the message.
    Outcome outcome(const ExprPtr& expression) {
        Outcome result;
        try {
            result.value = value(*expression, result);
        } catch (const std::runtime_error& failure) {
            result = Outcome();
            result.thrown = failure.what();
        }
        return result;
    }

private:
    // Undefined once a division by zero is recorded in `out`.
    Any value(const Expression& expression, Outcome& out) {
        // The static type decides only how a literal is parsed; a field read keeps whatever type
        // the stored value has.
        PrimitiveTypeType type = static_cast<const PrimitiveType&>(*expression.getType()).getTypeType();
        if (expression.isConstant()) {
            const Token& token = static_cast<const Constant&>(expression).getToken();
            if (token.type == TokenType::Identifier)
                return m_self.getDynamic(token.lexeme);
            return type == PrimitiveTypeType::Int ? Any(int64_t(std::stoll(token.lexeme)))
                                                  : Any(std::stod(token.lexeme));
        }
        const auto& operation = static_cast<const BinaryOp&>(expression);
        // Operands go left to right, and a division by zero on the left returns before the right
        // is evaluated, so the first one in that order is the one recorded.
        Any lhs = value(*operation.getLhs(), out);
        if (out.divisionByZero)
            return Any();
        Any rhs = value(*operation.getRhs(), out);
        if (out.divisionByZero)
            return Any();
        auto typeOf = [](const ExprPtr& e) {
            return static_cast<const PrimitiveType&>(*e->getType()).getTypeType();
        };
        char op = operation.getOpStr()[0];
        // Division is always real, whatever the operand types; the divisor is converted and tested
        // before the dividend, so with a zero divisor the dividend is never converted and cannot
        // throw.
        if (op == '/') {
            double divisor = rhs.asReal();
            if (divisor == 0.0) {
                out.divisionByZero = true;
                // The position is the first token of the whole divisor expression, not of the part
                // that made it zero.
                out.at = operation.getRhs()->getFirstToken();
                return Any();
            }
            return Any(lhs.asReal() / divisor);
        }
        // Integer arithmetic is chosen by the static types of both operands, not by the values
        // read; it runs on uint64_t so an overflow wraps modulo 2^64 instead of being signed
        // overflow.
        if (typeOf(operation.getLhs()) == PrimitiveTypeType::Int && typeOf(operation.getRhs()) == PrimitiveTypeType::Int) {
            uint64_t a = static_cast<uint64_t>(lhs.asInt()), b = static_cast<uint64_t>(rhs.asInt());
            return Any(static_cast<int64_t>(op == '+' ? a + b : op == '-' ? a - b : a * b));
        }
        // Any other pairing converts both to Real, e.g. i + r gives 7 + 1.5 = 8.5.
        double a = lhs.asReal(), b = rhs.asReal();
        return Any(op == '+' ? a + b : op == '-' ? a - b : a * b);
    }

    const Object& m_self;
};

class PrimitiveOperations : public EvalFixture {
protected:
    void SetUp() override {
        // Fields whose values do not always match their static types.
        self->setDynamic("i", Any(int64_t{7}));
        self->setDynamic("zero", Any(int64_t{0}));
        self->setDynamic("r", Any(1.5));
        self->setDynamic("realInInt", Any(2.5));
        self->setDynamic("intInReal", Any(int64_t{3}));
        self->setDynamic("flag", Any(true));
        // The reference reads fields from self, and the evaluator is pointed at the same object so
        // both see the same values.
        ev.setCurrentDocument(doc);
        ev.setThis(self);
    }

    // Each of four leaf kinds is drawn one time in four: an Int literal in [-1000, 1000], a Real
    // literal such as -3.7 or 12.45, an Int 0 or 3, or a field read.
    ExprPtr leaf(std::mt19937_64& random) {
        switch (random() % 4) {
        case 0:
            return t.intLit(std::to_string(static_cast<int64_t>(random() % 2001) - 1000));
        case 1:
            return t.realLit(std::to_string(static_cast<int64_t>(random() % 41) - 20) + "." +
                             std::to_string(random() % 100));
        case 2:
            // Frequent zero literals keep divisions by zero common enough for the tally checked at
            // the end.
            return t.intLit(random() % 2 ? "0" : "3");
        default: {
            static const std::vector<std::pair<std::string, bool>> fields = {
                {"i", true}, {"zero", true}, {"r", false}, {"realInInt", true}, {"intInReal", false}, {"flag", false}};
            const auto& [name, isInt] = fields[random() % fields.size()];
            return t.name(name, nullptr, isInt ? t.intType() : t.realType());
        }
        }
    }

    ExprPtr tree(std::mt19937_64& random, int depth) {
        // A branch stops early one time in four, so trees of depth 5 vary in shape and have at
        // most 32 leaves.
        if (depth == 0 || random() % 4 == 0)
            return leaf(random);
        static const char* const ops[] = {"+", "-", "*", "/"};
        ExprPtr lhs = tree(random, depth - 1);
        ExprPtr rhs = tree(random, depth - 1);
        return t.binary(lhs, ops[random() % 4], rhs);
    }

    Outcome outcome(const ExprPtr& expression) {
        // Errors are counted before evaluating because the reporter keeps earlier ones; a rise
        // means this evaluation reported a division by zero.
        size_t before = reporter->getErrorCount();
        Outcome result;
        try {
            result.value = ev.evalDynamic(expression);
        } catch (const std::runtime_error& failure) {
            result.thrown = failure.what();
            return result;
        }
        if (reporter->getErrorCount() > before) {
            const auto& error = reporter->getErrors().back();
            EXPECT_EQ(error->getErrorCode(), RuntimeError::DivisionByZero);
            result.divisionByZero = true;
            result.at.line = error->getLine();
            result.at.column = error->getColumn();
        }
        return result;
    }

    DocPtr doc = t.document("Numbers");
    ObjectPtr self = keep(std::make_shared<Object>());
    ExpressionEvaluator ev{context, reporter};
};

} // namespace

TEST_F(PrimitiveOperations, RandomNestedOperationsFollowTheRulesOnAnyValues) {
    std::mt19937_64 random(2026);
    Reference reference(*self);
    size_t values = 0, divisions = 0, throws = 0;
    for (int i = 0; i < 3000; ++i) {
        ExprPtr expression = tree(random, 5);
        Outcome expected = reference.outcome(expression);
        if (expected.divisionByZero) {
            // Only the position is reported; the reference has the token.
            Token at;
            at.line = expected.at.line;
            at.column = expected.at.column;
            expected.at = at;
        }
        // The second time reads the literals kept by the first.
        EXPECT_EQ(outcome(expression), expected) << "tree " << i;
        EXPECT_EQ(outcome(expression), expected) << "tree " << i << ", again";
        values += !expected.divisionByZero && expected.thrown.empty();
        divisions += expected.divisionByZero;
        throws += !expected.thrown.empty();
    }
    // Every ending is exercised.
    EXPECT_GT(values, 300u);
    EXPECT_GT(divisions, 100u);
    EXPECT_GT(throws, 100u);
}

TEST_F(PrimitiveOperations, AKeptLiteralFollowsAChangeOfItsType) {
    ConstantPtr literal = t.realLit("2.5");
    BinaryOpPtr sum = t.binary(literal, "+", t.intLit("1"), t.realType());
    EXPECT_EQ(ev.evalDynamic(sum), Any(3.5));
    // Retyping the literal as Int makes it read as 2 and turns the sum into Int arithmetic, 2 + 1
    // = 3; retyping it back gives 3.5 again, so a kept literal is not reused across a change of
    // type.
    literal->setType(t.intType());
    EXPECT_EQ(ev.evalDynamic(literal), Any(int64_t{2}));
    EXPECT_EQ(ev.evalDynamic(sum), Any(int64_t{3}));
    literal->setType(t.realType());
    EXPECT_EQ(ev.evalDynamic(sum), Any(3.5));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(PrimitiveOperations, AFaultyLiteralIsReportedEveryTime) {
    // Twenty digits exceed the largest int64_t, 9223372036854775807.
    ConstantPtr bad = t.intLit("99999999999999999999");
    BinaryOpPtr sum = t.binary(bad, "+", t.intLit("1"));
    // Each evaluation yields Undefined and reports IntOutOfBounds at the literal again, so the
    // failed read is not kept.
    EXPECT_TRUE(ev.evalDynamic(sum).isUndefined());
    EXPECT_TRUE(ev.evalDynamic(sum).isUndefined());
    EXPECT_EQ(reported(*reporter), (std::vector<Reported>{at(RuntimeError::IntOutOfBounds, bad->getToken(), "test.tam"),
                                                          at(RuntimeError::IntOutOfBounds, bad->getToken(), "test.tam")}));
}
