/*
 * Records an assignment with the path to its target, as a vector of nodes, together with its
 * this-path, degree, depth, validity, value and source node. Paths are compared element by
 * element: null matches only null, kinds must agree, and kinds that isNamedInPath accepts must
 * also share a declaredName. Equality, shadows (this target path begins the other) and shadowedBy
 * (the other way round) all come from that prefix test, each in static, member and const member
 * forms.
 */
#include <tamble/SortedAssignment.h>

#include <tamble/DeclaredName.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/VarDeclaration.h>

namespace Tamble {

namespace {

// Models and fields match by name, other kinds by kind alone.
bool elementsMatch(const NodePtr& left, const NodePtr& right) {
    if (!left || !right)
        return !left && !right;
    if (left->getNodeType() != right->getNodeType())
        return false;
    // Kinds that isNamedInPath rejects match by kind alone, so two different nodes of such a kind
    // at the same index count as equal.
    return !SortedAssignment::isNamedInPath(*left) || declaredName(*left) == declaredName(*right);
}

// Every element of `prefix` matches the element of `path` at its index.
bool isPrefixOf(const std::vector<NodePtr>& prefix, const std::vector<NodePtr>& path) {
    // A longer prefix can never fit, and an empty prefix matches every path.
    if (prefix.size() > path.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!elementsMatch(prefix[i], path[i]))
            return false;
    return true;
}

} // namespace

SortedAssignment::SortedAssignment() = default;

SortedAssignmentPtr SortedAssignment::create(const std::vector<NodePtr>& this_path,
                                             const std::vector<NodePtr>& target_path, int64_t degree, int64_t depth,
                                             int64_t depth_of_first_becomes, bool valid, ExprPtr value,
                                             NodePtr source) {
    SortedAssignmentPtr assignment(new SortedAssignment());
    assignment->m_this_path = this_path;
    assignment->m_target_path = target_path;
    assignment->m_degree = degree;
    assignment->m_depth = depth;
    assignment->m_depth_of_first_becomes = depth_of_first_becomes;
    assignment->m_valid = valid;
    assignment->m_value = std::move(value);
    assignment->m_source = std::move(source);
    return assignment;
}

std::string SortedAssignment::resolveName(const NodePtr& node) { return pathSegmentName(node); }

bool SortedAssignment::samePathAs(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right) {
    // Equal length plus a matching prefix means every element matches, so [M, a] equals [M, a] but
    // not [M, a, b].
    return left.size() == right.size() && isPrefixOf(left, right);
}

bool SortedAssignment::shadows(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right) {
    // A path shadows itself and every longer path it begins; [M, a] shadows [M, a, b].
    return isPrefixOf(left, right);
}

bool SortedAssignment::shadowedBy(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right) {
    return isPrefixOf(right, left);
}

TypePtr SortedAssignment::resolveTypeOrNull(const NodePtr& node) {
    if (!node)
        return nullptr;
    // A field gives its declared type and a model stands as its own type; any other node gives
    // null.
    if (const auto* field = node_cast<VarDeclaration>(node))
        return field->getType();
    if (node->isModelDeclaration())
        return node->asModelDeclaration();
    return nullptr;
}

std::string SortedAssignment::targetPathAsString(const std::vector<NodePtr>& path) {
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            text += '.';
        const NodePtr& element = path[i];
        // A null or unnamed element prints the placeholder, so model M, field a and a null give
        // "M.a.<Invalid path segment type>".
        text += element && isNamedInPath(*element) ? declaredName(*element) : "<Invalid path segment type>";
    }
    return text;
}

ModelDeclPtr SortedAssignment::getOwningModel() { return owningModelOf(m_source); }

bool SortedAssignment::samePathAs(const std::vector<NodePtr>& path) { return samePathAs(m_target_path, path); }

bool SortedAssignment::shadows(const std::vector<NodePtr>& path) { return shadows(m_target_path, path); }

bool SortedAssignment::shadowedBy(const std::vector<NodePtr>& path) { return shadowedBy(m_target_path, path); }

bool SortedAssignment::samePathAs(const std::vector<NodePtr>& path) const { return samePathAs(m_target_path, path); }

bool SortedAssignment::shadows(const std::vector<NodePtr>& path) const { return shadows(m_target_path, path); }

bool SortedAssignment::shadowedBy(const std::vector<NodePtr>& path) const { return shadowedBy(m_target_path, path); }

std::string SortedAssignment::targetPathAsString() const { return targetPathAsString(m_target_path); }

TypePtr SortedAssignment::getLastType() const {
    if (m_target_path.empty())
        return nullptr;
    return resolveTypeOrNull(m_target_path.back());
}

TypePtr SortedAssignment::getType(size_t index) const {
    // Any index past the end gives null, so getType(2) on a two-element path yields null.
    if (index >= m_target_path.size())
        return nullptr;
    return resolveTypeOrNull(m_target_path[index]);
}

} // namespace Tamble
