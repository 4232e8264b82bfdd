/*
 * Declares a method as a Type node, keeping its qualifier and name tokens, parameters, return type
 * segments and owning model. Its key is prefixed by the owning model's key, and it is assignable
 * to no type.
 */
#include <tamble/MethodDeclaration.h>

#include <tamble/ModelDeclaration.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Parameter.h>
#include <tamble/Type.h>

namespace Tamble {

MethodDeclaration::MethodDeclaration() : Type(NodeType::MethodDeclaration) {}

MethodDeclPtr MethodDeclaration::create(const Token& qualifier_token, const Token& name_token,
                                        const std::vector<ParamPtr>& parameters,
                                        const std::vector<Token>& return_type_segments) {
    MethodDeclPtr method(new MethodDeclaration());
    method->m_qualifier_token = qualifier_token;
    method->m_name_token = name_token;
    method->m_parameters = parameters;
    method->m_return_type_segments = return_type_segments;
    return method;
}

void MethodDeclaration::appendToParameters(ParamPtr parameter) { m_parameters.push_back(std::move(parameter)); }

std::string MethodDeclaration::toString() { return getName(); }

// Without an owning model the key is the bare name; a model keyed geo_Shape with a method area
// gives geo_Shape_area.
std::string MethodDeclaration::toKey() {
    if (!m_owning_model)
        return getName();
    return m_owning_model->toKey() + "_" + getName();
}

// False for every target, null included.
bool MethodDeclaration::isAssignableTo(const TypePtr&) { return false; }

MethodDeclPtr MethodDeclaration::asMethodDeclaration() { return shared_from_this(); }

void MethodDeclaration::accept(NodeVisitor& visitor) {
    MethodDeclPtr self = shared_from_this();
    visitor.visitMethodDeclaration(self);
}

MethodDeclaration::~MethodDeclaration() { releaseHeldNodes(); }

// The owning model is handed over as well, so releasing the method also drops its reference to
// that model.
void MethodDeclaration::moveHeldNodesTo(std::vector<NodePtr>& held) {
    holdAll(held, m_parameters);
    hold(held, std::move(m_return_type));
    hold(held, std::move(m_owning_model));
}

} // namespace Tamble
