/*
 * Declares the visitor half of double dispatch: a node's accept calls the operation for its own
 * kind. A visitor derives from NodeVisitor and overrides only the kinds it needs.
 */
#pragma once

#include <tamble/NodeType.h>

namespace Tamble {

// Double dispatch over node kinds: every operation does nothing here, so a
// visitor overrides only the kinds it handles.
class NodeVisitor {
public:
    NodeVisitor() = default;

    // Each operation gets the node as a shared pointer, so a visitor may keep the node beyond the
    // visit.
    virtual void visitDocument(const DocPtr& node);
    virtual void visitModelDeclaration(const ModelDeclPtr& node);
    virtual void visitVarDeclaration(const VarDeclPtr& node);
    virtual void visitVarAssignment(const VarAssignPtr& node);
    virtual void visitMethodDeclaration(const MethodDeclPtr& node);
    virtual void visitConstant(const ConstantPtr& node);
    virtual void visitCall(const CallPtr& node);
    virtual void visitMemberAccess(const MemberAccessPtr& node);
    virtual void visitArray(const ArrayPtr& node);
    virtual void visitUnary(const UnaryPtr& node);
    virtual void visitBinaryOp(const BinaryOpPtr& node);
    virtual void visitPrimitiveType(const PrimitiveTypePtr& node);
    virtual void visitArrayType(const ArrayTypePtr& node);
    virtual void visitParameter(const ParamPtr& node);
    virtual void visitModelInitializer(const ModelInitPtr& node);
    virtual void visitIndexing(const IndexingPtr& node);
    virtual void visitOperatorOverload(const OpOverloadPtr& node);
    virtual void visitAnnotation(const AnnotationPtr& node);

    // The destructor is virtual, so a derived visitor can be deleted through a NodeVisitor
    // pointer.
    virtual ~NodeVisitor();
};

} // namespace Tamble
