/*
 * Exception for an expression nested too deeply, carrying the source line and column and naming
 * both in its message.
 */
#include <tamble/ExpressionTooDeep.h>

#include <string>

namespace Tamble::Core {

ExpressionTooDeep::ExpressionTooDeep(line_t line, col_t column)
    : std::runtime_error("Expression nested too deeply at line " + std::to_string(line) + ", column " +
                         std::to_string(column)),
      m_line(line), m_column(column) {}

ExpressionTooDeep::~ExpressionTooDeep() = default;

} // namespace Tamble::Core
