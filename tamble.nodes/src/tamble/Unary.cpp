/*
 * Builds, visits and tears down a unary-operator expression node. create records the operator
 * token and sets the node's source span from that token to the operand's last token. accept passes
 * the visitor a shared pointer to this node. moveHeldNodesTo gives up the operand and the operator
 * overload after the base's held nodes.
 */
#include <tamble/Unary.h>

#include <tamble/NodeVisitor.h>
#include <tamble/OperatorOverload.h>

namespace Tamble {

Unary::Unary() : Expression(NodeType::Unary) {}

UnaryPtr Unary::create(const Token& operator_token, ExprPtr operand) {
    UnaryPtr unary(new Unary());
    unary->m_operator_token = operator_token;
    unary->setFirstToken(operator_token);
    // Without an operand the last token stays at its default.
    if (operand)
        unary->setLastToken(operand->getLastToken());
    unary->m_operand = std::move(operand);
    return unary;
}

UnaryPtr Unary::asUnary() { return shared_from_this(); }

void Unary::accept(NodeVisitor& visitor) {
    // shared_from_this needs the node to be owned by a shared pointer already, as create arranges.
    UnaryPtr self = shared_from_this();
    visitor.visitUnary(self);
}

Unary::~Unary() { releaseHeldNodes(); }

void Unary::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    hold(held, std::move(m_operand));
    hold(held, std::move(m_op_overload));
}

} // namespace Tamble
