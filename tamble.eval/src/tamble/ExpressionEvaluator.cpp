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
std::optional<PrimitiveTypeType> primitiveTypeOf(const ExprPtr& expression) {
    TypePtr type = expression ? expression->getType() : nullptr;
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
    // Left over only when a conversion failure threw out of the last one.
    while (!m_stack.empty())
        m_stack.pop();
    if (!evaluate(expression))
        return Any();
    return pop();
}

void ExpressionEvaluator::setThis(const ObjectPtr& object) { m_this = object; }

void ExpressionEvaluator::setCurrentDocument(const DocPtr& document) { m_current_document = document; }

bool ExpressionEvaluator::evaluate(const ExprPtr& expression) {
    if (!expression) {
        abort();
        return false;
    }
    size_t depth = m_stack.size();
    dispatch(expression);
    if (m_abort)
        return false;
    if (m_stack.size() <= depth) {
        abort();
        return false;
    }
    return true;
}

Any ExpressionEvaluator::pop() {
    Any value(std::move(m_stack.top()));
    m_stack.pop();
    return value;
}

void ExpressionEvaluator::dispatch(const ExprPtr& expression) {
    // Every kind the evaluator visits is called directly: accept would first
    // ask the node for a shared pointer to itself, a weak-pointer lock per
    // node visited. Other kinds go through accept.
    switch (expression->getNodeType()) {
    case NodeType::Constant:
        visitConstant(std::static_pointer_cast<Constant>(expression));
        return;
    case NodeType::Call:
        visitCall(std::static_pointer_cast<Call>(expression));
        return;
    case NodeType::MemberAccess:
        visitMemberAccess(std::static_pointer_cast<MemberAccess>(expression));
        return;
    case NodeType::Array:
        visitArray(std::static_pointer_cast<Array>(expression));
        return;
    case NodeType::Unary:
        visitUnary(std::static_pointer_cast<Unary>(expression));
        return;
    case NodeType::BinaryOp:
        visitBinaryOp(std::static_pointer_cast<BinaryOp>(expression));
        return;
    case NodeType::Indexing:
        visitIndexing(std::static_pointer_cast<Indexing>(expression));
        return;
    default:
        expression->accept(*this);
        return;
    }
}

