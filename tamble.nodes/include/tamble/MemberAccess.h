#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tamble {

// receiver.member; the member is the declaration the host bound.
class MemberAccess : public Expression, public std::enable_shared_from_this<MemberAccess> {
public:
    // Leaves the first and last tokens at their defaults.
    static MemberAccessPtr create(ExprPtr receiver, const Token& member_token);

    Token getMemberToken() const { return m_member_token; }
    NodePtr getMember() const { return m_member; }
    void setMember(NodePtr member) { m_member = std::move(member); }
    ExprPtr getReceiver() const { return m_receiver; }
    void setReceiver(ExprPtr receiver) { m_receiver = std::move(receiver); }
    // Whether the access reaches into a constant model.
    bool isConst() const;

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const Token& memberToken() const { return m_member_token; }
    const NodePtr& member() const { return m_member; }
    const ExprPtr& receiver() const { return m_receiver; }

    MemberAccessPtr asMemberAccess() override;
    void accept(NodeVisitor& visitor) override;

    ~MemberAccess() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    MemberAccess();

    Token m_member_token;
    NodePtr m_member;
    ExprPtr m_receiver;
};

} // namespace Tamble
