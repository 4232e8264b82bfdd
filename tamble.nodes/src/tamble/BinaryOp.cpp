/*
 * Implements the binary-operator node. It keeps both operands and the operator token, and releases
 * the operands along with the overload that the host binds, through Node's held-node list.
 */
#include <tamble/BinaryOp.h>

#include <tamble/NodeVisitor.h>
#include <tamble/OperatorOverload.h>

namespace Tamble {

BinaryOp::BinaryOp() : Expression(NodeType::BinaryOp) {}

BinaryOpPtr BinaryOp::create(ExprPtr lhs, ExprPtr rhs, const Token& operator_token) {
    BinaryOpPtr operation(new BinaryOp());
    operation->m_operator_token = operator_token;
    operation->m_lhs = std::move(lhs);
    operation->m_rhs = std::move(rhs);
    return operation;
}

BinaryOpPtr BinaryOp::asBinaryOp() { return shared_from_this(); }

void BinaryOp::accept(NodeVisitor& visitor) {
    BinaryOpPtr self = shared_from_this();
    visitor.visitBinaryOp(self);
}

BinaryOp::~BinaryOp() { releaseHeldNodes(); }

// m_operator, the bound overload, is handed over too, so its reference is dropped in the same
// iterative release.
void BinaryOp::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    hold(held, std::move(m_lhs));
    hold(held, std::move(m_rhs));
    hold(held, std::move(m_operator));
}

} // namespace Tamble
