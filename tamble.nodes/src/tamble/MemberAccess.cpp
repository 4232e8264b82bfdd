/*
 * Expression node that reaches a named member of a receiver. create stores the receiver and the
 * member token, and the resolved member node is kept in m_member. isConst tells whether the access
 * reaches into a const model.
 */
#include <tamble/MemberAccess.h>

#include <tamble/Constant.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/NodeVisitor.h>

namespace Tamble {

namespace {

bool isConstModel(const NodePtr& node) {
    const auto* model = node_cast<ModelDeclaration>(node);
    return model && model->isConst();
}

} // namespace

MemberAccess::MemberAccess() : Expression(NodeType::MemberAccess) {}

MemberAccessPtr MemberAccess::create(ExprPtr receiver, const Token& member_token) {
    MemberAccessPtr access(new MemberAccess());
    access->m_member_token = member_token;
    access->m_receiver = std::move(receiver);
    return access;
}

// A const model as the member decides on its own. Otherwise constness comes from the receiver,
// recursing through nested accesses down to a Constant bound to a const model. For A.b.c with A a
// const model, the receiver of c is A.b, which recurses to the Constant A and gives true.
bool MemberAccess::isConst() const {
    if (!m_member)
        return false;
    if (isConstModel(m_member))
        return true;
    if (!m_receiver)
        return false;
    if (const auto* access = node_cast<MemberAccess>(m_receiver))
        return access->isConst();
    if (const auto* name = node_cast<Constant>(m_receiver))
        return isConstModel(name->getBoundNode());
    return false;
}

MemberAccessPtr MemberAccess::asMemberAccess() { return shared_from_this(); }

void MemberAccess::accept(NodeVisitor& visitor) {
    MemberAccessPtr self = shared_from_this();
    visitor.visitMemberAccess(self);
}

MemberAccess::~MemberAccess() { releaseHeldNodes(); }

void MemberAccess::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    hold(held, std::move(m_member));
    hold(held, std::move(m_receiver));
}

} // namespace Tamble
