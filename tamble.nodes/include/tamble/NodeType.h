/*
 * Lists every kind of syntax-tree node with a fixed integer, and forward-declares the node classes
 * and their shared-pointer aliases so that headers can name nodes without including them. Every
 * node class reports one of these kinds through Node::getNodeType, and the kind tests and
 * node_cast compare against them.
 */
#pragma once

#include <memory>

namespace Tamble {

// Kinds of syntax-tree nodes. The numbers are part of the interface.
enum class NodeType : int {
    // Each enumerator is spelled like its class, because node_cast's kind table writes
    // NodeType::<class name>; renaming either side breaks that table.
    Document = 0,
    ModelDeclaration = 1,
    VarDeclaration = 2,
    VarAssignment = 3,
    BinaryOp = 4,
    ModelInitializer = 5,
    MethodDeclaration = 6,
    Parameter = 7,
    Array = 8,
    ArrayType = 9,
    Constant = 10,
    Call = 11,
    MemberAccess = 12,
    PrimitiveType = 13,
    Unary = 14,
    Indexing = 15,
    OperatorOverload = 16,
    // A new kind takes the next free number; the existing numbers stay fixed.
    Annotation = 17,
};

class Node;
class Document;
class ModelDeclaration;
class VarDeclaration;
class VarAssignment;
class MethodDeclaration;
class Parameter;
class ModelInitializer;
class ArrayType;
class PrimitiveType;
class OperatorOverload;
class Annotation;
// Type and Expression have no kind of their own: they are bases, and a node always reports the
// kind of its concrete class.
class Type;
class Expression;
class Constant;
class Call;
class MemberAccess;
class Array;
class Unary;
class BinaryOp;
class Indexing;
// SortedAssignment is not a node, but it is handled through a shared pointer like the nodes.
class SortedAssignment;

using NodePtr = std::shared_ptr<Node>;
using DocPtr = std::shared_ptr<Document>;
using ModelDeclPtr = std::shared_ptr<ModelDeclaration>;
using VarDeclPtr = std::shared_ptr<VarDeclaration>;
using VarAssignPtr = std::shared_ptr<VarAssignment>;
using MethodDeclPtr = std::shared_ptr<MethodDeclaration>;
using ParamPtr = std::shared_ptr<Parameter>;
using ModelInitPtr = std::shared_ptr<ModelInitializer>;
using ArrayTypePtr = std::shared_ptr<ArrayType>;
using PrimitiveTypePtr = std::shared_ptr<PrimitiveType>;
using OpOverloadPtr = std::shared_ptr<OperatorOverload>;
using AnnotationPtr = std::shared_ptr<Annotation>;
using TypePtr = std::shared_ptr<Type>;
using ExprPtr = std::shared_ptr<Expression>;
using ConstantPtr = std::shared_ptr<Constant>;
using CallPtr = std::shared_ptr<Call>;
using MemberAccessPtr = std::shared_ptr<MemberAccess>;
using ArrayPtr = std::shared_ptr<Array>;
using UnaryPtr = std::shared_ptr<Unary>;
using BinaryOpPtr = std::shared_ptr<BinaryOp>;
using IndexingPtr = std::shared_ptr<Indexing>;
using SortedAssignmentPtr = std::shared_ptr<SortedAssignment>;

} // namespace Tamble
