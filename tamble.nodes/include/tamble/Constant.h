#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

enum class PrimitiveTypeType : int;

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

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const Token& token() const { return m_token; }
    const NodePtr& boundNode() const { return m_bound_node; }

    // The number read from a Number token as a value of the primitive type,
    // kept by whoever read it so that it is read once (the token never
    // changes; the type may, and a number kept for another type is not
    // found). Threads evaluating the same tree may share it.
    bool findNumber(PrimitiveTypeType type, uint64_t& bits) const {
        if (m_number_type.load(std::memory_order_acquire) != static_cast<int>(type) + 1)
            return false;
        bits = m_number_bits.load(std::memory_order_relaxed);
        return true;
    }
    void keepNumber(PrimitiveTypeType type, uint64_t bits) const {
        m_number_type.store(0, std::memory_order_relaxed);
        m_number_bits.store(bits, std::memory_order_relaxed);
        m_number_type.store(static_cast<int>(type) + 1, std::memory_order_release);
    }

    ConstantPtr asConstant() override;
    void accept(NodeVisitor& visitor) override;

    ~Constant() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Constant();

    Token m_token;
    NodePtr m_bound_node;
    // 0, or the kept number's type plus one.
    mutable std::atomic<int> m_number_type{0};
    mutable std::atomic<uint64_t> m_number_bits{0};
};

} // namespace Tamble
