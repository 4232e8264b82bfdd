/*
 * Constructs the shared base of type nodes by handing the node kind on to Node.
 */
#include <tamble/Type.h>

namespace Tamble {

Type::Type(NodeType node_type) : Node(node_type) {}

} // namespace Tamble
