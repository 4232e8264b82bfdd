#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tamble {

// A method call. The receiver names the method (a bare name or a member
// access); for a member method it also yields the object called on.
class Call : public Expression, public std::enable_shared_from_this<Call> {
public:
    // Leaves the first and last tokens at their defaults.
    static CallPtr create(ExprPtr receiver, const std::vector<ExprPtr>& arguments);

    ExprPtr getReceiver() const { return m_receiver; }
    void setReceiver(ExprPtr receiver) { m_receiver = std::move(receiver); }
    MethodDeclPtr getMethod() const { return m_method; }
    void setMethod(MethodDeclPtr method) { m_method = std::move(method); }
    const std::vector<ExprPtr>& getArguments() const { return m_arguments; }
    void appendToArguments(ExprPtr argument);

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const ExprPtr& receiver() const { return m_receiver; }
    const MethodDeclPtr& method() const { return m_method; }

    CallPtr asCall() override;
    void accept(NodeVisitor& visitor) override;

    ~Call() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Call();

    ExprPtr m_receiver;
    MethodDeclPtr m_method;
    std::vector<ExprPtr> m_arguments;
};

} // namespace Tamble
