/*
 * Evaluates typed expression trees to Any values. evaluate dispatches on the node kind to
 * Any-returning visitors, which recurse through it for their subexpressions; any other kind goes
 * through accept, and the visitor overloads then push their result onto m_stack for visitOther to
 * pop. A failure goes through abort or report, and every visitor checks m_abort after each
 * sub-evaluation and gives up, so evalDynamic yields an empty Any. Names are read from the object
 * set by setThis. Globals are evaluated on demand with cycle detection, and const models become
 * shared singletons. Calls and overloaded operators go to the context under string keys, which
 * keepLookups(true) caches together with factory lookups.
 */
#include <tamble/ExpressionEvaluator.h>

#include "NumberLiteral.h"
#include "ObjectValue.h"
#include "PrimitiveArithmetic.h"

#include <tamble/Array.h>
#include <tamble/BaseChain.h>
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
    // An expression without a static type, or with a non-primitive one such as a model, gives
    // nullopt, which sends callers to the operator-overload path.
    TypePtr type = expression.getType();
    if (!type || !type->isPrimitiveType())
        return std::nullopt;
    return static_cast<const PrimitiveType&>(*type).getTypeType();
}

// The same object under the same ownership, so that assigning one to the
// other would change nothing.
template <class T>
bool isSamePointer(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Equal stored pointers alone would also match an aliasing pointer with a different owner;
    // owner_before in both directions also requires the same control block.
    return a == b && !a.owner_before(b) && !b.owner_before(a);
}

// The factory of the model or of its nearest base that has one, and the key
// it is registered under (empty when none has).
std::optional<FactoryMethod> nearestFactory(const EvaluatorContext& context, const ModelDeclaration* model,
                                            std::string& key) {
    // Walks from the model itself up through its bases, so a factory registered for the model wins
    // over one registered for a base; key holds the name of the level where the factory was found.
    for (BaseChainWalk walk(model); const ModelDeclaration* level = walk.next();) {
        key = level->getNameWithNamespace("::");
        if (std::optional<FactoryMethod> found = context.lookup(key))
            return found;
    }
    key.clear();
    return std::nullopt;
}

// Only the exact lexeme this matches; neither This nor thisx does.
bool isThis(const std::string& lexeme) { return lexeme.size() == 4 && lexeme.compare(0, 4, "this", 4) == 0; }

// Marks a global as being evaluated for as long as it lives.
class GlobalInProgress {
public:
    // Pushes on construction and pops on destruction, so the entry is removed even when evaluating
    // the global throws.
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
    // Clears the flag left by a previous evaluation; otherwise the first m_abort check would end
    // this one at once.
    m_abort = false;
    // Left over only when a conversion failure threw out of an entry point.
    while (!m_stack.empty())
        m_stack.pop();
    Any value = evaluate(expression);
    // Whatever a visitor returned before aborting is discarded, so a failed evaluation always
    // yields an empty Any.
    if (m_abort)
        value = Any();
    return value;
}

// Both are set before every assignment, mostly to what they already hold.
void ExpressionEvaluator::setThis(const ObjectPtr& object) {
    // Skipping the assignment when the pointer is unchanged avoids reference-count updates on the
    // common path.
    if (!isSamePointer(m_this, object))
        m_this = object;
}

void ExpressionEvaluator::setCurrentDocument(const DocPtr& document) {
    if (!isSamePointer(m_current_document, document))
        m_current_document = document;
}

Any ExpressionEvaluator::evaluate(const ExprPtr& pointer) {
    // A null subexpression, such as a missing receiver or operand, ends the evaluation instead of
    // being dereferenced.
    if (!pointer)
        return abort();
    Expression& expression = *pointer;
    // Every kind the evaluator visits is called directly: accept would first
    // ask the node for a shared pointer to itself, a weak-pointer lock per
    // node visited.
    switch (expression.getNodeType()) {
    case NodeType::Constant:
        return visitConstant(static_cast<Constant&>(expression));
    case NodeType::Call:
        return visitCall(static_cast<Call&>(expression));
    case NodeType::MemberAccess:
        return visitMemberAccess(static_cast<MemberAccess&>(expression));
    case NodeType::Array:
        return visitArray(static_cast<Array&>(expression));
    case NodeType::Unary:
        return visitUnary(static_cast<Unary&>(expression));
    case NodeType::BinaryOp:
        return visitBinaryOp(static_cast<BinaryOp&>(expression));
    case NodeType::Indexing:
        return visitIndexing(static_cast<Indexing&>(expression));
    default:
        // Kinds not listed here go through accept, and their visitor overloads may push a value
        // onto m_stack.
        return visitOther(expression);
    }
}

