#include <tamble/ExpressionEvaluator.h>

#include "NumberLiteral.h"
#include "ObjectValue.h"
#include "PrimitiveArithmetic.h"

#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Error.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/OperatorOverload.h>
#include <tamble/ParserError.h>
#include <tamble/PrimitiveType.h>
#include <tamble/Unary.h>
#include <tamble/VarDeclaration.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace Tamble::Core {

namespace {

// The primitive type of an expression's static type, if it has one.
std::optional<PrimitiveTypeType> primitiveTypeOf(const Expression& expression) {
    TypePtr type = expression.getType();
    if (!type || !type->isPrimitiveType())
        return std::nullopt;
    return static_cast<const PrimitiveType&>(*type).getTypeType();
}

bool isThis(const std::string& lexeme) { return lexeme.size() == 4 && lexeme.compare(0, 4, "this", 4) == 0; }

// Marks a global as being evaluated for as long as it lives.
class GlobalInProgress {
public:
    GlobalInProgress(std::vector<const VarDeclaration*>& globals, const VarDeclaration* global) : m_globals(globals) {
        m_globals.push_back(global);
    }
    ~GlobalInProgress() { m_globals.pop_back(); }
    GlobalInProgress(const GlobalInProgress&) = delete;
    GlobalInProgress& operator=(const GlobalInProgress&) = delete;

private:
    std::vector<const VarDeclaration*>& m_globals;
};

} // namespace

ExpressionEvaluator::ExpressionEvaluator(std::shared_ptr<EvaluatorContext> context,
                                         std::shared_ptr<Tamble::ErrorReporter> error_reporter)
    : m_context(std::move(context)), m_error_reporter(std::move(error_reporter)) {}

ExpressionEvaluator::~ExpressionEvaluator() = default;

Any ExpressionEvaluator::evalDynamic(const ExprPtr& expression) {
    m_abort = false;
    // Left over only when a conversion failure threw out of an entry point.
    while (!m_stack.empty())
        m_stack.pop();
    Any value;
    if (!evaluate(expression, value))
        return Any();
    return value;
}

void ExpressionEvaluator::setThis(const ObjectPtr& object) { m_this = object; }

void ExpressionEvaluator::setCurrentDocument(const DocPtr& document) { m_current_document = document; }

bool ExpressionEvaluator::evaluate(const ExprPtr& expression, Any& value) {
    if (!expression)
        return abort();
    return evaluate(*expression, value);
}

bool ExpressionEvaluator::evaluate(Expression& expression, Any& value) {
    // Every kind the evaluator visits is called directly: accept would first
    // ask the node for a shared pointer to itself, a weak-pointer lock per
    // node visited. Other kinds go through accept, and yield a value only if
    // their visit pushes one.
    switch (expression.getNodeType()) {
    case NodeType::Constant:
        return visitConstant(static_cast<Constant&>(expression), value);
    case NodeType::Call:
        return visitCall(static_cast<Call&>(expression), value);
    case NodeType::MemberAccess:
        return visitMemberAccess(static_cast<MemberAccess&>(expression), value);
    case NodeType::Array:
        return visitArray(static_cast<Array&>(expression), value);
    case NodeType::Unary:
        return visitUnary(static_cast<Unary&>(expression), value);
    case NodeType::BinaryOp:
        return visitBinaryOp(static_cast<BinaryOp&>(expression), value);
    case NodeType::Indexing:
        return visitIndexing(static_cast<Indexing&>(expression), value);
    default: {
        size_t depth = m_stack.size();
        expression.accept(*this);
        if (m_abort)
            return false;
        if (m_stack.size() <= depth)
            return abort();
        value = pop();
        return true;
    }
    }
}

template <class T>
void ExpressionEvaluator::push(T& node, bool (ExpressionEvaluator::*visit)(T&, Any&)) {
    Any value;
    if ((this->*visit)(node, value))
        m_stack.push(std::move(value));
}

