#include "NumberLiteral.h"
#include "ShortDecimal.h"

#include <charconv>
#include <system_error>

namespace Tamble::Core {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the number proper starts: after white space and a '+'. A '-' is left
// for from_chars, which reads it itself; a second sign means no number.
const char* numberStart(const char* first, const char* last) {
    while (first != last && isSpace(*first))
        ++first;
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return last;
    }
    return first;
}

LiteralOutcome outcomeOf(std::errc ec) {
    if (ec == std::errc())
        return LiteralOutcome::Value;
    return ec == std::errc::result_out_of_range ? LiteralOutcome::OutOfRange : LiteralOutcome::NoNumber;
}

} // namespace

LiteralOutcome parseIntLiteral(const std::string& lexeme, int64_t& value) {
    const char* last = lexeme.data() + lexeme.size();
    const char* first = numberStart(lexeme.data(), last);
    return outcomeOf(std::from_chars(first, last, value, 10).ec);
}

LiteralOutcome parseRealLiteral(const std::string& lexeme, double& value) {
    const char* last = lexeme.data() + lexeme.size();
    const char* first = numberStart(lexeme.data(), last);
    // from_chars would also take "inf" and "nan"; a number starts with a
    // digit or with a point before one.
    const char* digits = (first != last && *first == '-') ? first + 1 : first;
    bool startsNumber = digits != last && (isDigit(*digits) || (*digits == '.' && digits + 1 != last &&
                                                                 isDigit(digits[1])));
    if (!startsNumber)
        return LiteralOutcome::NoNumber;
    // Most literals are short decimals, read without from_chars.
    if (shortDecimal(digits, last, value)) {
        if (digits != first)
            value = -value;
        return LiteralOutcome::Value;
    }
    return outcomeOf(std::from_chars(first, last, value, std::chars_format::general).ec);
}

} // namespace Tamble::Core
