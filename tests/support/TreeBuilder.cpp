/*
 * Builds Tamble syntax trees by hand in the state analysis leaves them: each node gets tokens and,
 * where its kind has them, its bound declaration, owner and resolved type. Every factory that
 * calls keep records its node in m_nodes. release, which the destructor also runs, clears those
 * nodes' links and types. All tokens come from one column counter, so they are ordered by
 * creation. sortInDeclarationOrder walks a model, its bases and its non-const model fields to
 * produce the sorted assignment steps, and attaches them to the model.
 */
#include "support/TreeBuilder.h"

#include <tamble/Annotation.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/DeclaredName.h>
#include <tamble/Document.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <optional>
#include <stdexcept>

using namespace Tamble;

namespace TambleTest {

namespace {

// Splits on every occurrence of separator. Empty text gives no parts, while adjacent or trailing
// separators give empty parts; e.g. split("a..b", ".") is {"a", "", "b"} and split("Math::Sub",
// "::") is {"Math", "Sub"}.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t start = 0;
    for (;;) {
        // For the last part find returns npos, and substr with the count npos - start takes the
        // rest of the text.
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + separator.size();
    }
}

// Gives the primitive kind of a type, or nullopt when it is no PrimitiveType; binary uses it to
// choose between Int and Real.
std::optional<PrimitiveTypeType> primitiveOf(const TypePtr& type) {
    if (const auto* primitive = node_cast<PrimitiveType>(type))
        return primitive->getTypeType();
    return std::nullopt;
}

// Fields along a dotted path from `model`, each found through the declared
// model type of the one before.
std::vector<VarDeclPtr> resolveFields(const ModelDeclPtr& model, const std::string& dotted) {
    std::vector<VarDeclPtr> fields;
    ModelDeclPtr current = model;
    for (const std::string& segment : split(dotted, ".")) {
        // Each segment is looked up as a VarDeclaration member of the model reached so far. A
        // missing segment throws std::invalid_argument naming the segment and the whole path.
        NodePtr found = current ? current->findFirstMemberOfType(segment, NodeType::VarDeclaration) : nullptr;
        if (!found)
            throw std::invalid_argument("no field " + segment + " on the path " + dotted);
        VarDeclPtr field = found->asVarDeclaration();
        fields.push_back(field);
        TypePtr type = field->getType();
        // A field whose type is not a model leaves current null, so any further segment fails; on
        // Transform, "position.x" resolves but "position.x.y" throws at y.
        current = type ? type->asModelDeclaration() : nullptr;
    }
    return fields;
}

// Drops every link that can lead back up or sideways in a tree.
void unbind(const NodePtr& node) {
    // Each case clears the owner, base, sort, type, value, bound node, overload or resolved member
    // that the factories below set on that kind of node.
    switch (node->getNodeType()) {
    case NodeType::ModelDeclaration: {
        auto* model = node_cast<ModelDeclaration>(node);
        model->setOwningDocument(nullptr);
        model->setExtends(nullptr);
        // Clearing the sort drops the SortedAssignment steps attached by setSort; the builder does
        // not keep those steps itself.
        model->setTopologicalSort({});
        break;
    }
    case NodeType::VarDeclaration: {
        auto* variable = node_cast<VarDeclaration>(node);
        variable->setOwningModel(nullptr);
        variable->setOwningDocument(nullptr);
        variable->setType(nullptr);
        variable->setValue(nullptr);
        break;
    }
    case NodeType::VarAssignment:
        node_cast<VarAssignment>(node)->setOwningModel(nullptr);
        node_cast<VarAssignment>(node)->setType({});
        break;
    case NodeType::MethodDeclaration:
        node_cast<MethodDeclaration>(node)->setOwningModel(nullptr);
        node_cast<MethodDeclaration>(node)->setReturnType(nullptr);
        break;
    case NodeType::Parameter:
        node_cast<Parameter>(node)->setType(nullptr);
        break;
    case NodeType::OperatorOverload:
        node_cast<OperatorOverload>(node)->setOwningDocument(nullptr);
        node_cast<OperatorOverload>(node)->setReturnType(nullptr);
        break;
    case NodeType::Annotation:
        node_cast<Annotation>(node)->setOwningModel(nullptr);
        break;
    case NodeType::Constant:
        node_cast<Constant>(node)->setBoundNode(nullptr);
        break;
    case NodeType::BinaryOp:
        node_cast<BinaryOp>(node)->setOverloadedOperator(nullptr);
        break;
    case NodeType::Unary:
        node_cast<Unary>(node)->setOverloadedOperator(nullptr);
        break;
    case NodeType::MemberAccess:
        node_cast<MemberAccess>(node)->setMember(nullptr);
        break;
    case NodeType::Call:
        node_cast<Call>(node)->setMethod(nullptr);
        break;
    default:
        break;
    }
    // Every expression also loses its resolved type, whatever case ran above.
    if (ExprPtr expression = std::dynamic_pointer_cast<Expression>(node))
        expression->setType(nullptr);
}

} // namespace

