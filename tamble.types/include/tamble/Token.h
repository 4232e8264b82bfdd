#pragma once

#include <tamble/TokenType.h>
#include <tamble/Types.h>

#include <string>
#include <utility>

namespace Tamble {

// One token as the host's lexer took it from the source: the unit of source
// position of the syntax tree and of every diagnostic. String literals keep
// their delimiters in the lexeme.
struct Token {
    TokenType type = TokenType::Uninitialized;
    std::string lexeme;
    line_t line = 0;
    col_t column = 0;

    Token() = default;
    Token(TokenType type, std::string&& lexeme, line_t line, col_t column)
        : type(type), lexeme(std::move(lexeme)), line(line), column(column) {}

    static Token Uninitialized() { return Token(); }
    static Token Invalid() { return Token(TokenType::Invalid, std::string(), 0, 0); }
    static Token Identifier(std::string&& lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 0, 0); }
    static Token None() { return Token(TokenType::None, std::string(), 0, 0); }

    // All four fields, position included.
    bool operator==(const Token& other) const {
        return type == other.type && lexeme == other.lexeme && line == other.line && column == other.column;
    }
    bool operator!=(const Token& other) const { return !(*this == other); }
};

} // namespace Tamble
