#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A literal or a name; a name carries the declaration the host bound to it.
class Constant : public Expression, public std::enable_shared_from_this<Constant> {
public:
    // The token is also the first and the last token.
    static ConstantPtr create(const Token& token);

    Token getToken() const { return m_token; }
    NodePtr getBoundNode() const { return m_bound_node; }
    void setBoundNode(NodePtr node) { m_bound_node = std::move(node); }
    // Text of a string literal without its delimiters; empty for other kinds.
    std::string asString() const;

    ConstantPtr asConstant() override;
    void accept(NodeVisitor& visitor) override;

    ~Constant() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Constant();

    Token m_token;
    NodePtr m_bound_node;
};

} // namespace Tamble
