#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>

#include <memory>

namespace Tamble {

// The kind of node a class stands for, for each class of exactly one kind.
template <class T>
struct NodeKindOf;

#define TAMBLE_NODE_KIND(Class)                                                                                        \
    template <>                                                                                                        \
    struct NodeKindOf<Class> {                                                                                         \
        static constexpr NodeType value = NodeType::Class;                                                             \
    }
TAMBLE_NODE_KIND(Document);
TAMBLE_NODE_KIND(ModelDeclaration);
TAMBLE_NODE_KIND(VarDeclaration);
TAMBLE_NODE_KIND(VarAssignment);
TAMBLE_NODE_KIND(MethodDeclaration);
TAMBLE_NODE_KIND(Parameter);
TAMBLE_NODE_KIND(Constant);
TAMBLE_NODE_KIND(BinaryOp);
TAMBLE_NODE_KIND(Unary);
TAMBLE_NODE_KIND(Array);
TAMBLE_NODE_KIND(MemberAccess);
TAMBLE_NODE_KIND(Call);
TAMBLE_NODE_KIND(PrimitiveType);
TAMBLE_NODE_KIND(Indexing);
TAMBLE_NODE_KIND(OperatorOverload);
TAMBLE_NODE_KIND(Annotation);
#undef TAMBLE_NODE_KIND

// The node as a T when it is of T's kind, else null: one test of the kind in
// place of an isX()/asX() pair, and no shared pointer taken, so the caller
// keeps the node alive. T must be complete where this is used.
//
//   if (const VarDeclaration* field = node_cast<VarDeclaration>(member))
//       use(field->getName());
template <class T>
T* node_cast(Node* node) {
    return node && node->getNodeType() == NodeKindOf<T>::value ? static_cast<T*>(node) : nullptr;
}

template <class T>
const T* node_cast(const Node* node) {
    return node && node->getNodeType() == NodeKindOf<T>::value ? static_cast<const T*>(node) : nullptr;
}

template <class T, class U>
T* node_cast(const std::shared_ptr<U>& node) {
    return node_cast<T>(static_cast<Node*>(node.get()));
}

} // namespace Tamble
