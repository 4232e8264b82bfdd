#pragma once

// Every node kind the builder returns, complete, so that what it returns
// converts to the base pointers (ExprPtr, TypePtr, NodePtr) other calls take.
#include <tamble/Annotation.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeType.h>
#include <tamble/OperatorOverload.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Token.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace TambleTest {

// Builds syntax trees the way a host's parser and analysis hand them in:
// every name bound, every expression typed, back links (owning document,
// owning model) set, each token at its own column so that a diagnostic at the
// wrong token shows. States a model in a few lines:
//
//   TreeBuilder t;
//   auto doc = t.document("Physics3D");
//   auto body = t.model(doc, "Body");
//   auto mass = t.field(body, "mass", t.realType(), t.realLit("1.5"));
//   auto car = t.model(doc, "Car", body);
//   t.assign(car, "mass", t.binary(t.ref(mass), "*", t.intLit("2")));
//   t.sortInDeclarationOrder(car);
//
// Back links and bindings form reference cycles (a method returning its own
// model, a field typed with its own model); the builder remembers every node it
// made and unbinds them when it goes (or on release()), so trees do not
// outlive a test.
//
// The tests, the benchmarks and the example host link it as the static
// library tamble_treebuilder (never installed); PhysicsModels adds the Math
// and Physics3D declarations that physical models name.
class TreeBuilder {
public:
    TreeBuilder() = default;
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;
    ~TreeBuilder();

    // Unbinds every node built so far: owning documents and models, base
    // models, types, bound names, members, methods and overloads, field values
    // and the models' sorted assignments. What stays is the containment
    // (document and model members, operands, elements).
    void release();

    // ---- tokens and types ----

    // A token on line 1 at the next free column.
    Tamble::Token token(Tamble::TokenType type, const std::string& lexeme);
    // "Math.Vec3" as the identifier tokens Math and Vec3; "" gives none.
    std::vector<Tamble::Token> segments(const std::string& dotted);
    Tamble::PrimitiveTypePtr realType();
    Tamble::PrimitiveTypePtr intType();
    Tamble::PrimitiveTypePtr boolType();
    Tamble::PrimitiveTypePtr stringType();

    // ---- literals and names ----

    // A Number constant typed Int (lexeme as written, "12abc" included).
    Tamble::ConstantPtr intLit(const std::string& lexeme);
    // A Number constant typed Real.
    Tamble::ConstantPtr realLit(const std::string& lexeme);
    // A Number constant with any type, or none.
    Tamble::ConstantPtr number(const std::string& lexeme, const Tamble::TypePtr& type);
    // A String constant typed String; the quotes are added.
    Tamble::ConstantPtr stringLit(const std::string& text);
    Tamble::ConstantPtr boolLit(bool value);
    // An identifier, optionally bound and typed.
    Tamble::ConstantPtr name(const std::string& lexeme, const Tamble::NodePtr& bound = nullptr,
                             const Tamble::TypePtr& type = nullptr);
    // A name bound to a field or global, typed with its type.
    Tamble::ConstantPtr ref(const Tamble::VarDeclPtr& declaration);
    // A name bound to a model, typed as the model.
    Tamble::ConstantPtr ref(const Tamble::ModelDeclPtr& model);
    Tamble::ConstantPtr thisRef();

    // ---- operations ----

    // Without a type: the overload's return type, else the primitive result
    // ("/" gives Real, Int op Int gives Int, otherwise Real), else none.
    Tamble::BinaryOpPtr binary(const Tamble::ExprPtr& lhs, const std::string& op, const Tamble::ExprPtr& rhs,
                               const Tamble::TypePtr& type = nullptr,
                               const Tamble::OpOverloadPtr& overload = nullptr);
    // Without a type: the overload's return type, else the operand's type.
    Tamble::UnaryPtr unary(const std::string& op, const Tamble::ExprPtr& operand,
                           const Tamble::TypePtr& type = nullptr, const Tamble::OpOverloadPtr& overload = nullptr);
    // receiver.member for a field, method or model; typed after the member
    // (a field's type, the method itself, the model).
    Tamble::MemberAccessPtr member(const Tamble::ExprPtr& receiver, const Tamble::NodePtr& declaration);
    // A static call: the receiver is the method's bare name.
    Tamble::CallPtr staticCall(const Tamble::MethodDeclPtr& method, const std::vector<Tamble::ExprPtr>& arguments);
    // A member call on `receiver`; an empty receiver calls on "this" through
    // the method's bare name.
    Tamble::CallPtr memberCall(const Tamble::ExprPtr& receiver, const Tamble::MethodDeclPtr& method,
                               const std::vector<Tamble::ExprPtr>& arguments);
    Tamble::ArrayPtr array(const std::vector<Tamble::ExprPtr>& elements, const Tamble::TypePtr& type = nullptr);
    Tamble::IndexingPtr index(const Tamble::ExprPtr& receiver, const Tamble::ExprPtr& index,
                              const Tamble::TypePtr& type = nullptr);