void ExpressionEvaluator::visitConstant(const ConstantPtr& node) { push(*node, &ExpressionEvaluator::visitConstant); }
void ExpressionEvaluator::visitCall(const CallPtr& node) { push(*node, &ExpressionEvaluator::visitCall); }
void ExpressionEvaluator::visitMemberAccess(const MemberAccessPtr& node) {
    push(*node, &ExpressionEvaluator::visitMemberAccess);
}
void ExpressionEvaluator::visitArray(const ArrayPtr& node) { push(*node, &ExpressionEvaluator::visitArray); }
void ExpressionEvaluator::visitUnary(const UnaryPtr& node) { push(*node, &ExpressionEvaluator::visitUnary); }
void ExpressionEvaluator::visitBinaryOp(const BinaryOpPtr& node) { push(*node, &ExpressionEvaluator::visitBinaryOp); }
void ExpressionEvaluator::visitIndexing(const IndexingPtr& node) { push(*node, &ExpressionEvaluator::visitIndexing); }

Any ExpressionEvaluator::pop() {
    Any value(std::move(m_stack.top()));
    m_stack.pop();
    return value;
}

bool ExpressionEvaluator::report(error_code_t code, const Token& at) {
    std::string source = m_current_document ? m_current_document->getSourceId() : std::string();
    m_error_reporter->reportError(Tamble::Error::create(code, at.line, at.column, source));
    return abort();
}

void ExpressionEvaluator::keepLookups(bool keep) {
    m_keep_lookups = keep;
    if (!keep) {
        m_keys.clear();
        m_factories.clear();
    }
}

template <class T, class Make>
std::string ExpressionEvaluator::keyOf(const std::shared_ptr<T>& node, Make make) {
    if (!m_keep_lookups)
        return make();
    auto kept = m_keys.find(node.get());
    if (kept == m_keys.end())
        kept = m_keys.emplace(node.get(), std::make_pair(NodePtr(node), make())).first;
    return kept->second.second;
}

// ---- literals and names ----

bool ExpressionEvaluator::visitConstant(Constant& node, Any& value) {
    Token token = node.getToken();
    switch (token.type) {
    case TokenType::Number:
        return visitNumber(node, token, value);
    case TokenType::String:
    case TokenType::MultiLineString:
        value = Any(node.asString());
        return true;
    case TokenType::True:
        value = Any(true);
        return true;
    case TokenType::False:
        value = Any(false);
        return true;
    case TokenType::Identifier:
        return visitName(node, token, value);
    default:
        return abort();
    }
}

bool ExpressionEvaluator::visitNumber(Constant& node, const Token& token, Any& value) {
    std::optional<PrimitiveTypeType> type = primitiveTypeOf(node);
    if (type == PrimitiveTypeType::Int) {
        int64_t number = 0;
        switch (parseIntLiteral(token.lexeme, number)) {
        case LiteralOutcome::Value:
            value = Any(number);
            return true;
        case LiteralOutcome::NoNumber:
            return report(SyntaxError::InvalidExpression, token);
        case LiteralOutcome::OutOfRange:
            return report(RuntimeError::IntOutOfBounds, token);
        }
    }
    if (type == PrimitiveTypeType::Real) {
        double number = 0.0;
        if (parseRealLiteral(token.lexeme, number) != LiteralOutcome::Value)
            return report(SyntaxError::InvalidExpression, token);
        value = Any(number);
        return true;
    }
    // No type, or one that numbers do not have: a malformed tree.
    return abort();
}

bool ExpressionEvaluator::visitName(Constant& node, const Token& token, Any& value) {
    TypePtr type = node.getType();
    if (isThis(token.lexeme) || (type && type->isMethodDeclaration())) {
        // The bare name of a method stands for the object it is called on.
        value = Any::fromObject(m_this);
        return true;
    }
    NodePtr bound = node.getBoundNode();
    if (bound && bound->isVarDeclaration()) {
        const auto& variable = static_cast<const VarDeclaration&>(*bound);
        if (!variable.getOwningModel())
            return evaluateGlobal(variable, token, value);
    }
    if (bound && bound->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(bound);
        if (model->isConst()) {
            value = Any::fromObject(createInstance(model, nullptr));
            return true;
        }
    }
    value = m_this ? m_this->getDynamic(token.lexeme) : Any();
    if (value.isUndefined())
        return report(RuntimeError::NotInstantiated, token);
    return true;
}

