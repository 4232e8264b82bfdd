#pragma once

#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Node.h>
#include <tamble/Parameter.h>
#include <tamble/VarDeclaration.h>

#include <string>

namespace Tamble {

// The name a declaration is known by, read by the node's kind: a field's, a
// model's, a method's or a parameter's name token. Empty for any other kind.
// Which kinds a lookup accepts (fields and models in a path or a document,
// fields and methods among a model's members) stays with the lookup. Inline:
// the evaluator reads it for every segment of every path, without a copy.
// Refers to the node's name token (or a constant empty text), valid while the
// node lives and keeps that name.
inline const std::string& declaredName(const Node& node) {
    static const std::string none;
    switch (node.getNodeType()) {
    case NodeType::VarDeclaration:
        return static_cast<const VarDeclaration&>(node).name();
    case NodeType::ModelDeclaration:
        return static_cast<const ModelDeclaration&>(node).name();
    case NodeType::MethodDeclaration:
        return static_cast<const MethodDeclaration&>(node).name();
    case NodeType::Parameter:
        return static_cast<const Parameter&>(node).name();
    default:
        return none;
    }
}

} // namespace Tamble