    // ---- declarations ----

    // A document with the namespace "A::B" (empty for none).
    Tamble::DocPtr document(const std::string& nameSpace = "", const std::string& sourceId = "test.tam");
    // A model appended to the document (which may be empty) and extending
    // `base` (bound and written as its dotted name).
    Tamble::ModelDeclPtr model(const Tamble::DocPtr& document, const std::string& name,
                               const Tamble::ModelDeclPtr& base = nullptr);
    Tamble::ModelDeclPtr constModel(const Tamble::DocPtr& document, const std::string& name,
                                    const Tamble::ModelDeclPtr& base = nullptr);
    // A typed field with an optional default value.
    Tamble::VarDeclPtr field(const Tamble::ModelDeclPtr& model, const std::string& name, const Tamble::TypePtr& type,
                             const Tamble::ExprPtr& value = nullptr);
    // A document-level variable.
    Tamble::VarDeclPtr global(const Tamble::DocPtr& document, const std::string& name, const Tamble::TypePtr& type,
                              const Tamble::ExprPtr& value);
    // Member and static methods; parameters are named p0, p1, ...
    Tamble::MethodDeclPtr method(const Tamble::ModelDeclPtr& model, const std::string& name,
                                 const Tamble::TypePtr& returnType,
                                 const std::vector<Tamble::TypePtr>& parameterTypes = {});
    Tamble::MethodDeclPtr staticMethod(const Tamble::ModelDeclPtr& model, const std::string& name,
                                       const Tamble::TypePtr& returnType,
                                       const std::vector<Tamble::TypePtr>& parameterTypes = {});
    // An operator declared in `document` over the given operand types.
    Tamble::OpOverloadPtr operatorOverload(const Tamble::DocPtr& document, const std::string& symbol,
                                           const std::vector<Tamble::TypePtr>& operandTypes,
                                           const Tamble::TypePtr& returnType);
    Tamble::AnnotationPtr annotation(const Tamble::ModelDeclPtr& model, const std::string& name,
                                     const Tamble::ExprPtr& value);
    // "wheel.radius = value" in `model`, bound to the fields along the path
    // through their declared model types. Throws std::invalid_argument when a
    // segment names no field.
    Tamble::VarAssignPtr assign(const Tamble::ModelDeclPtr& model, const std::string& dottedPath,
                                const Tamble::ExprPtr& value);

    // ---- sorted assignments ----

    // The root model followed by the fields along "wheel.radius" (resolved as
    // assign does); "" gives the root alone.
    std::vector<Tamble::NodePtr> path(const Tamble::ModelDeclPtr& root, const std::string& dotted);
    // One step: store `value` (empty: a fresh instance of the field's model)
    // at `target` below `root`, evaluated with "this" at `thisPath` ("" is the
    // root). The source defaults to the target's last field.
    Tamble::SortedAssignmentPtr sorted(const Tamble::ModelDeclPtr& root, const std::string& target,
                                       const Tamble::ExprPtr& value, const Tamble::NodePtr& source = nullptr,
                                       const std::string& thisPath = "");
    // Stores the order in the model.
    void setSort(const Tamble::ModelDeclPtr& model, const std::vector<Tamble::SortedAssignmentPtr>& order);
    // Stores and returns a plain order, good for models without dependencies
    // between fields: for each visible field, base first and a redeclaration in
    // place of the base's, its default value, or, for a field of a non-constant
    // model type without one, a fresh instance followed by that model's own
    // steps below it; then the model's assignments, base first.
    std::vector<Tamble::SortedAssignmentPtr> sortInDeclarationOrder(const Tamble::ModelDeclPtr& model);

private:
    Tamble::ModelDeclPtr makeModel(const Tamble::DocPtr& document, const std::string& name,
                                   const Tamble::ModelDeclPtr& base, bool isConst);
    Tamble::MethodDeclPtr makeMethod(const Tamble::ModelDeclPtr& model, const std::string& name,
                                     const Tamble::TypePtr& returnType,
                                     const std::vector<Tamble::TypePtr>& parameterTypes, bool isStatic);
    std::vector<Tamble::ParamPtr> makeParameters(const std::vector<Tamble::TypePtr>& types);
    void emitSteps(const Tamble::ModelDeclPtr& model, const std::vector<Tamble::NodePtr>& prefix,
                   const std::vector<Tamble::NodePtr>& thisPrefix, size_t depth,
                   std::vector<Tamble::SortedAssignmentPtr>& out);

    template <typename T>
    std::shared_ptr<T> keep(std::shared_ptr<T> node) {
        m_nodes.push_back(node);
        return node;
    }

    Tamble::col_t m_column = 0;
    std::vector<Tamble::NodePtr> m_nodes;
};

} // namespace TambleTest
