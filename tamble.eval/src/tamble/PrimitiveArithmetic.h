#pragma once

#include <tamble/Any.h>
#include <tamble/PrimitiveType.h>

#include <string>

namespace Tamble::Core {

enum class ArithmeticOutcome {
    Value,
    DivisionByZero,
    Unsupported, // an operator or operand type that numbers do not have
};

// lhs op rhs for operands whose static types are primitive, decided by the
// operator and those types, not by the kinds of the values: "/" always
// divides as Reals, "+", "-" and "*" stay Int for two Ints (wrapping around
// in two's complement) and are Real otherwise. A Bool or String value makes
// asReal() throw. Undefined unless `outcome` is Value.
Any primitiveBinary(const std::string& op, PrimitiveTypeType leftType, PrimitiveTypeType rightType, const Any& lhs,
                    const Any& rhs, ArithmeticOutcome& outcome);

// The one unary operation on numbers: negation of a Real, or of an Int with
// wrap-around (the negation of the smallest Int is itself). Undefined unless
// `outcome` is Value.
Any primitiveNegate(PrimitiveTypeType type, const Any& operand, ArithmeticOutcome& outcome);

} // namespace Tamble::Core
