#include <tamble/Node.h>

namespace Tamble {

void Node::releaseHeldNodes() {
    std::vector<NodePtr> pending;
    moveHeldNodesTo(pending);
    while (!pending.empty()) {
        NodePtr node = std::move(pending.back());
        pending.pop_back();
        // As its last owner, empty the node before it goes: its destructor
        // then has nothing left to free.
        if (node.use_count() == 1)
            node->moveHeldNodesTo(pending);
    }
}

} // namespace Tamble
