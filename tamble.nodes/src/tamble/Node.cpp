/*
 * Base of every node: it stores the node type and a valid flag that starts true. Each as*
 * conversion returns null here and is overridden by the matching kind to return itself, so a
 * caller can test and convert in one step.
 */
#include <tamble/Node.h>

namespace Tamble {

Node::Node(NodeType node_type) : m_node_type(node_type), m_valid(true) {}

Node::~Node() = default;

// A node that owns no child nodes hands over nothing when it is released.
void Node::moveHeldNodesTo(std::vector<NodePtr>&) {}

DocPtr Node::asDocument() { return nullptr; }
ModelDeclPtr Node::asModelDeclaration() { return nullptr; }
VarDeclPtr Node::asVarDeclaration() { return nullptr; }
VarAssignPtr Node::asVarAssignment() { return nullptr; }
MethodDeclPtr Node::asMethodDeclaration() { return nullptr; }
ParamPtr Node::asParameter() { return nullptr; }
ConstantPtr Node::asConstant() { return nullptr; }
BinaryOpPtr Node::asBinaryOp() { return nullptr; }
ModelInitPtr Node::asModelInitializer() { return nullptr; }
UnaryPtr Node::asUnary() { return nullptr; }
ArrayPtr Node::asArray() { return nullptr; }
ArrayTypePtr Node::asArrayType() { return nullptr; }
MemberAccessPtr Node::asMemberAccess() { return nullptr; }
CallPtr Node::asCall() { return nullptr; }
PrimitiveTypePtr Node::asPrimitiveType() { return nullptr; }
TypePtr Node::asType() { return nullptr; }
IndexingPtr Node::asIndexing() { return nullptr; }
OpOverloadPtr Node::asOperatorOverload() { return nullptr; }
AnnotationPtr Node::asAnnotation() { return nullptr; }

// Counts only primitive, model and array types as types; MethodDeclaration, though built on Type,
// is not one here.
bool Node::isType() const {
    if (isPrimitiveType())
        return true;
    if (isModelDeclaration())
        return true;
    return isArrayType();
}

// Joins lexemes with dots, so the segments geo and Shape give "geo.Shape" and no segments give an
// empty string.
std::string Node::segmentsAsString(const std::vector<Token>& segments) {
    std::string joined;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            joined += '.';
        joined += segments[i].lexeme;
    }
    return joined;
}

} // namespace Tamble
