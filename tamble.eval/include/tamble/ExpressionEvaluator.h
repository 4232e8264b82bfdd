#pragma once

#include <tamble/Any.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/NodeType.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Object.h>
#include <tamble/Token.h>
#include <tamble/Types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamble {
class ErrorReporter;
enum class PrimitiveTypeType : int;
}

namespace Tamble::Core {

// Computes the value of one expression of a resolved model document. Names
// are read from the "this" object, native code is reached through the
// registry, and faults of the model become numbered errors in the reporter
// (the expression then yields Undefined) instead of values. Also makes model
// instances through the registered factories and keeps the one shared
// instance of each constant model.
//
// Conversion failures of Any (an object expected and something else found,
// arithmetic on a Bool or String) throw std::runtime_error out of
// evalDynamic.
class ExpressionEvaluator : public Tamble::NodeVisitor {
public:
    ExpressionEvaluator(std::shared_ptr<EvaluatorContext> context, std::shared_ptr<Tamble::ErrorReporter> error_reporter);
    ~ExpressionEvaluator() override;

    // The value of the expression, or Undefined when it was aborted (with or
    // without a report).
    Any evalDynamic(const ExprPtr& expression);

    void setThis(const ObjectPtr& object);
    // Its source identifier goes into every report; none gives "".
    void setCurrentDocument(const DocPtr& document);

    // A new instance of the model, owned by `owner`, made by the factory of
    // the model or of its nearest registered base (a plain Object when there
    // is none). A constant model has one shared instance, without an owner
    // and named with its dotted qualified name.
    ObjectPtr createInstance(const ModelDeclPtr& model, ObjectPtr owner);

private:
    friend class Evaluator;

    // The visitor's entry points: each leaves the node's value on the stack
    // unless it aborts.
    void visitConstant(const ConstantPtr& node) override;
    void visitCall(const CallPtr& node) override;
    void visitMemberAccess(const MemberAccessPtr& node) override;
    void visitArray(const ArrayPtr& node) override;
    void visitUnary(const UnaryPtr& node) override;
    void visitBinaryOp(const BinaryOpPtr& node) override;
    void visitIndexing(const IndexingPtr& node) override;

    std::optional<FactoryMethod> lookupExternalFactoryMethod(const ModelDeclPtr& model);
    // The constant model's shared instance as a value; aborts when none is made.
    Any instanceValue(const ModelDeclPtr& model);
    void addReflectionData(const Any& value, const TypePtr& type);

    // Evaluation proper holds nodes by reference and returns each value to
    // the node that uses it, without the stack: a shared pointer, a push and
    // a pop per visit would cost more than most visits. Each function returns
    // one result object (or a temporary), so that values are built where they
    // end up instead of being moved there. When the expression is aborted (by
    // a fault, or because a node is missing or yields no value, neither of
    // which is reported) `m_abort` is set and the value is of no use.
    Any evaluate(const ExprPtr& expression);
    Any visitConstant(Constant& node);
    Any visitCall(Call& node);
    Any visitMemberAccess(MemberAccess& node);
    Any visitArray(Array& node);
    Any visitUnary(Unary& node);
    Any visitBinaryOp(BinaryOp& node);
    Any visitIndexing(Indexing& node);
    // Any other kind, through accept: it yields a value only if its visit
    // pushes one.
    Any visitOther(Expression& expression);
    // A constant other than a number, whose token is at hand.
    Any visitConstant(Constant& node, const Token& token);
    // A number literal of the static type.
    Any visitNumber(const Token& token, std::optional<PrimitiveTypeType> type);
    Any visitName(Constant& node, const Token& token);
    // A document-level variable's value, evaluated in place; `at` is where
    // a name without a value is reported.
    Any evaluateGlobal(const VarDeclaration& variable, const Token& at);
    // The name's value in "this"; Undefined is reported at the token.
    Any readName(const Token& token);
    // The field's value in the receiver; Undefined is reported at the
    // member access's last token.
    Any readMember(MemberAccess& node, const Object& receiver, const std::string& field);
    // An operand's value and its static type, if primitive; a literal's type
    // is looked up once, to read it and for the operation.
    Any operand(const ExprPtr& expression, std::optional<PrimitiveTypeType>& type);
    // Any other operand's.
    Any typedValue(const ExprPtr& expression, std::optional<PrimitiveTypeType>& type);
    // The value of two primitive operands; a division by zero is reported at
    // the right operand.
    Any primitiveResult(BinaryOp& node, Expression& rhsExpression, PrimitiveTypeType leftType,
                        PrimitiveTypeType rightType, const Any& lhs, const Any& rhs);
    // Pushes what the node evaluates to, for the visitor's entry points.
    template <class T>
    void push(T& node, Any (ExpressionEvaluator::*visit)(T&));
    Any pop();
    // Reports the code at the token and aborts the expression; both give
    // Undefined.
    Any report(error_code_t code, const Token& at);
    Any abort() {
        m_abort = true;
        return Any();
    }

    // While on, the registry keys of methods and operators and the factory
    // of each model are computed once per node and kept; turning it off
    // forgets them. The model evaluator keeps them for one evaluation, during
    // which neither the tree nor the registry changes.
    void keepLookups(bool keep);
    template <class T, class Make>
    std::string keyOf(const std::shared_ptr<T>& node, Make make);

    // Holds the values of the visitor's entry points; evaluation itself
    // passes values directly.
    std::stack<Any, std::vector<Any>> m_stack;
    ObjectPtr m_this;
    std::shared_ptr<EvaluatorContext> m_context;
    std::unordered_map<ModelDeclPtr, ObjectPtr> m_singletons;
    std::shared_ptr<Tamble::ErrorReporter> m_error_reporter;
    DocPtr m_current_document;
    bool m_abort = false;
    // Globals whose values are being evaluated, so that one reached again
    // through its own value is reported instead of recursing without end.
    std::vector<const VarDeclaration*> m_globals_in_progress;
    // Kept lookups by node identity; each entry holds its node, so that the
    // address cannot be reused while it is kept.
    bool m_keep_lookups = false;
    std::unordered_map<const Node*, std::pair<NodePtr, std::string>> m_keys;
    std::unordered_map<const Node*, std::pair<NodePtr, std::optional<FactoryMethod>>> m_factories;
};

} // namespace Tamble::Core
