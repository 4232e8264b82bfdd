/*
 * A visitor whose every visit does nothing, so a subclass overrides only the kinds it handles.
 * Each node's accept calls the one visit that matches its kind and passes a shared pointer to
 * itself.
 */
#include <tamble/NodeVisitor.h>

namespace Tamble {

void NodeVisitor::visitDocument(const DocPtr&) {}
void NodeVisitor::visitModelDeclaration(const ModelDeclPtr&) {}
void NodeVisitor::visitVarDeclaration(const VarDeclPtr&) {}
void NodeVisitor::visitVarAssignment(const VarAssignPtr&) {}
void NodeVisitor::visitMethodDeclaration(const MethodDeclPtr&) {}
void NodeVisitor::visitConstant(const ConstantPtr&) {}
void NodeVisitor::visitCall(const CallPtr&) {}
void NodeVisitor::visitMemberAccess(const MemberAccessPtr&) {}
void NodeVisitor::visitArray(const ArrayPtr&) {}
void NodeVisitor::visitUnary(const UnaryPtr&) {}
void NodeVisitor::visitBinaryOp(const BinaryOpPtr&) {}
void NodeVisitor::visitPrimitiveType(const PrimitiveTypePtr&) {}
void NodeVisitor::visitArrayType(const ArrayTypePtr&) {}
void NodeVisitor::visitParameter(const ParamPtr&) {}
void NodeVisitor::visitModelInitializer(const ModelInitPtr&) {}
void NodeVisitor::visitIndexing(const IndexingPtr&) {}
void NodeVisitor::visitOperatorOverload(const OpOverloadPtr&) {}
void NodeVisitor::visitAnnotation(const AnnotationPtr&) {}

NodeVisitor::~NodeVisitor() = default;

} // namespace Tamble
