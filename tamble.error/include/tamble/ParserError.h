/*
 * Defines the error codes as constants grouped by stage: syntax codes start at 10001, semantic at
 * 20001 and run-time at 30001. The leading digit therefore tells the stage, and each group counts
 * up by one. These are the values Error::getErrorCode returns, and Error.cpp gives four of them to
 * its kinds. Because they are inline constexpr, every includer shares one definition without a
 * separate source file.
 */
#pragma once

#include <tamble/Types.h>

// Numbers of the diagnostics of every stage that handles a model document.
// The host's parser and analysis raise most of them; the expression
// evaluator raises InvalidExpression and the run-time codes it meets.
namespace Tamble {

namespace SyntaxError {
// Codes are compared by value only, so a new code must take an unused number. Renumbering changes
// what existing reports mean to a host.
inline constexpr error_code_t ExpectedDeclarationName = 10001;
inline constexpr error_code_t ExpectedMembers = 10002;
inline constexpr error_code_t ExpectedIndentedBlock = 10003;
inline constexpr error_code_t UnexpectedCharacter = 10004;
inline constexpr error_code_t ExpectedIdentifier = 10005;
inline constexpr error_code_t UnexpectedIndentation = 10006;
inline constexpr error_code_t UnexpectedToken = 10007;
inline constexpr error_code_t UnexpectedEndOfLine = 10008;
inline constexpr error_code_t ExpectedReturnType = 10009;
inline constexpr error_code_t ExpectedSymbol = 10010;
inline constexpr error_code_t ExpectedValue = 10011;
inline constexpr error_code_t ExpectedIs = 10012;
inline constexpr error_code_t ExpectedType = 10013;
inline constexpr error_code_t UnexpectedEndOfFile = 10014;
inline constexpr error_code_t ExpectedColon = 10015;
inline constexpr error_code_t InvalidExpression = 10016;
inline constexpr error_code_t UnterminatedString = 10017;
inline constexpr error_code_t ExpectedOperator = 10018;
inline constexpr error_code_t TooComplexAnnotationExpression = 10019;
inline constexpr error_code_t InvalidConstQualifier = 10020;
} // namespace SyntaxError

namespace SemanticError {
inline constexpr error_code_t TypeNotFound = 20001;
inline constexpr error_code_t VariableNotFound = 20002;
inline constexpr error_code_t MethodNotFound = 20003;
inline constexpr error_code_t MemberNotFound = 20004;
inline constexpr error_code_t TypeMismatch = 20005;
inline constexpr error_code_t SymbolAlreadyDefined = 20006;
inline constexpr error_code_t SymbolAlreadyAssigned = 20007;
// The code that CycleFoundError sets; the other kinds' codes are in RuntimeError.
inline constexpr error_code_t CycleFound = 20008;
inline constexpr error_code_t WrongNumberOfArguments = 20009;
inline constexpr error_code_t InvalidNumberOfParameters = 20010;
inline constexpr error_code_t OperatorAlreadyDefined = 20011;
inline constexpr error_code_t AssignVarInConstModel = 20012;
inline constexpr error_code_t MissingConstWhenParentConst = 20013;
} // namespace SemanticError

namespace RuntimeError {
inline constexpr error_code_t DivisionByZero = 30001;
inline constexpr error_code_t NotInstantiated = 30002;
inline constexpr error_code_t MissingAssignment = 30003;
// Shares its name with the class Tamble::CircularDependency; inside this namespace the name refers
// to the constant, which is why Error.cpp qualifies it.
inline constexpr error_code_t CircularDependency = 30004;
inline constexpr error_code_t IndexOutOfBounds = 30005;
inline constexpr error_code_t MissingImplementation = 30006;
inline constexpr error_code_t IntOutOfBounds = 30007;
inline constexpr error_code_t ModelDeclarationNotFound = 30008;
} // namespace RuntimeError

} // namespace Tamble
