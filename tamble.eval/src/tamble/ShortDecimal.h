#pragma once

namespace Tamble::Core {

// Reads a decimal of at most 15 digits without an exponent ("0.25", "4.0",
// ".5", "7."), unsigned, from the start of [first, last); whatever follows it
// other than an exponent is ignored. Gives the correctly rounded double, the
// one std::from_chars gives, in a fraction of its time. False, leaving
// `value` alone, for any other shape: no digit, more digits, an exponent.
bool shortDecimal(const char* first, const char* last, double& value);

} // namespace Tamble::Core
