/*
 * Implements the call node: a receiver expression and its argument list. It also holds a method
 * that the host binds, and all of these are released through Node's held-node list.
 */
#include <tamble/Call.h>

#include <tamble/MethodDeclaration.h>
#include <tamble/NodeVisitor.h>

namespace Tamble {

Call::Call() : Expression(NodeType::Call) {}

CallPtr Call::create(ExprPtr receiver, const std::vector<ExprPtr>& arguments) {
    CallPtr call(new Call());
    call->m_receiver = std::move(receiver);
    // The arguments are copied, so the caller's vector stays intact; appendToArguments can add
    // more later.
    call->m_arguments = arguments;
    return call;
}

void Call::appendToArguments(ExprPtr argument) { m_arguments.push_back(std::move(argument)); }

CallPtr Call::asCall() { return shared_from_this(); }

void Call::accept(NodeVisitor& visitor) {
    CallPtr self = shared_from_this();
    visitor.visitCall(self);
}

Call::~Call() { releaseHeldNodes(); }

void Call::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    hold(held, std::move(m_receiver));
    // The bound method is released with the receiver and the arguments.
    hold(held, std::move(m_method));
    holdAll(held, m_arguments);
}

} // namespace Tamble
