/*
 * Gives the built-in types Real, Int, Bool and String as Type nodes, named by their enum value.
 * The name also serves as the key.
 */
#include <tamble/PrimitiveType.h>

#include <tamble/NodeCast.h>
#include <tamble/NodeVisitor.h>

namespace Tamble {

PrimitiveType::PrimitiveType(PrimitiveTypeType type_type) : Type(NodeType::PrimitiveType), m_type_type(type_type) {}

PrimitiveTypePtr PrimitiveType::create(PrimitiveTypeType type_type) {
    return PrimitiveTypePtr(new PrimitiveType(type_type));
}

std::string PrimitiveType::toString() {
    switch (m_type_type) {
    case PrimitiveTypeType::Real:
        return "Real";
    case PrimitiveTypeType::Int:
        return "Int";
    case PrimitiveTypeType::Bool:
        return "Bool";
    case PrimitiveTypeType::String:
        return "String";
    }
    // Reached only for a value outside the four named cases.
    return "<Unknown primitive type>";
}

std::string PrimitiveType::toKey() { return toString(); }

// A type is always assignable to itself, and the only widening is Int to Real. So Real to Int,
// Bool to Int, and any non-primitive target all give false.
bool PrimitiveType::isAssignableTo(const TypePtr& other) {
    const auto* primitive = node_cast<PrimitiveType>(other);
    if (!primitive)
        return false;
    PrimitiveTypeType target = primitive->getTypeType();
    if (target == m_type_type)
        return true;
    return m_type_type == PrimitiveTypeType::Int && target == PrimitiveTypeType::Real;
}

PrimitiveTypePtr PrimitiveType::asPrimitiveType() { return shared_from_this(); }

TypePtr PrimitiveType::asType() { return shared_from_this(); }

void PrimitiveType::accept(NodeVisitor& visitor) {
    PrimitiveTypePtr self = shared_from_this();
    visitor.visitPrimitiveType(self);
}

} // namespace Tamble