Any ExpressionEvaluator::visitOther(Expression& expression) {
    // Recording the depth detects a visit that pushed nothing, rather than popping a value that
    // belongs to an enclosing visit.
    size_t depth = m_stack.size();
    expression.accept(*this);
    if (m_abort)
        return Any();
    if (m_stack.size() <= depth)
        return abort();
    return pop();
}

template <class T>
void ExpressionEvaluator::push(T& node, Any (ExpressionEvaluator::*visit)(T&)) {
    // Bridges the accept-style overloads to the Any-returning visitors. The value is pushed for
    // visitOther to pop, and an aborted visit pushes nothing.
    Any value = (this->*visit)(node);
    if (!m_abort)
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

Any ExpressionEvaluator::report(error_code_t code, const Token& at) {
    // Without a current document, the error carries an empty source id.
    std::string source = m_current_document ? m_current_document->getSourceId() : std::string();
    m_error_reporter->reportError(Tamble::Error::create(code, at.line, at.column, source));
    // Reporting always ends the evaluation through abort.
    return abort();
}

void ExpressionEvaluator::keepLookups(bool keep) {
    // Turning caching off empties both caches and releases the nodes their entries keep alive.
    m_keep_lookups = keep;
    if (!keep) {
        m_keys.clear();
        m_factories.clear();
    }
}

template <class T, class Make>
std::string ExpressionEvaluator::keyOf(const std::shared_ptr<T>& node, Make make) {
    // With caching off, the key is rebuilt on every call.
    if (!m_keep_lookups)
        return make();
    auto kept = m_keys.find(node.get());
    if (kept == m_keys.end())
        kept = m_keys.emplace(node.get(), std::make_pair(NodePtr(node), make())).first;
    return kept->second.second;
}

// ---- literals and names ----

Any ExpressionEvaluator::visitConstant(Constant& node) {
    Token token = node.getToken();
    // Only numbers need the literal's static type, which chooses between integer and real parsing.
    if (token.type == TokenType::Number)
        return visitNumber(token, primitiveTypeOf(node));
    return visitConstant(node, token);
}

Any ExpressionEvaluator::visitConstant(Constant& node, const Token& token) {
    switch (token.type) {
    case TokenType::String:
    case TokenType::MultiLineString:
        return Any(node.asString());
    case TokenType::True:
        return Any(true);
    case TokenType::False:
        return Any(false);
    case TokenType::Identifier:
        return visitName(node, token);
    default:
        // Any other token kind is a malformed tree for a constant and ends the evaluation without
        // a report.
        return abort();
    }
}

Any ExpressionEvaluator::visitNumber(const Token& token, std::optional<PrimitiveTypeType> type) {
    // With type Int, 9223372036854775808 does not fit int64_t and reports IntOutOfBounds, while a
    // lexeme with no leading number reports InvalidExpression.
    if (type == PrimitiveTypeType::Int) {
        int64_t number = 0;
        switch (parseIntLiteral(token.lexeme, number)) {
        case LiteralOutcome::Value:
            return Any(number);
        case LiteralOutcome::NoNumber:
            return report(SyntaxError::InvalidExpression, token);
        case LiteralOutcome::OutOfRange:
            return report(RuntimeError::IntOutOfBounds, token);
        }
    }
    if (type == PrimitiveTypeType::Real) {
        double number = 0.0;
        // OutOfRange is not told apart here: by the parser's rules 1e999 rounds to an infinity and
        // is reported as InvalidExpression.
        if (parseRealLiteral(token.lexeme, number) != LiteralOutcome::Value)
            return report(SyntaxError::InvalidExpression, token);
        return Any(number);
    }
    // No type, or one that numbers do not have: a malformed tree.
    return abort();
}

Any ExpressionEvaluator::visitName(Constant& node, const Token& token) {
    TypePtr type = node.getType();
    // The checks run in order: this and method names, then globals, then const models; any other
    // name is read as a field of m_this.
    if (isThis(token.lexeme) || (type && type->isMethodDeclaration())) {
        // The bare name of a method stands for the object it is called on.
        return Any::fromObject(m_this);
    }
    NodePtr bound = node.getBoundNode();
    if (bound && bound->isVarDeclaration()) {
        const auto& variable = static_cast<const VarDeclaration&>(*bound);
        // A variable with no owning model is a global; one with an owning model falls through to
        // readName as a field.
        if (!variable.getOwningModel())
            return evaluateGlobal(variable, token);
    }
    if (bound && bound->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(bound);
        // Only a const model stands for a value, its shared instance; a non-const model name falls
        // through to readName.
        if (model->isConst())
            return instanceValue(model);
    }
    return readName(token);
}

Any ExpressionEvaluator::readName(const Token& token) {
    // Without a current object, every field read is Undefined and reported as NotInstantiated.
    Any value = m_this ? m_this->getDynamic(token.lexeme) : Any();
    if (value.isUndefined())
        report(RuntimeError::NotInstantiated, token);
    return value;
}

Any ExpressionEvaluator::evaluateGlobal(const VarDeclaration& variable, const Token& at) {
    const VarDeclaration* global = &variable;
    ExprPtr expression = variable.getValue();
    // A global already on the list is being evaluated further up this call chain. Evaluating it
    // again would recurse without end, so a cycle such as a = b, b = a reports NotInstantiated.
    bool inProgress =
        std::find(m_globals_in_progress.begin(), m_globals_in_progress.end(), global) != m_globals_in_progress.end();
    if (!expression || inProgress)
        return report(RuntimeError::NotInstantiated, at);
    GlobalInProgress guard(m_globals_in_progress, global);
    // The global's value is this node's value.
    return evaluate(expression);
}

// ---- calls and members ----

Any ExpressionEvaluator::visitCall(Call& node) {
    const std::vector<ExprPtr>& argumentExpressions = node.getArguments();
    std::vector<Any> arguments;
    arguments.reserve(argumentExpressions.size());
    // Arguments are evaluated left to right, before the receiver, and the first failure stops the
    // rest.
    for (const ExprPtr& argument : argumentExpressions) {
        arguments.push_back(evaluate(argument));
        if (m_abort)
            return Any();
    }

    MethodDeclPtr method = node.getMethod();
    if (!method)
        return abort();
    ExprPtr receiver = node.getReceiver();
    Any result;
    if (method->isStatic()) {
        ModelDeclPtr owner = method->getOwningModel();
        if (!owner) {
            SPDLOG_ERROR("Missing owning model on method declaration {}", method->getName());
            return abort();
        }
        // The receiver only names the method; it is not evaluated.
        std::string key = keyOf(method, [&] { return owner->getNameWithNamespace("::") + "::" + method->getName(); });
        // The key is the owner's ::-qualified name, then ::, then the method name. For example,
        // owner geo::Shape and method area give geo::Shape::area.
        result = m_context->callStaticMethod(std::move(key), std::move(arguments));
    } else {
        Any receiverValue = evaluate(receiver);
        if (m_abort)
            return Any();
        // objectOf throws when the receiver value holds no object, so the exception leaves the
        // evaluator instead of being reported.
        result = objectOf(receiverValue)->callDynamic(method->getName(), arguments);
    }

    // An Undefined result means no implementation answered. The error is placed at the receiver's
    // last token, or at the call's own last token when there is no receiver.
    if (result.isUndefined())
        return report(RuntimeError::MissingImplementation, receiver ? receiver->getLastToken() : node.getLastToken());
    // An object returned by a call gets the declared return model when it names none.
    if (result.isObject())
        addReflectionData(result, method->getReturnType());
    return result;
}

Any ExpressionEvaluator::visitMemberAccess(MemberAccess& node) {
    NodePtr member = node.getMember();
    if (!member)
        return abort();
    if (member->isMethodDeclaration()) {
        // The receiver's value is the object the method is called on.
        return evaluate(node.getReceiver());
    }
    if (member->isModelDeclaration()) {
        auto model = std::static_pointer_cast<ModelDeclaration>(member);
        if (!model->isConst()) {
            SPDLOG_ERROR("Member access with non-const model member not supported");
            return abort();
        }
        return instanceValue(model);
    }
    if (!member->isVarDeclaration())
        return abort();
    const auto& variable = static_cast<const VarDeclaration&>(*member);
    // A member naming a global is evaluated as that global, and its receiver is never evaluated.
    if (!variable.getOwningModel())
        return evaluateGlobal(variable, node.getLastToken());
    Any receiver = evaluate(node.getReceiver());
    if (m_abort)
        return Any();
    return readMember(node, *objectOf(receiver), variable.getName());
}

Any ExpressionEvaluator::readMember(MemberAccess& node, const Object& receiver, const std::string& field) {
    Any value = receiver.getDynamic(field);
    if (value.isUndefined())
        report(RuntimeError::NotInstantiated, node.getLastToken());
    return value;
}

// ---- arrays ----

Any ExpressionEvaluator::visitArray(Array& node) {
    const std::vector<ExprPtr>& elementExpressions = node.getElements();
    std::vector<Any> elements;
    elements.reserve(elementExpressions.size());
    for (const ExprPtr& element : elementExpressions) {
        elements.push_back(evaluate(element));
        if (m_abort)
            return Any();
    }
    return Any(std::move(elements));
}

Any ExpressionEvaluator::visitIndexing(Indexing& node) {
    // The receiver is evaluated before the index, and a failure in it skips the index.
    Any receiver = evaluate(node.getReceiver());
    if (m_abort)
        return Any();
    ExprPtr indexExpression = node.getIndex();
    Any index = evaluate(indexExpression);
    if (m_abort)
        return Any();
    // A non-array receiver or a non-Int index is a malformed tree and ends the evaluation without
    // a report.
    if (!receiver.isArray() || !index.isInt())
        return abort();
    const std::vector<Any>& elements = receiver.asArray();
    // A negative index compares as a huge one.
    uint64_t position = static_cast<uint64_t>(index.asInt());
    // For example, an index of -1 becomes 18446744073709551615, which no array size reaches, so it
    // is reported as out of bounds at the index expression.
    if (position >= elements.size())
        return report(RuntimeError::IndexOutOfBounds, indexExpression->getFirstToken());
    return elements[position];
}

// ---- operators ----

Any ExpressionEvaluator::visitUnary(Unary& node) {
    ExprPtr operandExpression = node.getOperand();
    Any operand = evaluate(operandExpression);
    if (m_abort)
        return Any();
    // Negation is primitive whenever the operand's static type is primitive; only otherwise is the
    // overloaded operator consulted.
    if (std::optional<PrimitiveTypeType> type = primitiveTypeOf(*operandExpression)) {
        ArithmeticOutcome outcome;
        Any result = primitiveNegate(*type, operand, outcome);
        // An unsupported type aborts, and the Undefined result is returned for callers to discard.
        if (outcome != ArithmeticOutcome::Value)
            abort();
        return result;
    }
    OpOverloadPtr overload = node.getOverloadedOperator();
    if (!overload)
        return abort();
    Any result =
        m_context->callUnaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(operand));
    // An Undefined result means no operator implementation answered; the error is placed at the
    // operator token.
    if (result.isUndefined())
        return report(RuntimeError::MissingImplementation, node.getOperatorToken());
    if (result.isObject())
        addReflectionData(result, overload->getReturnType());
    return result;
}

