#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// lhs op rhs; the bound overload serves operands that are not both primitive.
class BinaryOp : public Expression, public std::enable_shared_from_this<BinaryOp> {
public:
    // Leaves the first and last tokens at their defaults.
    static BinaryOpPtr create(ExprPtr lhs, ExprPtr rhs, const Token& operator_token);

    Token getOperatorToken() const { return m_operator_token; }
    std::string getOpStr() const { return m_operator_token.lexeme; }
    ExprPtr getLhs() const { return m_lhs; }
    ExprPtr getRhs() const { return m_rhs; }
    OpOverloadPtr getOverloadedOperator() const { return m_operator; }
    void setOverloadedOperator(OpOverloadPtr overload) { m_operator = std::move(overload); }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const Token& operatorToken() const { return m_operator_token; }
    const std::string& opStr() const { return m_operator_token.lexeme; }
    const ExprPtr& lhs() const { return m_lhs; }
    const ExprPtr& rhs() const { return m_rhs; }
    const OpOverloadPtr& overloadedOperator() const { return m_operator; }

    BinaryOpPtr asBinaryOp() override;
    void accept(NodeVisitor& visitor) override;

    ~BinaryOp() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    BinaryOp();

    Token m_operator_token;
    ExprPtr m_lhs;
    ExprPtr m_rhs;
    OpOverloadPtr m_operator;
};

} // namespace Tamble
