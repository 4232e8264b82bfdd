#pragma once

#include <tamble/Any.h>
#include <tamble/PrimitiveType.h>

#include <cstdint>
#include <string>

namespace Tamble::Core {

enum class ArithmeticOutcome {
    Value,
    DivisionByZero,
    Unsupported, // an operator or operand type that numbers do not have
};

// An operand of a primitive operation, held without an Any: an Int, a Real,
// or any other kind of value, which the operation refuses as Any would.
struct Number {
    enum class Kind : uint8_t { Int, Real, Other };
    Kind kind = Kind::Other;
    int64_t integer = 0;
    double real = 0.0;

    static Number ofInt(int64_t value) { return {Kind::Int, value, 0.0}; }
    static Number ofReal(double value) { return {Kind::Real, 0, value}; }
    static Number of(const Any& value);
    // An Int or Real value; Undefined for Other.
    Any toAny() const;
    // Any::asReal and Any::asInt of the value, throwing as they do.
    double asReal() const {
        if (kind == Kind::Real)
            return real;
        return kind == Kind::Int ? static_cast<double>(integer) : refuseReal();
    }
    int64_t asInt() const { return kind == Kind::Int ? integer : refuseInt(); }

private:
    [[noreturn]] static double refuseReal();
    [[noreturn]] static int64_t refuseInt();
};

// lhs op rhs for operands whose static types are primitive, decided by the
// operator and those types, not by the kinds of the values: "/" always
// divides as Reals, "+", "-" and "*" stay Int for two Ints (wrapping around
// in two's complement) and are Real otherwise. A Bool or String value makes
// asReal() throw. Of no use unless `outcome` is Value.
Number primitiveBinary(const std::string& op, PrimitiveTypeType leftType, PrimitiveTypeType rightType,
                       const Number& lhs, const Number& rhs, ArithmeticOutcome& outcome);

// The one unary operation on numbers: negation of a Real, or of an Int with
// wrap-around (the negation of the smallest Int is itself). Undefined unless
// `outcome` is Value.
Any primitiveNegate(PrimitiveTypeType type, const Any& operand, ArithmeticOutcome& outcome);

} // namespace Tamble::Core