// Trees still held elsewhere outlive the builder but lose their links and types, so they cannot be
// evaluated after it is destroyed.
TreeBuilder::~TreeBuilder() { release(); }

// Unbinds every kept node and then forgets it. A second call finds nothing, and nodes created
// afterwards are kept anew.
void TreeBuilder::release() {
    for (const NodePtr& node : m_nodes)
        unbind(node);
    m_nodes.clear();
}

// ---- tokens and types ----

Token TreeBuilder::token(TokenType type, const std::string& lexeme) {
    return Token(type, std::string(lexeme), 1, ++m_column);
}

// Each dotted part becomes an Identifier token; declared types, bases and return types are written
// this way from their toString.
std::vector<Token> TreeBuilder::segments(const std::string& dotted) {
    std::vector<Token> tokens;
    for (const std::string& part : split(dotted, "."))
        tokens.push_back(token(TokenType::Identifier, part));
    return tokens;
}

// Each call makes a new PrimitiveType node. These nodes are not kept, so release does not unbind
// them.
PrimitiveTypePtr TreeBuilder::realType() { return PrimitiveType::create(PrimitiveTypeType::Real); }
PrimitiveTypePtr TreeBuilder::intType() { return PrimitiveType::create(PrimitiveTypeType::Int); }
PrimitiveTypePtr TreeBuilder::boolType() { return PrimitiveType::create(PrimitiveTypeType::Bool); }
PrimitiveTypePtr TreeBuilder::stringType() { return PrimitiveType::create(PrimitiveTypeType::String); }

// ---- literals and names ----

ConstantPtr TreeBuilder::intLit(const std::string& lexeme) { return number(lexeme, intType()); }

ConstantPtr TreeBuilder::realLit(const std::string& lexeme) { return number(lexeme, realType()); }

// The lexeme is stored as given and only the type tells Int from Real; e.g. realLit("1") is a Real
// constant.
ConstantPtr TreeBuilder::number(const std::string& lexeme, const TypePtr& type) {
    ConstantPtr constant = keep(Constant::create(token(TokenType::Number, lexeme)));
    constant->setType(type);
    return constant;
}

ConstantPtr TreeBuilder::stringLit(const std::string& text) {
    // The lexeme is the text wrapped in double quotes; e.g. stringLit("ab") has the four-character
    // lexeme "ab" with its quotes.
    ConstantPtr constant = keep(Constant::create(token(TokenType::String, "\"" + text + "\"")));
    constant->setType(stringType());
    return constant;
}

ConstantPtr TreeBuilder::boolLit(bool value) {
    ConstantPtr constant =
        keep(Constant::create(value ? token(TokenType::True, "true") : token(TokenType::False, "false")));
    constant->setType(boolType());
    return constant;
}

// A name is an Identifier constant bound to the node it names and carrying the given type.
ConstantPtr TreeBuilder::name(const std::string& lexeme, const NodePtr& bound, const TypePtr& type) {
    ConstantPtr constant = keep(Constant::create(token(TokenType::Identifier, lexeme)));
    constant->setBoundNode(bound);
    constant->setType(type);
    return constant;
}

ConstantPtr TreeBuilder::ref(const VarDeclPtr& declaration) {
    // A field reference is typed by the field's declared type, so member accesses on it can
    // resolve further fields.
    return name(declaration->getName(), declaration, declaration->getType());
}