void ExpressionEvaluator::report(error_code_t code, const Token& at) {
    std::string source = m_current_document ? m_current_document->getSourceId() : std::string();
    m_error_reporter->reportError(Tamble::Error::create(code, at.line, at.column, source));
    abort();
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

void ExpressionEvaluator::visitConstant(const ConstantPtr& node) {
    Token token = node->getToken();
    switch (token.type) {
    case TokenType::Number:
        visitNumber(node, token);
        return;
    case TokenType::String:
    case TokenType::MultiLineString:
        m_stack.push(Any(node->asString()));
        return;
    case TokenType::True:
        m_stack.push(Any(true));
        return;
    case TokenType::False:
        m_stack.push(Any(false));
        return;
    case TokenType::Identifier:
        visitName(node, token);
        return;
    default:
        abort();
        return;
    }
}

void ExpressionEvaluator::visitNumber(const ConstantPtr& node, const Token& token) {
    std::optional<PrimitiveTypeType> type = primitiveTypeOf(node);
    if (type == PrimitiveTypeType::Int) {
        int64_t value = 0;
        switch (parseIntLiteral(token.lexeme, value)) {
        case LiteralOutcome::Value:
            m_stack.push(Any(value));
            return;
        case LiteralOutcome::NoNumber:
            report(SyntaxError::InvalidExpression, token);
            return;
        case LiteralOutcome::OutOfRange:
            report(RuntimeError::IntOutOfBounds, token);
            return;
        }
    }
    if (type == PrimitiveTypeType::Real) {
        double value = 0.0;
        if (parseRealLiteral(token.lexeme, value) == LiteralOutcome::Value)
            m_stack.push(Any(value));
        else
            report(SyntaxError::InvalidExpression, token);
        return;
    }
    // No type, or one that numbers do not have: a malformed tree.
    abort();
}

void ExpressionEvaluator::visitName(const ConstantPtr& node, const Token& token) {
    TypePtr type = node->getType();
    if (isThis(token.lexeme) || (type && type->isMethodDeclaration())) {
        // The bare name of a method stands for the object it is called on.
        m_stack.push(Any::fromObject(m_this));
        return;
    }
    NodePtr bound = node->getBoundNode();
    if (bound && bound->isVarDeclaration()) {
        const auto& variable = static_cast<const VarDeclaration&>(*bound);
        if (!variable.getOwningModel()) {
            evaluateGlobal(variable, token);
            return;
        }
    }
    if (bound && bound->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(bound);
        if (model->isConst()) {
            m_stack.push(Any::fromObject(createInstance(model, nullptr)));
            return;
        }
    }
    Any value = m_this ? m_this->getDynamic(token.lexeme) : Any();
    if (value.isUndefined()) {
        report(RuntimeError::NotInstantiated, token);
        return;
    }
    m_stack.push(std::move(value));
}

void ExpressionEvaluator::evaluateGlobal(const VarDeclaration& variable, const Token& at) {
    const VarDeclaration* global = &variable;
    ExprPtr value = variable.getValue();
    bool inProgress =
        std::find(m_globals_in_progress.begin(), m_globals_in_progress.end(), global) != m_globals_in_progress.end();
    if (!value || inProgress) {
        report(RuntimeError::NotInstantiated, at);
        return;
    }
    GlobalInProgress guard(m_globals_in_progress, global);
    // The global's value is this node's value.
    dispatch(value);
}

// ---- calls and members ----

void ExpressionEvaluator::visitCall(const CallPtr& node) {
    std::vector<Any> arguments;
    arguments.reserve(node->getArguments().size());
    for (const ExprPtr& argument : node->getArguments()) {
        if (!evaluate(argument))
            return;
        arguments.push_back(pop());
    }

    MethodDeclPtr method = node->getMethod();
    if (!method) {
        abort();
        return;
    }
    ExprPtr receiver = node->getReceiver();
    Any result;
    if (method->isStatic()) {
        ModelDeclPtr owner = method->getOwningModel();
        if (!owner) {
            SPDLOG_ERROR("Missing owning model on method declaration {}", method->getName());
            abort();
            return;
        }
        // The receiver only names the method; it is not evaluated.
        std::string key = keyOf(method, [&] { return owner->getNameWithNamespace("::") + "::" + method->getName(); });
        result = m_context->callStaticMethod(std::move(key), std::move(arguments));
    } else {
        if (!evaluate(receiver))
            return;
        result = objectOf(pop())->callDynamic(method->getName(), arguments);
    }

    if (result.isUndefined()) {
        report(RuntimeError::MissingImplementation, receiver ? receiver->getLastToken() : node->getLastToken());
        return;
    }
    addReflectionData(result, method->getReturnType());
    m_stack.push(std::move(result));
}

void ExpressionEvaluator::visitMemberAccess(const MemberAccessPtr& node) {
    NodePtr member = node->getMember();
    if (!member) {
        abort();
        return;
    }
    if (member->isMethodDeclaration()) {
        // The receiver's value, left on the stack, is the object the method
        // is called on.
        evaluate(node->getReceiver());
        return;
    }
    if (member->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(member);
        if (!model->isConst()) {
            SPDLOG_ERROR("Member access with non-const model member not supported");
            abort();
            return;
        }
        m_stack.push(Any::fromObject(createInstance(model, nullptr)));
        return;
    }
    if (!member->isVarDeclaration()) {
        abort();
        return;
    }
    const auto& variable = static_cast<const VarDeclaration&>(*member);
    if (!variable.getOwningModel()) {
        evaluateGlobal(variable, node->getLastToken());
        return;
    }
    if (!evaluate(node->getReceiver()))
        return;
    Any value = objectOf(pop())->getDynamic(variable.getName());
    if (value.isUndefined()) {
        report(RuntimeError::NotInstantiated, node->getLastToken());
        return;
    }
    m_stack.push(std::move(value));
}

// ---- arrays ----

void ExpressionEvaluator::visitArray(const ArrayPtr& node) {
    std::vector<Any> elements;
    elements.reserve(node->getElements().size());
    for (const ExprPtr& element : node->getElements()) {
        if (!evaluate(element))
            return;
        elements.push_back(pop());
    }
    m_stack.push(Any(std::move(elements)));
}

void ExpressionEvaluator::visitIndexing(const IndexingPtr& node) {
    if (!evaluate(node->getReceiver()))
        return;
    Any receiver = pop();
    ExprPtr indexExpression = node->getIndex();
    if (!evaluate(indexExpression))
        return;
    Any index = pop();
    if (!receiver.isArray() || !index.isInt()) {
        abort();
        return;
    }
    const std::vector<Any>& elements = receiver.asArray();
    // A negative index compares as a huge one.
    uint64_t position = static_cast<uint64_t>(index.asInt());
    if (position >= elements.size()) {
        report(RuntimeError::IndexOutOfBounds, indexExpression->getFirstToken());
        return;
    }
    m_stack.push(elements[position]);
}

// ---- operators ----

void ExpressionEvaluator::visitUnary(const UnaryPtr& node) {
    ExprPtr operandExpression = node->getOperand();
    if (!evaluate(operandExpression))
        return;
    Any operand = pop();
    if (std::optional<PrimitiveTypeType> type = primitiveTypeOf(operandExpression)) {
        Any result;
        if (primitiveNegate(*type, operand, result) != ArithmeticOutcome::Value) {
            abort();
            return;
        }
        m_stack.push(std::move(result));
        return;
    }
    OpOverloadPtr overload = node->getOverloadedOperator();
    if (!overload) {
        abort();
        return;
    }
    Any result = m_context->callUnaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(operand));
    if (result.isUndefined()) {
        report(RuntimeError::MissingImplementation, node->getOperatorToken());
        return;
    }
    addReflectionData(result, overload->getReturnType());
    m_stack.push(std::move(result));
}

void ExpressionEvaluator::visitBinaryOp(const BinaryOpPtr& node) {
    ExprPtr lhsExpression = node->getLhs();
    ExprPtr rhsExpression = node->getRhs();
    if (!evaluate(lhsExpression))
        return;
    Any lhs = pop();
    if (!evaluate(rhsExpression))
        return;
    Any rhs = pop();

    std::optional<PrimitiveTypeType> leftType = primitiveTypeOf(lhsExpression);
    std::optional<PrimitiveTypeType> rightType = primitiveTypeOf(rhsExpression);
    if (leftType && rightType) {
        Any result;
        switch (primitiveBinary(node->getOpStr(), *leftType, *rightType, lhs, rhs, result)) {
        case ArithmeticOutcome::Value:
            m_stack.push(std::move(result));
            return;
        case ArithmeticOutcome::DivisionByZero:
            report(RuntimeError::DivisionByZero, rhsExpression->getFirstToken());
            return;
        case ArithmeticOutcome::Unsupported:
            abort();
            return;
        }
    }
    OpOverloadPtr overload = node->getOverloadedOperator();
    if (!overload) {
        abort();
        return;
    }
    Any result = m_context->callBinaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(lhs),
                                               std::move(rhs));
    if (result.isUndefined()) {
        report(RuntimeError::MissingImplementation, node->getOperatorToken());
        return;
    }
    addReflectionData(result, overload->getReturnType());
    m_stack.push(std::move(result));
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
