#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// op operand; the bound overload serves an operand that is not primitive.
class Unary : public Expression, public std::enable_shared_from_this<Unary> {
public:
    // Starts at the operator and ends where the operand ends now.
    static UnaryPtr create(const Token& operator_token, ExprPtr operand);

    Token getOperatorToken() const { return m_operator_token; }
    std::string getOpStr() const { return m_operator_token.lexeme; }
    ExprPtr getOperand() const { return m_operand; }
    // Keeps the recorded tokens.
    void setOperand(ExprPtr operand) { m_operand = std::move(operand); }
    OpOverloadPtr getOverloadedOperator() const { return m_op_overload; }
    void setOverloadedOperator(OpOverloadPtr overload) { m_op_overload = std::move(overload); }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const Token& operatorToken() const { return m_operator_token; }
    const ExprPtr& operand() const { return m_operand; }
    const OpOverloadPtr& overloadedOperator() const { return m_op_overload; }

    UnaryPtr asUnary() override;
    void accept(NodeVisitor& visitor) override;

    ~Unary() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Unary();

    Token m_operator_token;
    ExprPtr m_operand;
    OpOverloadPtr m_op_overload;
};

} // namespace Tamble
