/*
 * Holds one parsed source: its source id, its namespace segments and its top-level member nodes,
 * built through create and then changed by the append and remove calls. Name lookups scan the
 * members in order and match only variable and model declarations by declaredName. The destructor
 * gives the members to releaseHeldNodes, which frees descendants in a loop rather than through
 * nested destructors.
 */
#include <tamble/Document.h>

#include <tamble/DeclaredName.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeVisitor.h>
#include <tamble/VarDeclaration.h>

#include <algorithm>

namespace Tamble {

namespace {

// Puts the separator only between elements, so an empty range gives an empty string, one element
// comes back unchanged, and ["a","b"] with "::" gives "a::b".
std::string join(std::vector<std::string>::const_iterator first, std::vector<std::string>::const_iterator last,
                 const std::string& separator) {
    std::string joined;
    for (auto it = first; it != last; ++it) {
        if (it != first)
            joined += separator;
        joined += *it;
    }
    return joined;
}

// At document level only variables and models carry a name that is found.
bool matches(const NodePtr& member, const std::string& name) {
    return member && (member->isVarDeclaration() || member->isModelDeclaration()) && declaredName(*member) == name;
}

} // namespace

Document::Document() : Node(NodeType::Document) {}

DocPtr Document::create(const std::string& source_id, const std::vector<NodePtr>& members) {
    DocPtr document(new Document());
    document->m_source_id = source_id;
    document->m_members = members;
    return document;
}

void Document::appendToNamespace(std::string segment) { m_namespace.push_back(std::move(segment)); }

std::string Document::joinNamespace(const std::string& separator) {
    return join(m_namespace.begin(), m_namespace.end(), separator);
}

std::string Document::joinNamespaceSkipFirst(const std::string& separator) {
    // With fewer than two segments nothing remains after the first, so the result is empty;
    // ["app","geo","shapes"] with "." gives "geo.shapes".
    if (m_namespace.size() < 2)
        return std::string();
    return join(m_namespace.begin() + 1, m_namespace.end(), separator);
}

void Document::appendToMembers(NodePtr member) { m_members.push_back(std::move(member)); }

void Document::removeMember(const NodePtr& member) {
    // Removes every occurrence of this same pointer, not other nodes that happen to share its
    // name.
    m_members.erase(std::remove(m_members.begin(), m_members.end(), member), m_members.end());
}

void Document::removeInvalidMembers() {
    // Null members are kept; only non-null members that report themselves invalid are dropped.
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const NodePtr& member) { return member && !member->isValid(); }),
                    m_members.end());
}

std::vector<NodePtr> Document::findMembers(const std::string& name) {
    std::vector<NodePtr> found;
    for (const NodePtr& member : m_members)
        if (matches(member, name))
            found.push_back(member);
    return found;
}

NodePtr Document::findFirstMemberOfType(const std::string& name, NodeType type) const {
    // The type test runs before matches, so a type other than VarDeclaration or ModelDeclaration
    // finds nothing.
    for (const NodePtr& member : m_members)
        if (member && member->getNodeType() == type && matches(member, name))
            return member;
    return nullptr;
}

NodePtr Document::findFirstMember(const std::string& name) const {
    for (const NodePtr& member : m_members)
        if (matches(member, name))
            return member;
    return nullptr;
}

DocPtr Document::asDocument() { return shared_from_this(); }

void Document::accept(NodeVisitor& visitor) {
    DocPtr self = shared_from_this();
    visitor.visitDocument(self);
}

Document::~Document() { releaseHeldNodes(); }

void Document::moveHeldNodesTo(std::vector<NodePtr>& held) {
    holdAll(held, m_members);
}

} // namespace Tamble
