/*
 * Walks a model's sorted assignments the way an evaluator would visit them, but only reads,
 * folding each visited piece into a 64-bit sum. Tokens add their lexeme length plus their type
 * number, other nodes the low byte of their address, and named declarations their name length.
 * walk recurses over expression kinds by switching on the node type and casting to the matching
 * class, while walkPath handles the assignments' paths. Unsigned addition wraps, so the sum only
 * has to depend on every read, not mean anything.
 */
#include "BareWalk.h"

#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Unary.h>
#include <tamble/VarDeclaration.h>

#include <string>
#include <vector>

namespace TambleBench {

namespace {

using namespace Tamble;

uint64_t read(const Token& token) { return token.lexeme.size() + static_cast<uint64_t>(token.type); }

// Only the low eight bits of the address count: a node at 0x7f1234a3 adds 0xa3, that is 163.
uint64_t read(const NodePtr& node) { return reinterpret_cast<uintptr_t>(node.get()) & 0xff; }

uint64_t walk(const ExprPtr& pointer) {
    // A null child adds 0, so callers pass children without checking them.
    if (!pointer)
        return 0;
    const Expression& expression = *pointer;
    uint64_t sum = read(expression.type());
    // Each case relies on getNodeType matching the object's class for the static_cast; kinds not
    // listed add only their type.
    switch (expression.getNodeType()) {
    case NodeType::Constant: {
        const auto& constant = static_cast<const Constant&>(expression);
        return sum + read(constant.token()) + read(constant.boundNode());
    }
    case NodeType::BinaryOp: {
        const auto& operation = static_cast<const BinaryOp&>(expression);
        return sum + read(operation.operatorToken()) + walk(operation.lhs()) + walk(operation.rhs());
    }
    case NodeType::Unary: {
        const auto& operation = static_cast<const Unary&>(expression);
        return sum + read(operation.operatorToken()) + walk(operation.operand());
    }
    case NodeType::MemberAccess: {
        const auto& access = static_cast<const MemberAccess&>(expression);
        const NodePtr& member = access.member();
        // A member that is not a variable declaration adds nothing of its own, only its receiver's
        // walk.
        if (member && member->isVarDeclaration())
            sum += static_cast<const VarDeclaration&>(*member).name().size();
        return sum + walk(access.receiver());
    }
    case NodeType::Call: {
        const auto& call = static_cast<const Call&>(expression);
        // isStatic adds 1 when true.
        if (const MethodDeclPtr& method = call.method())
            sum += method->name().size() + method->isStatic();
        for (const ExprPtr& argument : call.getArguments())
            sum += walk(argument);
        return sum + walk(call.receiver());
    }
    case NodeType::Array:
        for (const ExprPtr& element : static_cast<const Array&>(expression).getElements())
            sum += walk(element);
        return sum;
    case NodeType::Indexing: {
        const auto& indexing = static_cast<const Indexing&>(expression);
        return sum + walk(indexing.receiver()) + walk(indexing.index());
    }
    default:
        return sum;
    }
}

// Segments a, b and r0 add 1 + 1 + 2 = 4; nulls and other node kinds add 0.
uint64_t walkPath(const std::vector<NodePtr>& path) {
    uint64_t sum = 0;
    for (const NodePtr& segment : path)
        if (segment && segment->isVarDeclaration())
            sum += static_cast<const VarDeclaration&>(*segment).name().size();
    return sum;
}

} // namespace

uint64_t bareWalk(const ModelDeclaration& model) {
    uint64_t sum = 0;
    for (const SortedAssignmentPtr& assignment : model.topologicalSort()) {
        sum += walkPath(assignment->getThisPath()) + walkPath(assignment->getTargetPath());
        sum += read(assignment->source()) + walk(assignment->value());
    }
    return sum;
}

} // namespace TambleBench
