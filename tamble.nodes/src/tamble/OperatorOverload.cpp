/*
 * Declares an operator overload: its operator token, parameters, return type segments and owning
 * document. toKey builds the lookup key from the document namespace, the operator lexeme and the
 * types of the first two operands.
 */
#include <tamble/OperatorOverload.h>

#include <tamble/Document.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Parameter.h>
#include <tamble/Type.h>

namespace Tamble {

OperatorOverload::OperatorOverload() : Node(NodeType::OperatorOverload) {}

OpOverloadPtr OperatorOverload::create(const Token& op_token, const std::vector<ParamPtr>& parameters,
                                       const std::vector<Token>& return_type_segments) {
    OpOverloadPtr overload(new OperatorOverload());
    overload->m_op_token = op_token;
    overload->m_parameters = parameters;
    overload->m_return_type_segments = return_type_segments;
    return overload;
}

void OperatorOverload::appendToParameters(ParamPtr parameter) { m_parameters.push_back(std::move(parameter)); }

std::string OperatorOverload::toKey() const {
    // Without an owning document there is no namespace to put in front, and the key is empty.
    if (!m_owning_document)
        return std::string();
    std::string key = m_owning_document->joinNamespace("::") + "::operator_" + m_op_token.lexeme;
    // Only the first two operand types name the operator. Empty parameter
    // pointers are passed over; an operand without a bound type adds an empty
    // spelling, which no registered key carries.
    size_t spelled = 0;
    for (const ParamPtr& parameter : m_parameters) {
        if (spelled == 2)
            break;
        if (!parameter)
            continue;
        key += "::";
        if (TypePtr type = parameter->getType())
            key += type->toString();
        ++spelled;
    }
    // For namespace geo, operator + and two parameters typed by a model Vec declared under geo,
    // the key is geo::operator_+::geo.Vec::geo.Vec, because a model's toString joins its namespace
    // with dots.
    return key;
}

OpOverloadPtr OperatorOverload::asOperatorOverload() { return shared_from_this(); }

void OperatorOverload::accept(NodeVisitor& visitor) {
    OpOverloadPtr self = shared_from_this();
    visitor.visitOperatorOverload(self);
}

OperatorOverload::~OperatorOverload() { releaseHeldNodes(); }

void OperatorOverload::moveHeldNodesTo(std::vector<NodePtr>& held) {
    holdAll(held, m_parameters);
    hold(held, std::move(m_return_type));
    hold(held, std::move(m_owning_document));
}

} // namespace Tamble
