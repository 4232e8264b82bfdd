/*
 * Base of expression nodes: it owns the expression's type, which moveHeldNodesTo hands over for
 * release.
 */
#include <tamble/Expression.h>

#include <tamble/Type.h>

namespace Tamble {

Expression::Expression(NodeType node_type) : Node(node_type) {}

void Expression::moveHeldNodesTo(std::vector<NodePtr>& held) { hold(held, std::move(m_type)); }

} // namespace Tamble