Any ExpressionEvaluator::visitBinaryOp(BinaryOp& node) {
    ExprPtr lhsExpression = node.getLhs();
    ExprPtr rhsExpression = node.getRhs();
    std::optional<PrimitiveTypeType> leftType;
    // The left operand is evaluated first, and a failure there means the right operand is never
    // evaluated.
    Any lhs = operand(lhsExpression, leftType);
    if (m_abort)
        return Any();
    std::optional<PrimitiveTypeType> rightType;
    Any rhs = operand(rhsExpression, rightType);
    if (m_abort)
        return Any();

    // Primitive arithmetic needs both static types to be primitive; a model on either side uses
    // the overloaded operator.
    if (leftType && rightType)
        return primitiveResult(node, *rhsExpression, *leftType, *rightType, lhs, rhs);
    OpOverloadPtr overload = node.getOverloadedOperator();
    if (!overload)
        return abort();
    Any result = m_context->callBinaryOperator(keyOf(overload, [&] { return overload->toKey(); }), std::move(lhs),
                                               std::move(rhs));
    if (result.isUndefined())
        return report(RuntimeError::MissingImplementation, node.getOperatorToken());
    if (result.isObject())
        addReflectionData(result, overload->getReturnType());
    return result;
}

Any ExpressionEvaluator::operand(const ExprPtr& expression, std::optional<PrimitiveTypeType>& type) {
    // Non-literals, and a null expression, which evaluate rejects, go through typedValue.
    if (!expression || !expression->isConstant())
        return typedValue(expression, type);
    // A literal's static type serves both to read it and for the operation.
    auto& constant = static_cast<Constant&>(*expression);
    type = primitiveTypeOf(constant);
    Token token = constant.getToken();
    if (token.type == TokenType::Number)
        return visitNumber(token, type);
    // Non-number literals call the two-argument visitConstant directly, reusing the token already
    // fetched.
    return visitConstant(constant, token);
}

