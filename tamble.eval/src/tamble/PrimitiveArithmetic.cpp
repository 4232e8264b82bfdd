#include "PrimitiveArithmetic.h"

#include <cstdint>

namespace Tamble::Core {

namespace {

// Int arithmetic has no overflow check: it is done on the unsigned
// representation, where wrap-around is defined, and converted back.
int64_t wrapped(uint64_t bits) { return static_cast<int64_t>(bits); }
uint64_t bitsOf(int64_t value) { return static_cast<uint64_t>(value); }

} // namespace

ArithmeticOutcome primitiveBinary(const std::string& op, PrimitiveTypeType leftType, PrimitiveTypeType rightType,
                                  const Any& lhs, const Any& rhs, Any& result) {
    char symbol = op.size() == 1 ? op[0] : '\0';
    if (symbol == '/') {
        double divisor = rhs.asReal();
        if (divisor == 0.0)
            return ArithmeticOutcome::DivisionByZero;
        result = Any(lhs.asReal() / divisor);
        return ArithmeticOutcome::Value;
    }
    if (symbol != '+' && symbol != '-' && symbol != '*')
        return ArithmeticOutcome::Unsupported;
    if (leftType == PrimitiveTypeType::Int && rightType == PrimitiveTypeType::Int) {
        uint64_t a = bitsOf(lhs.asInt());
        uint64_t b = bitsOf(rhs.asInt());
        uint64_t bits = symbol == '+' ? a + b : symbol == '-' ? a - b : a * b;
        result = Any(wrapped(bits));
        return ArithmeticOutcome::Value;
    }
    double a = lhs.asReal();
    double b = rhs.asReal();
    result = Any(symbol == '+' ? a + b : symbol == '-' ? a - b : a * b);
    return ArithmeticOutcome::Value;
}

ArithmeticOutcome primitiveNegate(PrimitiveTypeType type, const Any& operand, Any& result) {
    switch (type) {
    case PrimitiveTypeType::Real:
        result = Any(-operand.asReal());
        return ArithmeticOutcome::Value;
    case PrimitiveTypeType::Int:
        result = Any(wrapped(0 - bitsOf(operand.asInt())));
        return ArithmeticOutcome::Value;
    default:
        return ArithmeticOutcome::Unsupported;
    }
}

} // namespace Tamble::Core
