/*
 * Builds, renames and visits a variable declaration node made of a name token, a type modifier
 * token, the type's dotted segments and an optional value. accept passes the visitor a shared
 * pointer to this node. moveHeldNodesTo gives up the value, the resolved type, the owning model
 * and the owning document.
 */
#include <tamble/VarDeclaration.h>

#include "MemberIndex.h"

#include <tamble/Document.h>
#include <tamble/Expression.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Type.h>

namespace Tamble {

VarDeclaration::VarDeclaration() : Node(NodeType::VarDeclaration) {}

VarDeclPtr VarDeclaration::create(const Token& name_token, const Token& type_modifier,
                                  const std::vector<Token>& type_segments, ExprPtr value) {
    VarDeclPtr declaration(new VarDeclaration());
    declaration->m_name_token = name_token;
    declaration->m_type_modifier = type_modifier;
    declaration->m_type_segments = type_segments;
    declaration->m_value = std::move(value);
    return declaration;
}

void VarDeclaration::setName(const std::string& name) {
    // Only the lexeme changes; the token keeps its type, line and column, so diagnostics still
    // point at the original declaration site.
    m_name_token.lexeme = name;
    // The models that list this field find it under its new name.
    MemberIndex::noteRename();
}

std::string VarDeclaration::typeSegmentsAsString() const { return segmentsAsString(m_type_segments); }

VarDeclPtr VarDeclaration::asVarDeclaration() { return shared_from_this(); }

void VarDeclaration::accept(NodeVisitor& visitor) {
    VarDeclPtr self = shared_from_this();
    visitor.visitVarDeclaration(self);
}

VarDeclaration::~VarDeclaration() { releaseHeldNodes(); }

// Besides the nodes VarAssignment gives up, this also releases the owning document.
void VarDeclaration::moveHeldNodesTo(std::vector<NodePtr>& held) {
    hold(held, std::move(m_value));
    hold(held, std::move(m_type));
    hold(held, std::move(m_owning_model));
    hold(held, std::move(m_owning_document));
}

} // namespace Tamble
