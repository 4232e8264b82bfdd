#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <utility>
#include <vector>

namespace Tamble {

// Base of every expression: the first and last tokens of its source text
// (where diagnostics point) and the type the host's analysis gave it.
class Expression : public Node {
public:
    Token getFirstToken() { return m_first_token; }
    void setFirstToken(const Token& token) { m_first_token = token; }
    Token getLastToken() const { return m_last_token; }
    void setLastToken(const Token& token) { m_last_token = token; }
    TypePtr getType() const { return m_type; }
    void setType(TypePtr type) { m_type = std::move(type); }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const Token& firstToken() const { return m_first_token; }
    const Token& lastToken() const { return m_last_token; }
    const TypePtr& type() const { return m_type; }

protected:
    explicit Expression(NodeType node_type);

    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Token m_first_token;
    Token m_last_token;
    TypePtr m_type;
};

} // namespace Tamble
