#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>

#include <string>

namespace Tamble {

// Base of the nodes that can stand where a type is expected: model
// declarations, primitive types and (as the type of a method's name) method
// declarations.
class Type : public Node {
public:
    // Spelling inside operator keys ("Math.Vec3", "Real").
    virtual std::string toString() = 0;
    virtual std::string toKey() = 0;
    virtual bool isAssignableTo(const TypePtr& other) = 0;

protected:
    explicit Type(NodeType node_type);
};

} // namespace Tamble
