/*
 * Declares a parameter, keeping its name token and type segments. Its resolved type in m_type is
 * the only node it hands over for release.
 */
#include <tamble/Parameter.h>

#include <tamble/NodeVisitor.h>
#include <tamble/Type.h>

namespace Tamble {

Parameter::Parameter() : Node(NodeType::Parameter) {}

ParamPtr Parameter::create(const Token& name_token, const std::vector<Token>& type_segments) {
    ParamPtr parameter(new Parameter());
    parameter->m_name_token = name_token;
    parameter->m_type_segments = type_segments;
    return parameter;
}

ParamPtr Parameter::asParameter() { return shared_from_this(); }

void Parameter::accept(NodeVisitor& visitor) {
    ParamPtr self = shared_from_this();
    visitor.visitParameter(self);
}

Parameter::~Parameter() { releaseHeldNodes(); }

void Parameter::moveHeldNodesTo(std::vector<NodePtr>& held) {
    hold(held, std::move(m_type));
}

} // namespace Tamble
