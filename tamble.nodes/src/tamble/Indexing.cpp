/*
 * Expression node that indexes a receiver by an index expression. It is made through create, so
 * accept can call shared_from_this and pass the visitor a shared pointer to the node.
 */
#include <tamble/Indexing.h>

#include <tamble/NodeVisitor.h>

namespace Tamble {

Indexing::Indexing(ExprPtr receiver, ExprPtr index)
    : Expression(NodeType::Indexing), m_receiver(std::move(receiver)), m_index(std::move(index)) {}

IndexingPtr Indexing::create(ExprPtr receiver, ExprPtr index) {
    return IndexingPtr(new Indexing(std::move(receiver), std::move(index)));
}

IndexingPtr Indexing::asIndexing() { return shared_from_this(); }

void Indexing::accept(NodeVisitor& visitor) {
    IndexingPtr self = shared_from_this();
    visitor.visitIndexing(self);
}

Indexing::~Indexing() { releaseHeldNodes(); }

// The base goes first, so the expression's type is released along with the receiver and the index.
void Indexing::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    hold(held, std::move(m_receiver));
    hold(held, std::move(m_index));
}

} // namespace Tamble