Any ExpressionEvaluator::typedValue(const ExprPtr& expression, std::optional<PrimitiveTypeType>& type) {
    Any value = evaluate(expression);
    // The type is set only after a successful evaluation, so the expression is known to be
    // non-null.
    if (!m_abort)
        type = primitiveTypeOf(*expression);
    return value;
}

Any ExpressionEvaluator::primitiveResult(BinaryOp& node, Expression& rhsExpression, PrimitiveTypeType leftType,
                                         PrimitiveTypeType rightType, const Any& lhs, const Any& rhs) {
    ArithmeticOutcome outcome;
    Any result = primitiveBinary(node.getOpStr(), leftType, rightType, lhs, rhs, outcome);
    // Division by zero is reported at the right operand's first token; an unsupported operator
    // ends the evaluation without a report.
    if (outcome == ArithmeticOutcome::DivisionByZero)
        report(RuntimeError::DivisionByZero, rhsExpression.getFirstToken());
    else if (outcome == ArithmeticOutcome::Unsupported)
        abort();
    return result;
}

// ---- instances ----

void ExpressionEvaluator::addReflectionData(const Any& value, const TypePtr& type) {
    if (!value.isObject() || !type || !type->isModelDeclaration())
        return;
    ObjectPtr object = value.asObject();
    // An object that already names its model keeps it; only objects without one take the declared
    // type.
    if (object && !object->m_model_decl)
        object->m_model_decl = type->asModelDeclaration();
}

