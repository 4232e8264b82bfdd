/*
 * Returns the declared name of a node that is a variable, model, method or parameter declaration,
 * trying each kind in turn. Any other node, and so any node of a kind not listed here, yields an
 * empty string.
 */
#include <tamble/DeclaredName.h>

#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/Parameter.h>
#include <tamble/VarDeclaration.h>

namespace Tamble {

std::string declaredName(const Node& node) {
    if (const auto* field = node_cast<VarDeclaration>(&node))
        return field->getName();
    if (const auto* model = node_cast<ModelDeclaration>(&node))
        return model->getName();
    if (const auto* method = node_cast<MethodDeclaration>(&node))
        return method->getName();
    if (const auto* parameter = node_cast<Parameter>(&node))
        return parameter->getName();
    return std::string();
}

} // namespace Tamble