bool ExpressionEvaluator::evaluateGlobal(const VarDeclaration& variable, const Token& at, Any& value) {
    const VarDeclaration* global = &variable;
    ExprPtr expression = variable.getValue();
    bool inProgress =
        std::find(m_globals_in_progress.begin(), m_globals_in_progress.end(), global) != m_globals_in_progress.end();
    if (!expression || inProgress)
        return report(RuntimeError::NotInstantiated, at);
    GlobalInProgress guard(m_globals_in_progress, global);
    // The global's value is this node's value.
    return evaluate(*expression, value);
}

// ---- calls and members ----

bool ExpressionEvaluator::visitCall(Call& node, Any& value) {
    const std::vector<ExprPtr>& argumentExpressions = node.getArguments();
    std::vector<Any> arguments(argumentExpressions.size());
    for (size_t i = 0; i < arguments.size(); ++i)
        if (!evaluate(argumentExpressions[i], arguments[i]))
            return false;

    MethodDeclPtr method = node.getMethod();
    if (!method)
        return abort();
    ExprPtr receiver = node.getReceiver();
    if (method->isStatic()) {
        ModelDeclPtr owner = method->getOwningModel();
        if (!owner) {
            SPDLOG_ERROR("Missing owning model on method declaration {}", method->getName());
            return abort();
        }
        // The receiver only names the method; it is not evaluated.
        std::string key = keyOf(method, [&] { return owner->getNameWithNamespace("::") + "::" + method->getName(); });
        value = m_context->callStaticMethod(std::move(key), std::move(arguments));
    } else {
        if (!evaluate(receiver, value))
            return false;
        ObjectPtr object = objectOf(value);
        value = object->callDynamic(method->getName(), arguments);
    }

    if (value.isUndefined())
        return report(RuntimeError::MissingImplementation, receiver ? receiver->getLastToken() : node.getLastToken());
    if (value.isObject())
        addReflectionData(value, method->getReturnType());
    return true;
}

bool ExpressionEvaluator::visitMemberAccess(MemberAccess& node, Any& value) {
    NodePtr member = node.getMember();
    if (!member)
        return abort();
    if (member->isMethodDeclaration()) {
        // The receiver's value is the object the method is called on.
        return evaluate(node.getReceiver(), value);
    }
    if (member->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(member);
        if (!model->isConst()) {
            SPDLOG_ERROR("Member access with non-const model member not supported");
            return abort();
        }
        value = Any::fromObject(createInstance(model, nullptr));
        return true;
    }
    if (!member->isVarDeclaration())
        return abort();
    const auto& variable = static_cast<const VarDeclaration&>(*member);
    if (!variable.getOwningModel())
        return evaluateGlobal(variable, node.getLastToken(), value);
    if (!evaluate(node.getReceiver(), value))
        return false;
    ObjectPtr receiver = objectOf(value);
    value = receiver->getDynamic(variable.getName());
    if (value.isUndefined())
        return report(RuntimeError::NotInstantiated, node.getLastToken());
    return true;
}

// ---- arrays ----

bool ExpressionEvaluator::visitArray(Array& node, Any& value) {
    const std::vector<ExprPtr>& elementExpressions = node.getElements();
    std::vector<Any> elements(elementExpressions.size());
    for (size_t i = 0; i < elements.size(); ++i)
        if (!evaluate(elementExpressions[i], elements[i]))
            return false;
    value = Any(std::move(elements));
    return true;
}

bool ExpressionEvaluator::visitIndexing(Indexing& node, Any& value) {
    Any receiver;
    if (!evaluate(node.getReceiver(), receiver))
        return false;
    ExprPtr indexExpression = node.getIndex();
    Any index;
    if (!evaluate(indexExpression, index))
        return false;
    if (!receiver.isArray() || !index.isInt())
        return abort();
    const std::vector<Any>& elements = receiver.asArray();
    // A negative index compares as a huge one.
    uint64_t position = static_cast<uint64_t>(index.asInt());
    if (position >= elements.size())
        return report(RuntimeError::IndexOutOfBounds, indexExpression->getFirstToken());
    value = elements[position];
    return true;
}

