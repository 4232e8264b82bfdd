/*
 * Implements the array-literal node. Its elements are copied in at creation or appended later, its
 * source span runs from the left to the right bracket, and its elements are released through
 * Node's held-node list.
 */
#include <tamble/Array.h>

#include <tamble/NodeVisitor.h>

namespace Tamble {

Array::Array() : Expression(NodeType::Array) {}

ArrayPtr Array::create(const std::vector<ExprPtr>& elements, const Token& left_bracket, const Token& right_bracket) {
    ArrayPtr array(new Array());
    array->m_elements = elements;
    // The brackets bound the span, so an empty array still has a first and a last token.
    array->setFirstToken(left_bracket);
    array->setLastToken(right_bracket);
    return array;
}

void Array::appendToElements(ExprPtr element) { m_elements.push_back(std::move(element)); }

ArrayPtr Array::asArray() { return shared_from_this(); }

void Array::accept(NodeVisitor& visitor) {
    ArrayPtr self = shared_from_this();
    visitor.visitArray(self);
}

Array::~Array() { releaseHeldNodes(); }

void Array::moveHeldNodesTo(std::vector<NodePtr>& held) {
    // The base's held nodes go first, as Node's release rule requires.
    Expression::moveHeldNodesTo(held);
    holdAll(held, m_elements);
}

} // namespace Tamble
