/*
 * Builds and visits an assignment node that stores a value under a dotted target path. create
 * copies the target tokens and takes the value expression. accept passes the visitor a shared
 * pointer to this node. moveHeldNodesTo gives up the type entries, the value and the owning model.
 */
#include <tamble/VarAssignment.h>

#include <tamble/Expression.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeVisitor.h>
#include <tamble/VarDeclaration.h>

namespace Tamble {

VarAssignment::VarAssignment() : Node(NodeType::VarAssignment) {}

// Unlike Unary::create, no first or last token is set here, so the node keeps its default source
// span.
VarAssignPtr VarAssignment::create(const std::vector<Token>& target_segments, ExprPtr value) {
    VarAssignPtr assignment(new VarAssignment());
    assignment->m_target_segments = target_segments;
    assignment->m_value = std::move(value);
    return assignment;
}

std::string VarAssignment::targetSegmentsAsString() const { return segmentsAsString(m_target_segments); }

VarAssignPtr VarAssignment::asVarAssignment() { return shared_from_this(); }

void VarAssignment::accept(NodeVisitor& visitor) {
    VarAssignPtr self = shared_from_this();
    visitor.visitVarAssignment(self);
}

VarAssignment::~VarAssignment() { releaseHeldNodes(); }

void VarAssignment::moveHeldNodesTo(std::vector<NodePtr>& held) {
    // m_type goes through holdAll rather than hold, so it holds several nodes rather than one
    // pointer.
    holdAll(held, m_type);
    hold(held, std::move(m_value));
    hold(held, std::move(m_owning_model));
}

} // namespace Tamble