// ---- operators ----

bool ExpressionEvaluator::visitUnary(Unary& node, Any& value) {
    ExprPtr operandExpression = node.getOperand();
    Any operand;
    if (!evaluate(operandExpression, operand))
        return false;
    if (std::optional<PrimitiveTypeType> type = primitiveTypeOf(*operandExpression)) {
        if (primitiveNegate(*type, operand, value) != ArithmeticOutcome::Value)
            return abort();
        return true;
    }
    OpOverloadPtr overload = node.getOverloadedOperator();
    if (!overload)
        return abort();
    value = m_context->callUnaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(operand));
    if (value.isUndefined())
        return report(RuntimeError::MissingImplementation, node.getOperatorToken());
    if (value.isObject())
        addReflectionData(value, overload->getReturnType());
    return true;
}

bool ExpressionEvaluator::visitBinaryOp(BinaryOp& node, Any& value) {
    ExprPtr lhsExpression = node.getLhs();
    ExprPtr rhsExpression = node.getRhs();
    Any lhs;
    if (!evaluate(lhsExpression, lhs))
        return false;
    Any rhs;
    if (!evaluate(rhsExpression, rhs))
        return false;

    std::optional<PrimitiveTypeType> leftType = primitiveTypeOf(*lhsExpression);
    std::optional<PrimitiveTypeType> rightType = primitiveTypeOf(*rhsExpression);
    if (leftType && rightType) {
        switch (primitiveBinary(node.getOpStr(), *leftType, *rightType, lhs, rhs, value)) {
        case ArithmeticOutcome::Value:
            return true;
        case ArithmeticOutcome::DivisionByZero:
            return report(RuntimeError::DivisionByZero, rhsExpression->getFirstToken());
        case ArithmeticOutcome::Unsupported:
            return abort();
        }
    }
    OpOverloadPtr overload = node.getOverloadedOperator();
    if (!overload)
        return abort();
    value = m_context->callBinaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(lhs),
                                          std::move(rhs));
    if (value.isUndefined())
        return report(RuntimeError::MissingImplementation, node.getOperatorToken());
    if (value.isObject())
        addReflectionData(value, overload->getReturnType());
    return true;
}

// ---- instances ----

void ExpressionEvaluator::addReflectionData(const Any& value, const TypePtr& type) {
    if (!value.isObject() || !type || !type->isModelDeclaration())
        return;
    ObjectPtr object = value.asObject();
    if (object && !object->m_model_decl)
        object->m_model_decl = type->asModelDeclaration();
}

std::optional<FactoryMethod> ExpressionEvaluator::lookupExternalFactoryMethod(const ModelDeclPtr& model) {
    if (m_keep_lookups) {
        auto kept = m_factories.find(model.get());
        if (kept != m_factories.end())
            return kept->second.second;
    }
    std::optional<FactoryMethod> found;
    // A base that comes round again ends the search.
    std::vector<const ModelDeclaration*> seen;
    for (ModelDeclPtr level = model; level && !found; level = level->getExtends()) {
        if (std::find(seen.begin(), seen.end(), level.get()) != seen.end())
            break;
        seen.push_back(level.get());
        found = m_context->lookup(level->getNameWithNamespace("::"));
    }
    if (m_keep_lookups)
        m_factories.emplace(model.get(), std::make_pair(NodePtr(model), found));
    return found;
}

ObjectPtr ExpressionEvaluator::createInstance(const ModelDeclPtr& model, ObjectPtr owner) {
    if (!model)
        return nullptr;
    if (model->isConst()) {
        auto shared = m_singletons.find(model);
        if (shared != m_singletons.end())
            return shared->second;
    }
    std::optional<FactoryMethod> factory = lookupExternalFactoryMethod(model);
    ObjectPtr object = factory ? (*factory)() : std::make_shared<Object>();
    object->m_model_decl = model;
    if (model->isConst()) {
        object->setName(model->getNameWithNamespace("."));
        m_singletons.emplace(model, object);
    } else {
        object->m_owner = std::move(owner);
    }
    return object;
}

} // namespace Tamble::Core
