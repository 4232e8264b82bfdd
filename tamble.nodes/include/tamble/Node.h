#pragma once

#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

class NodeVisitor;

// Abstract base of every syntax-tree node: its kind, a validity flag that the
// host's analysis clears, kind tests, and one down-cast per kind that yields
// an empty pointer unless the node is of that kind.
class Node {
public:
    virtual DocPtr asDocument();
    virtual ModelDeclPtr asModelDeclaration();
    virtual VarDeclPtr asVarDeclaration();
    virtual VarAssignPtr asVarAssignment();
    virtual MethodDeclPtr asMethodDeclaration();
    virtual ParamPtr asParameter();
    virtual ConstantPtr asConstant();
    virtual BinaryOpPtr asBinaryOp();
    virtual ModelInitPtr asModelInitializer();
    virtual UnaryPtr asUnary();
    virtual ArrayPtr asArray();
    virtual ArrayTypePtr asArrayType();
    virtual MemberAccessPtr asMemberAccess();
    virtual CallPtr asCall();
    virtual PrimitiveTypePtr asPrimitiveType();
    virtual TypePtr asType();
    virtual IndexingPtr asIndexing();
    virtual OpOverloadPtr asOperatorOverload();
    virtual AnnotationPtr asAnnotation();

    // Calls the visitor operation of this node's kind.
    virtual void accept(NodeVisitor& visitor) = 0;

    virtual ~Node();

    NodeType getNodeType() const { return m_node_type; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

    bool isDocument() const { return m_node_type == NodeType::Document; }
    bool isModelDeclaration() const { return m_node_type == NodeType::ModelDeclaration; }
    bool isVarDeclaration() const { return m_node_type == NodeType::VarDeclaration; }
    bool isVarAssignment() const { return m_node_type == NodeType::VarAssignment; }
    bool isMethodDeclaration() const { return m_node_type == NodeType::MethodDeclaration; }
    bool isParameter() const { return m_node_type == NodeType::Parameter; }
    bool isConstant() const { return m_node_type == NodeType::Constant; }
    bool isBinaryOp() const { return m_node_type == NodeType::BinaryOp; }
    bool isModelInitializer() const { return m_node_type == NodeType::ModelInitializer; }
    bool isArray() const { return m_node_type == NodeType::Array; }
    bool isArrayType() const { return m_node_type == NodeType::ArrayType; }
    bool isUnary() const { return m_node_type == NodeType::Unary; }
    bool isMemberAccess() const { return m_node_type == NodeType::MemberAccess; }
    bool isCall() const { return m_node_type == NodeType::Call; }
    bool isPrimitiveType() const { return m_node_type == NodeType::PrimitiveType; }
    bool isIndexing() const { return m_node_type == NodeType::Indexing; }
    bool isOperatorOverload() const { return m_node_type == NodeType::OperatorOverload; }
    bool isAnnotation() const { return m_node_type == NodeType::Annotation; }
    // Kinds that can stand where a type is expected; a method is not one.
    bool isType() const;

    // The tokens' lexemes joined by ".".
    static std::string segmentsAsString(const std::vector<Token>& segments);

protected:
    explicit Node(NodeType node_type);

    // Moves every node this one holds into `held`. Each kind that holds nodes
    // adds its own, after those of the kind it derives from.
    virtual void moveHeldNodesTo(std::vector<NodePtr>& held);
    // Called by the destructor of each kind that holds nodes: releases them
    // one at a time, a node that goes handing its own to the same list first,
    // so that no destructor runs inside another however deep the tree.
    void releaseHeldNodes();

    template <typename T>
    static void hold(std::vector<NodePtr>& held, std::shared_ptr<T>&& node) {
        if (node)
            held.push_back(std::move(node));
    }
    template <typename T>
    static void holdAll(std::vector<NodePtr>& held, std::vector<std::shared_ptr<T>>& nodes) {
        for (std::shared_ptr<T>& node : nodes)
            hold(held, std::move(node));
        nodes.clear();
    }

private:
    NodeType m_node_type;
    bool m_valid;
};

} // namespace Tamble
