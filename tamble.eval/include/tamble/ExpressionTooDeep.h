#pragma once

#include <tamble/Types.h>

#include <stdexcept>

namespace Tamble::Core {

// Thrown out of ExpressionEvaluator::evalDynamic and Evaluator::evalModel
// when an expression is nested too deeply for the stack of the thread that
// evaluates it. The evaluator checks the room left on that thread's stack
// before each node and refuses in time, whatever the stack's size; nothing
// is reported. The position is the first token of the node refused.
class ExpressionTooDeep : public std::runtime_error {
public:
    ExpressionTooDeep(line_t line, col_t column);
    ~ExpressionTooDeep() override;

    line_t getLine() const { return m_line; }
    col_t getColumn() const { return m_column; }

private:
    line_t m_line;
    col_t m_column;
};

} // namespace Tamble::Core