// A model used as a name is typed by the model itself.
ConstantPtr TreeBuilder::ref(const ModelDeclPtr& model) { return name(model->getName(), model, model); }

ConstantPtr TreeBuilder::thisRef() { return name("this"); }

// ---- operations ----

BinaryOpPtr TreeBuilder::binary(const ExprPtr& lhs, const std::string& op, const ExprPtr& rhs, const TypePtr& type,
                                const OpOverloadPtr& overload) {
    // The node's span is reset to run from the left operand's first token to the right operand's
    // last; a missing operand leaves that end as created.
    BinaryOpPtr operation = keep(BinaryOp::create(lhs, rhs, token(TokenType::Operator, op)));
    operation->setOverloadedOperator(overload);
    if (lhs)
        operation->setFirstToken(lhs->getFirstToken());
    if (rhs)
        operation->setLastToken(rhs->getLastToken());
    // The result type is the given type, else the overload's return type. Otherwise, with two
    // primitive operands, it is Int when both are Int and op is not "/", else Real; e.g. 1 + 2 is
    // Int, while 1 / 2 and 1 + 2.5 are Real. A non-primitive or untyped operand leaves the type
    // null.
    TypePtr resultType = type;
    if (!resultType && overload)
        resultType = overload->getReturnType();
    if (!resultType) {
        auto left = primitiveOf(lhs ? lhs->getType() : nullptr);
        auto right = primitiveOf(rhs ? rhs->getType() : nullptr);
        if (left && right) {
            bool bothInt = *left == PrimitiveTypeType::Int && *right == PrimitiveTypeType::Int;
            resultType = (op != "/" && bothInt) ? TypePtr(intType()) : TypePtr(realType());
        }
    }
    operation->setType(resultType);
    return operation;
}

UnaryPtr TreeBuilder::unary(const std::string& op, const ExprPtr& operand, const TypePtr& type,
                            const OpOverloadPtr& overload) {
    UnaryPtr operation = keep(Unary::create(token(TokenType::Operator, op), operand));
    operation->setOverloadedOperator(overload);
    // The result type is the given type, else the overload's return type, else the operand's own
    // type, so -x keeps x's type.
    TypePtr resultType = type;
    if (!resultType && overload)
        resultType = overload->getReturnType();
    if (!resultType && operand)
        resultType = operand->getType();
    operation->setType(resultType);
    return operation;
}

MemberAccessPtr TreeBuilder::member(const ExprPtr& receiver, const NodePtr& declaration) {
    // A method is named and typed by itself; a field or model as a path names it.
    bool isMethod = declaration && declaration->isMethodDeclaration();
    std::string memberName = isMethod ? declaredName(*declaration) : SortedAssignment::resolveName(declaration);
    TypePtr type = isMethod ? declaration->asMethodDeclaration() : SortedAssignment::resolveTypeOrNull(declaration);
    Token memberToken = token(TokenType::Identifier, memberName);
    MemberAccessPtr access = keep(MemberAccess::create(receiver, memberToken));
    access->setMember(declaration);
    access->setType(type);
    // The access spans from the receiver's first token to its own member token; with no receiver
    // it starts at the member token.
    access->setFirstToken(receiver ? receiver->getFirstToken() : memberToken);
    access->setLastToken(memberToken);
    return access;
}

CallPtr TreeBuilder::staticCall(const MethodDeclPtr& method, const std::vector<ExprPtr>& arguments) {
    return memberCall(nullptr, method, arguments);
}

CallPtr TreeBuilder::memberCall(const ExprPtr& receiver, const MethodDeclPtr& method,
                                const std::vector<ExprPtr>& arguments) {
    // A static call's callee is a bare name bound to and typed by the method; a member call's
    // callee is a member access on the receiver.
    ExprPtr callee = receiver ? ExprPtr(member(receiver, method)) : ExprPtr(name(method->getName(), method, method));
    CallPtr call = keep(Call::create(callee, arguments));
    call->setMethod(method);
    // The call takes the method's declared return type. Its closing paren is a fresh token, so the
    // call ends at the newest column.
    call->setType(method->getReturnType());
    call->setFirstToken(callee->getFirstToken());
    call->setLastToken(token(TokenType::RightParen, ")"));
    return call;
}

