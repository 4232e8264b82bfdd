#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>

#include <memory>
#include <vector>

namespace Tamble {

// receiver[index].
class Indexing : public Expression, public std::enable_shared_from_this<Indexing> {
public:
    // Leaves the first and last tokens at their defaults.
    static IndexingPtr create(ExprPtr receiver, ExprPtr index);

    ExprPtr getReceiver() { return m_receiver; }
    ExprPtr getIndex() { return m_index; }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const ExprPtr& receiver() const { return m_receiver; }
    const ExprPtr& index() const { return m_index; }

    IndexingPtr asIndexing() override;
    void accept(NodeVisitor& visitor) override;

    ~Indexing() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Indexing(ExprPtr receiver, ExprPtr index);

    ExprPtr m_receiver;
    ExprPtr m_index;
};

} // namespace Tamble
