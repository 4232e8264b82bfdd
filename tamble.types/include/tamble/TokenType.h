#pragma once

namespace Tamble {

// Kinds of tokens of the host's lexer. The numbers are part of the interface.
enum class TokenType : int {
    LeftParen = 0,
    RightParen = 1,
    LeftBrace = 2,
    RightBrace = 3,
    LeftBracket = 4,
    RightBracket = 5,
    Dot = 6,
    Minus = 7,
    Plus = 8,
    Colon = 9,
    Slash = 10,
    Star = 11,
    Comma = 12,
    RightArrow = 13,
    Identifier = 14,
    String = 15,
    AtString = 16,
    MultiLineString = 17,
    Number = 18,
    Is = 19,
    Becomes = 20,
    Fn = 21,
    Static = 22,
    True = 23,
    False = 24,
    Operator = 25,
    Const = 26,
    EndOfFile = 27,
    Invalid = 28,
    Uninitialized = 29,
    None = 30,
};

} // namespace Tamble