ArrayPtr TreeBuilder::array(const std::vector<ExprPtr>& elements, const TypePtr& type) {
    Token left = token(TokenType::LeftBracket, "[");
    // The array carries only the type the caller passes; its elements are not inspected.
    ArrayPtr literal = keep(Array::create(elements, left, token(TokenType::RightBracket, "]")));
    literal->setType(type);
    return literal;
}

IndexingPtr TreeBuilder::index(const ExprPtr& receiver, const ExprPtr& index, const TypePtr& type) {
    IndexingPtr indexing = keep(Indexing::create(receiver, index));
    // Spans from the receiver's first token to a fresh "]" token; a null receiver leaves the first
    // token as created.
    if (receiver)
        indexing->setFirstToken(receiver->getFirstToken());
    indexing->setLastToken(token(TokenType::RightBracket, "]"));
    indexing->setType(type);
    return indexing;
}

// ---- declarations ----

DocPtr TreeBuilder::document(const std::string& nameSpace, const std::string& sourceId) {
    // Documents are not kept, and unbind has no case for them. Their member lists stay as built.
    // Each "::" part of nameSpace becomes a namespace segment, and an empty nameSpace gives none.
    DocPtr doc = Document::create(sourceId, {});
    for (const std::string& segment : split(nameSpace, "::"))
        doc->appendToNamespace(segment);
    return doc;
}

ModelDeclPtr TreeBuilder::makeModel(const DocPtr& document, const std::string& name, const ModelDeclPtr& base,
                                    bool isConst) {
    // A plain model gets a default Token as its qualifier.
    Token qualifier = isConst ? token(TokenType::Const, "const") : Token();
    // The base's toString is split on dots into extends tokens, and the resolved base is also set
    // directly.
    std::vector<Token> extends = base ? segments(base->toString()) : std::vector<Token>();
    ModelDeclPtr model =
        keep(ModelDeclaration::create(qualifier, token(TokenType::Identifier, name), extends, {}, {}));
    model->setExtends(base);
    // A null document leaves the model unattached, and fields added to it later get no owning
    // document either.
    if (document) {
        model->setOwningDocument(document);
        document->appendToMembers(model);
    }
    return model;
}

ModelDeclPtr TreeBuilder::model(const DocPtr& document, const std::string& name, const ModelDeclPtr& base) {
    return makeModel(document, name, base, false);
}

ModelDeclPtr TreeBuilder::constModel(const DocPtr& document, const std::string& name, const ModelDeclPtr& base) {
    return makeModel(document, name, base, true);
}

VarDeclPtr TreeBuilder::field(const ModelDeclPtr& model, const std::string& name, const TypePtr& type,
                              const ExprPtr& value) {
    // The owning document is copied from the model when the field is declared. model must not be
    // null.
    std::vector<Token> typeSegments = type ? segments(type->toString()) : std::vector<Token>();
    VarDeclPtr declaration =
        keep(VarDeclaration::create(token(TokenType::Identifier, name), Token(), typeSegments, value));
    // A null value means no default; emitSteps then lets the type decide whether a nested instance
    // step is made.
    declaration->setType(type);
    declaration->setOwningModel(model);
    declaration->setOwningDocument(model->getOwningDocument());
    model->appendToMembers(declaration);
    return declaration;
}

VarDeclPtr TreeBuilder::global(const DocPtr& document, const std::string& name, const TypePtr& type,
                               const ExprPtr& value) {
    // Like field, but owned by the document alone, with no owning model.
    std::vector<Token> typeSegments = type ? segments(type->toString()) : std::vector<Token>();
    VarDeclPtr declaration =
        keep(VarDeclaration::create(token(TokenType::Identifier, name), Token(), typeSegments, value));
    declaration->setType(type);
    declaration->setOwningDocument(document);
    document->appendToMembers(declaration);
    return declaration;
}

