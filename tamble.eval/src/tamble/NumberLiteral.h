#pragma once

#include <cstdint>
#include <string>

namespace Tamble::Core {

enum class LiteralOutcome {
    Value,
    NoNumber,   // the lexeme does not begin with a number
    OutOfRange, // the number does not fit the target type
};

// Both read the longest leading number of a literal's lexeme as the host's
// lexer took it: leading white space and one sign are allowed, whatever
// follows the number is ignored ("12abc" reads 12). Independent of the
// process locale.

// A base-10 signed 64-bit integer.
LiteralOutcome parseIntLiteral(const std::string& lexeme, int64_t& value);

// A decimal floating-point number, subnormal values included. A value that
// rounds to an infinity, or to zero although its digits are not all zero, is
// out of range; "inf" and "nan" are not numbers.
LiteralOutcome parseRealLiteral(const std::string& lexeme, double& value);

} // namespace Tamble::Core
