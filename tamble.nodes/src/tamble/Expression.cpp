#include <tamble/Expression.h>

namespace Tamble {

Expression::Expression(NodeType node_type) : Node(node_type) {}

} // namespace Tamble