std::vector<ParamPtr> TreeBuilder::makeParameters(const std::vector<TypePtr>& types) {
    std::vector<ParamPtr> parameters;
    for (size_t i = 0; i < types.size(); ++i) {
        std::vector<Token> typeSegments = types[i] ? segments(types[i]->toString()) : std::vector<Token>();
        // Parameters are named p0, p1, ... by position and typed from the given list.
        ParamPtr parameter =
            keep(Parameter::create(token(TokenType::Identifier, "p" + std::to_string(i)), typeSegments));
        parameter->setType(types[i]);
        parameters.push_back(parameter);
    }
    return parameters;
}

MethodDeclPtr TreeBuilder::makeMethod(const ModelDeclPtr& model, const std::string& name, const TypePtr& returnType,
                                      const std::vector<TypePtr>& parameterTypes, bool isStatic) {
    // Instance methods get an fn qualifier token, static ones a static token. The owning model is
    // set, but not an owning document.
    Token qualifier = isStatic ? token(TokenType::Static, "static") : token(TokenType::Fn, "fn");
    std::vector<Token> returnSegments = returnType ? segments(returnType->toString()) : std::vector<Token>();
    MethodDeclPtr method = keep(MethodDeclaration::create(qualifier, token(TokenType::Identifier, name),
                                                          makeParameters(parameterTypes), returnSegments));
    method->setReturnType(returnType);
    method->setOwningModel(model);
    model->appendToMembers(method);
    return method;
}

MethodDeclPtr TreeBuilder::method(const ModelDeclPtr& model, const std::string& name, const TypePtr& returnType,
                                  const std::vector<TypePtr>& parameterTypes) {
    return makeMethod(model, name, returnType, parameterTypes, false);
}

MethodDeclPtr TreeBuilder::staticMethod(const ModelDeclPtr& model, const std::string& name,
                                        const TypePtr& returnType, const std::vector<TypePtr>& parameterTypes) {
    return makeMethod(model, name, returnType, parameterTypes, true);
}

OpOverloadPtr TreeBuilder::operatorOverload(const DocPtr& document, const std::string& symbol,
                                            const std::vector<TypePtr>& operandTypes, const TypePtr& returnType) {
    std::vector<Token> returnSegments = returnType ? segments(returnType->toString()) : std::vector<Token>();
    OpOverloadPtr overload = keep(
        OperatorOverload::create(token(TokenType::Operator, symbol), makeParameters(operandTypes), returnSegments));
    overload->setReturnType(returnType);
    overload->setOwningDocument(document);
    document->appendToMembers(overload);
    return overload;
}

AnnotationPtr TreeBuilder::annotation(const ModelDeclPtr& model, const std::string& name, const ExprPtr& value) {
    // The annotation goes into the model's annotation list, not its members, so emitSteps never
    // sees it.
    AnnotationPtr annotation = keep(Annotation::create(token(TokenType::Identifier, name), value));
    annotation->setOwningModel(model);
    model->appendToAnnotations(annotation);
    return annotation;
}

VarAssignPtr TreeBuilder::assign(const ModelDeclPtr& model, const std::string& dottedPath, const ExprPtr& value) {
    // The fields are resolved before any node is created. A bad path throws std::invalid_argument
    // and leaves nothing in the model.
    std::vector<VarDeclPtr> bound = resolveFields(model, dottedPath);
    VarAssignPtr assignment = keep(VarAssignment::create(segments(dottedPath), value));
    // The assignment's type holds the resolved field chain, which emitSteps appends to the model's
    // path prefix.
    assignment->setType(bound);
    assignment->setOwningModel(model);
    model->appendToMembers(assignment);
    return assignment;
}

// ---- sorted assignments ----

std::vector<NodePtr> TreeBuilder::path(const ModelDeclPtr& root, const std::string& dotted) {
    // e.g. path(root, "a.pin") is {root, a, pin}, and an empty path is just {root}.
    std::vector<NodePtr> nodes = {root};
    for (const VarDeclPtr& field : resolveFields(root, dotted))
        nodes.push_back(field);
    return nodes;
}

