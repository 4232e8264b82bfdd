#include "PrimitiveArithmetic.h"

#include <cstdint>

namespace Tamble::Core {

namespace {

// Int arithmetic has no overflow check: it is done on the unsigned
// representation, where wrap-around is defined, and converted back.
int64_t wrapped(uint64_t bits) { return static_cast<int64_t>(bits); }
uint64_t bitsOf(int64_t value) { return static_cast<uint64_t>(value); }

} // namespace

// Every result is returned as a temporary, so that it is built in the
// caller's variable.
Any primitiveBinary(const std::string& op, PrimitiveTypeType leftType, PrimitiveTypeType rightType, const Any& lhs,
                    const Any& rhs, ArithmeticOutcome& outcome) {
    char symbol = op.size() == 1 ? op[0] : '\0';
    if (symbol == '/') {
        double divisor = rhs.asReal();
        if (divisor == 0.0) {
            outcome = ArithmeticOutcome::DivisionByZero;
            return Any();
        }
        outcome = ArithmeticOutcome::Value;
        return Any(lhs.asReal() / divisor);
    }
    if (symbol != '+' && symbol != '-' && symbol != '*') {
        outcome = ArithmeticOutcome::Unsupported;
        return Any();
    }
    if (leftType == PrimitiveTypeType::Int && rightType == PrimitiveTypeType::Int) {
        uint64_t a = bitsOf(lhs.asInt());
        uint64_t b = bitsOf(rhs.asInt());
        uint64_t bits = symbol == '+' ? a + b : symbol == '-' ? a - b : a * b;
        outcome = ArithmeticOutcome::Value;
        return Any(wrapped(bits));
    }
    double a = lhs.asReal();
    double b = rhs.asReal();
    outcome = ArithmeticOutcome::Value;
    return Any(symbol == '+' ? a + b : symbol == '-' ? a - b : a * b);
}

Any primitiveNegate(PrimitiveTypeType type, const Any& operand, ArithmeticOutcome& outcome) {
    switch (type) {
    case PrimitiveTypeType::Real:
        outcome = ArithmeticOutcome::Value;
        return Any(-operand.asReal());
    case PrimitiveTypeType::Int:
        outcome = ArithmeticOutcome::Value;
        return Any(wrapped(0 - bitsOf(operand.asInt())));
    default:
        outcome = ArithmeticOutcome::Unsupported;
        return Any();
    }
}

} // namespace Tamble::Core
