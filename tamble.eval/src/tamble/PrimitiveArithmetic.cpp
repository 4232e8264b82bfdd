/*
 * Performs built-in arithmetic on Int and Real values through Number, which converts to and from
 * Any. Division always gives a Real. Plus, minus and times on two Ints wrap around in 64 bits, and
 * with either operand Real they use doubles. Each operation sets an ArithmeticOutcome that the
 * caller checks before using the result.
 */
#include "PrimitiveArithmetic.h"

#include <cstdint>
#include <stdexcept>

namespace Tamble::Core {

namespace {

// Int arithmetic has no overflow check: it is done on the unsigned
// representation, where wrap-around is defined, and converted back.
int64_t wrapped(uint64_t bits) { return static_cast<int64_t>(bits); }
uint64_t bitsOf(int64_t value) { return static_cast<uint64_t>(value); }

} // namespace

Number Number::of(const Any& value) {
    // Values of any other kind give a default-constructed Number.
    if (value.isInt())
        return ofInt(value.asInt());
    if (value.isReal())
        return ofReal(value.asReal());
    return Number();
}

Any Number::toAny() const {
    switch (kind) {
    case Kind::Int:
        return Any(integer);
    case Kind::Real:
        return Any(real);
    default:
        return Any();
    }
}

// Any other kind throws through Any itself, so that the exception is the one
// Any gives (its text does not depend on the kind).
double Number::refuseReal() {
    Any().asReal();
    // Reached only if Any::asReal returned for an Undefined value.
    throw std::logic_error("Any::asReal accepted Undefined");
}

int64_t Number::refuseInt() {
    Any().asInt();
    throw std::logic_error("Any::asInt accepted Undefined");
}

Number primitiveBinary(const std::string& op, PrimitiveTypeType leftType, PrimitiveTypeType rightType,
                       const Number& lhs, const Number& rhs, ArithmeticOutcome& outcome) {
    // Only single-character operators are recognised; a longer one such as == becomes the null
    // character and is unsupported.
    char symbol = op.size() == 1 ? op[0] : '\0';
    if (symbol == '/') {
        // Division uses real operands whatever the static types, and the divisor is tested first,
        // so dividing by zero gives DivisionByZero instead of an infinity.
        double divisor = rhs.asReal();
        if (divisor == 0.0) {
            outcome = ArithmeticOutcome::DivisionByZero;
            return Number();
        }
        outcome = ArithmeticOutcome::Value;
        return Number::ofReal(lhs.asReal() / divisor);
    }
    if (symbol != '+' && symbol != '-' && symbol != '*') {
        outcome = ArithmeticOutcome::Unsupported;
        return Number();
    }
    // Two Ints stay Int: for example, 9223372036854775807 + 1 wraps to -9223372036854775808.
    if (leftType == PrimitiveTypeType::Int && rightType == PrimitiveTypeType::Int) {
        uint64_t a = bitsOf(lhs.asInt());
        uint64_t b = bitsOf(rhs.asInt());
        uint64_t bits = symbol == '+' ? a + b : symbol == '-' ? a - b : a * b;
        outcome = ArithmeticOutcome::Value;
        return Number::ofInt(wrapped(bits));
    }
    // With either side Real, both operands are taken as doubles.
    double a = lhs.asReal();
    double b = rhs.asReal();
    outcome = ArithmeticOutcome::Value;
    return Number::ofReal(symbol == '+' ? a + b : symbol == '-' ? a - b : a * b);
}

Any primitiveNegate(PrimitiveTypeType type, const Any& operand, ArithmeticOutcome& outcome) {
    switch (type) {
    case PrimitiveTypeType::Real:
        outcome = ArithmeticOutcome::Value;
        return Any(-operand.asReal());
    case PrimitiveTypeType::Int:
        outcome = ArithmeticOutcome::Value;
        // Subtracting from zero on the unsigned bits makes -(-9223372036854775808) wrap to itself
        // instead of overflowing.
        return Any(wrapped(0 - bitsOf(operand.asInt())));
    default:
        // Any type other than Int or Real leaves the result Undefined.
        outcome = ArithmeticOutcome::Unsupported;
        return Any();
    }
}

} // namespace Tamble::Core