SortedAssignmentPtr TreeBuilder::sorted(const ModelDeclPtr& root, const std::string& target, const ExprPtr& value,
                                        const NodePtr& source, const std::string& thisPath) {
    std::vector<NodePtr> targetPath = path(root, target);
    // An empty thisPath gives no this nodes. The source defaults to the target's last node, which
    // is root itself for an empty target. The builder does not keep the step it returns.
    std::vector<NodePtr> thisNodes = thisPath.empty() ? std::vector<NodePtr>() : path(root, thisPath);
    NodePtr from = source ? source : targetPath.back();
    return SortedAssignment::create(thisNodes, targetPath, 0, 0, 0, true, value, from);
}

void TreeBuilder::setSort(const ModelDeclPtr& model, const std::vector<SortedAssignmentPtr>& order) {
    model->setTopologicalSort(order);
    keep(model); // unbound on release, also when built elsewhere
}

std::vector<SortedAssignmentPtr> TreeBuilder::sortInDeclarationOrder(const ModelDeclPtr& model) {
    std::vector<SortedAssignmentPtr> order;
    // Starts with the model itself as the whole path prefix, no this nodes and depth 0. Fields
    // nested more than eight levels deep silently emit nothing.
    emitSteps(model, {model}, {}, 0, order);
    setSort(model, order);
    return order;
}

void TreeBuilder::emitSteps(const ModelDeclPtr& model, const std::vector<NodePtr>& prefix,
                            const std::vector<NodePtr>& thisPrefix, size_t depth,
                            std::vector<SortedAssignmentPtr>& out) {
    // A model whose fields contain itself would not end.
    if (depth > 8)
        return;
    // Collects the extends chain, base first, so that inherited members are walked before the
    // model's own. At most 33 levels are collected, which also ends a cycle of bases.
    std::vector<ModelDeclPtr> chain;
    for (ModelDeclPtr level = model; level && chain.size() <= 32; level = level->getExtends())
        chain.insert(chain.begin(), level);

    for (const ModelDeclPtr& level : chain) {
        for (const NodePtr& member : level->getMembers()) {
            // This pass handles field declarations only; assignments wait for the second pass.
            const auto* field = node_cast<VarDeclaration>(member);
            if (!field)
                continue;
            // A redeclaration nearer to the model replaces this one.
            if (model->findFirstMemberOfType(field->getName(), NodeType::VarDeclaration) != member)
                continue;
            std::vector<NodePtr> target = prefix;
            target.push_back(member);
            // A field with a default value gets one step assigning it, with the field as its
            // source, and its model type is not expanded.
            if (field->getValue()) {
                out.push_back(SortedAssignment::create(thisPrefix, target, 0, 0, 0, true, field->getValue(), member));
                continue;
            }
            TypePtr type = field->getType();
            ModelDeclPtr fieldModel = type ? type->asModelDeclaration() : nullptr;
            // A field with no value gets no step when it is untyped, primitive or of a const
            // model; the untyped array fields of PhysicsModels rely on this.
            if (!fieldModel || fieldModel->isConst())
                continue;
            // A nested model field gets a step with no value, then its own model's steps, using
            // the field's path as both target prefix and this prefix. E.g.
            // Kinematics.local_transform gives [k, local_transform], then [k, local_transform,
            // position] = fromXYZ(0, 0, 0) with this [k, local_transform].
            out.push_back(SortedAssignment::create(thisPrefix, target, 0, 0, 0, true, nullptr, member));
            emitSteps(fieldModel, target, target, depth + 1, out);
        }
    }
    // Assignment steps follow every field step of this model, including those emitted for its
    // nested fields, again base first. A nested model's own assignments therefore come before this
    // model's.
    for (const ModelDeclPtr& level : chain) {
        for (const NodePtr& member : level->getMembers()) {
            const auto* assignment = node_cast<VarAssignment>(member);
            if (!assignment)
                continue;
            // The target is the prefix plus the field chain that assign resolved; e.g. prefix
            // [root] and "a.pin.main_axis" give [root, a, pin, main_axis].
            std::vector<NodePtr> target = prefix;
            for (const VarDeclPtr& field : assignment->getType())
                target.push_back(field);
            // The step's source is the assignment node, and its this nodes are the same prefix as
            // for the fields.
            out.push_back(SortedAssignment::create(thisPrefix, target, 0, 0, 0, true, assignment->getValue(), member));
        }
    }
}

} // namespace TambleTest