Any ExpressionEvaluator::instanceValue(const ModelDeclPtr& model) {
    ObjectPtr instance = createInstance(model, nullptr);
    // A factory that made nothing was logged; the expression ends there.
    return instance ? Any::fromObject(std::move(instance)) : abort();
}

std::optional<FactoryMethod> ExpressionEvaluator::lookupExternalFactoryMethod(const ModelDeclPtr& model) {
    // Both a found factory and its absence are cached, so a model with no factory does not walk
    // its base chain again.
    if (m_keep_lookups) {
        auto kept = m_factories.find(model.get());
        if (kept != m_factories.end())
            return kept->second.second;
    }
    std::string key;
    std::optional<FactoryMethod> found = nearestFactory(*m_context, model.get(), key);
    // The entry holds the model, so its address stays unique while it is cached.
    if (m_keep_lookups)
        m_factories.emplace(model.get(), std::make_pair(NodePtr(model), found));
    return found;
}

ObjectPtr ExpressionEvaluator::createInstance(const ModelDeclPtr& model, ObjectPtr owner) {
    if (!model)
        return nullptr;
    // Const models are singletons: the first instance made is returned for every later request.
    if (model->isConst()) {
        auto shared = m_singletons.find(model);
        if (shared != m_singletons.end())
            return shared->second;
    }
    std::optional<FactoryMethod> factory = lookupExternalFactoryMethod(model);
    // With no factory anywhere in the base chain, a plain Object is made.
    ObjectPtr object = factory ? (*factory)() : std::make_shared<Object>();
    if (!object) {
        std::string key;
        // The base chain is walked again only to name the factory in the log message.
        nearestFactory(*m_context, model.get(), key);
        SPDLOG_ERROR("Factory {} returned no instance for model {}", key, model->getNameWithNamespace("::"));
        return nullptr;
    }
    // The concrete model is recorded even when the factory was registered for a base.
    object->m_model_decl = model;
    if (model->isConst()) {
        // A singleton is named by its dot-qualified model name and takes no owner; every other
        // instance keeps the owner passed in.
        object->setName(model->getNameWithNamespace("."));
        m_singletons.emplace(model, object);
    } else {
        object->m_owner = std::move(owner);
    }
    return object;
}

} // namespace Tamble::Core
