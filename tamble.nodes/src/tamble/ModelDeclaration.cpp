/*
 * Declares a model with its tokens, base segments, annotations and members, and provides the
 * lookups that search it together with the models on its BaseChainWalk chain. Lookups ask each
 * level's MemberIndex instead of scanning the member list. appendToMembers, removeMember and
 * removeInvalidMembers each reset the index, and a field rename anywhere also makes it stale, so
 * the next lookup rebuilds it. First-member lookups stop at the first level that holds a match,
 * while findMembers and getOuterMembers gather from all levels.
 */
#include <tamble/ModelDeclaration.h>

#include "MemberIndex.h"

#include <tamble/Annotation.h>
#include <tamble/BaseChain.h>
#include <tamble/DeclaredName.h>
#include <tamble/Document.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/NodeVisitor.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <algorithm>

namespace Tamble {

namespace {

// The model and its bases, nearest first.
std::vector<const ModelDeclaration*> baseChain(const ModelDeclaration* model) {
    std::vector<const ModelDeclaration*> chain;
    for (BaseChainWalk walk(model); const ModelDeclaration* level = walk.next();)
        chain.push_back(level);
    return chain;
}

// The kinds of member that a model's lookups find by their own name.
bool isFieldOrMethod(const Node& member) { return member.isVarDeclaration() || member.isMethodDeclaration(); }

// The level's first member among the kinds that `pick` takes, in member order.
template <typename Pick>
size_t firstOfEntry(const MemberIndex::Entry& entry, Pick pick) {
    // npos is the largest size_t, so each min lowers first only when that kind has a member of
    // this name. When pick takes both kinds, firstField 4 and firstMethod 2 give 2.
    size_t first = MemberIndex::npos;
    if (pick(NodeType::VarDeclaration))
        first = std::min(first, entry.firstField);
    if (pick(NodeType::MethodDeclaration))
        first = std::min(first, entry.firstMethod);
    if (pick(NodeType::VarAssignment))
        first = std::min(first, entry.firstAssignment);
    return first;
}

} // namespace

ModelDeclaration::ModelDeclaration() : Type(NodeType::ModelDeclaration) {}

ModelDeclaration::~ModelDeclaration() { releaseHeldNodes(); }

ModelDeclPtr ModelDeclaration::create(const Token& qualifier_token, const Token& name_token,
                                      const std::vector<Token>& extends_segments,
                                      const std::vector<AnnotationPtr>& annotations,
                                      const std::vector<NodePtr>& members) {
    ModelDeclPtr model(new ModelDeclaration());
    model->m_qualifier_token = qualifier_token;
    model->m_name_token = name_token;
    model->m_extends_segments = extends_segments;
    model->m_annotations = annotations;
    model->m_members = members;
    return model;
}

std::string ModelDeclaration::getNameWithNamespace(const std::string& separator) const {
    // With no owning document, or an empty namespace, the bare name is returned; the namespace
    // ["geo"] and separator "." give geo.Shape.
    if (!m_owning_document || m_owning_document->getNamespace().empty())
        return getName();
    return m_owning_document->joinNamespace(separator) + separator + getName();
}

std::string ModelDeclaration::getNameWithNamespaceSkipFirst(const std::string& separator) const {
    // This needs at least two segments, as joinNamespaceSkipFirst does: ["app","geo"] gives
    // geo.Shape, while ["app"] gives just Shape.
    if (!m_owning_document || m_owning_document->getNamespace().size() < 2)
        return getName();
    return m_owning_document->joinNamespaceSkipFirst(separator) + separator + getName();
}

std::string ModelDeclaration::extendsSegmentsAsString() const { return segmentsAsString(m_extends_segments); }

void ModelDeclaration::appendToAnnotations(AnnotationPtr annotation) {
    m_annotations.push_back(std::move(annotation));
}

std::vector<AnnotationPtr> ModelDeclaration::findAnnotations(const std::string& name) const {
    std::vector<AnnotationPtr> found;
    // Matches on the lexeme of the annotation's identifier and skips null entries; every match is
    // returned, in annotation order.
    for (const AnnotationPtr& annotation : m_annotations)
        if (annotation && annotation->getIdentifier().lexeme == name)
            found.push_back(annotation);
    return found;
}

void ModelDeclaration::appendToMembers(NodePtr member) {
    m_members.push_back(std::move(member));
    // Positions stored in the index no longer fit the changed list, so the index is dropped and
    // rebuilt on the next lookup.
    m_member_index.reset();
}

std::vector<NodePtr> ModelDeclaration::getOuterMembers() const {
    // Keyed by name, so each name appears once and the result comes out sorted by name, not in
    // member order.
    std::map<std::string, NodePtr> members;
    collectOuterMembers(members);
    std::vector<NodePtr> outer;
    outer.reserve(members.size());
    for (auto& entry : members)
        outer.push_back(std::move(entry.second));
    return outer;
}

void ModelDeclaration::collectOuterMembers(std::map<std::string, NodePtr>& members) const {
    // Nearest level first; emplace keeps the name's first (nearest) entry.
    for (BaseChainWalk walk(this); const ModelDeclaration* level = walk.next();) {
        // Only non-null fields and methods are collected; assignments and other kinds never enter
        // the map.
        for (const NodePtr& member : level->m_members) {
            if (member && isFieldOrMethod(*member))
                members.emplace(declaredName(*member), member);
        }
    }
}

void ModelDeclaration::removeMember(const NodePtr& member) {
    m_members.erase(std::remove(m_members.begin(), m_members.end(), member), m_members.end());
    m_member_index.reset();
}

void ModelDeclaration::removeInvalidMembers() {
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const NodePtr& member) { return member && !member->isValid(); }),
                    m_members.end());
    m_member_index.reset();
}

const MemberIndex& ModelDeclaration::memberIndex() const {
    // Rebuilt on first use, after a reset, or whenever a field rename has been counted since it
    // was built.
    if (!m_member_index || !m_member_index->isCurrent())
        m_member_index = std::make_shared<const MemberIndex>(m_members);
    return *m_member_index;
}

std::vector<NodePtr> ModelDeclaration::findMembers(const std::string& name) const {
    // Walks the chain from its far end back to this model, so base members come before this
    // model's own. Within a level, the fields and methods of the name follow in declaration order
    // through nextNamed. A name declared at two levels yields the entries from both.
    std::vector<const ModelDeclaration*> chain = baseChain(this);
    std::vector<NodePtr> found;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        const MemberIndex& index = (*level)->memberIndex();
        const MemberIndex::Entry* entry = index.find(name);
        if (!entry)
            continue;
        for (size_t at = entry->firstNamed; at != MemberIndex::npos; at = index.nextNamed(at))
            found.push_back((*level)->m_members[at]);
    }
    return found;
}

template <typename Pick>
NodePtr ModelDeclaration::findFirstAlongChain(const std::string& name, Pick pick) const {
    for (BaseChainWalk walk(this); const ModelDeclaration* level = walk.next();) {
        // A level with no members is skipped, so no index is built for it.
        if (level->m_members.empty())
            continue;
        const MemberIndex::Entry* entry = level->memberIndex().find(name);
        // The first level that holds a kind pick accepts wins; a level whose entry has only other
        // kinds falls through to the next level.
        size_t first = entry ? firstOfEntry(*entry, pick) : MemberIndex::npos;
        if (first != MemberIndex::npos)
            return level->m_members[first];
    }
    return nullptr;
}

NodePtr ModelDeclaration::findFirstMemberOfType(const std::string& name, NodeType type) const {
    return findFirstAlongChain(name, [type](NodeType kind) { return kind == type; });
}

// firstOfEntry asks pick only about fields, methods and assignments, so excluding VarDeclaration
// finds the first method or assignment of the name.
NodePtr ModelDeclaration::findFirstMemberExcludeType(const std::string& name, NodeType type) const {
    return findFirstAlongChain(name, [type](NodeType kind) { return kind != type; });
}

NodePtr ModelDeclaration::findFirstMember(const std::string& name) const {
    return findFirstAlongChain(name, [](NodeType) { return true; });
}

// Sums the members of every level, nulls and all kinds included, so a model of 3 members extending
// one of 2 gives 5.
size_t ModelDeclaration::countMembers() const {
    size_t count = 0;
    for (BaseChainWalk walk(this); const ModelDeclaration* level = walk.next();)
        count += level->m_members.size();
    return count;
}

std::string ModelDeclaration::getSourceIdOrDefault() const {
    return m_owning_document ? m_owning_document->getSourceId() : std::string();
}

// toString joins with "." and toKey with "_", so one model gives geo.Shape and geo_Shape.
std::string ModelDeclaration::toString() { return getNameWithNamespace("."); }

std::string ModelDeclaration::toKey() { return getNameWithNamespace("_"); }

// True when other is this model or any level of its chain, compared by node identity; a null or
// non-model target is never assignable.
bool ModelDeclaration::isAssignableTo(const TypePtr& other) {
    if (!other || !other->isModelDeclaration())
        return false;
    for (BaseChainWalk walk(this); const ModelDeclaration* level = walk.next();)
        if (static_cast<const Node*>(level) == static_cast<const Node*>(other.get()))
            return true;
    return false;
}

ModelDeclPtr ModelDeclaration::asModelDeclaration() { return shared_from_this(); }

TypePtr ModelDeclaration::asType() { return shared_from_this(); }

void ModelDeclaration::accept(NodeVisitor& visitor) {
    ModelDeclPtr self = shared_from_this();
    visitor.visitModelDeclaration(self);
}

void ModelDeclaration::moveHeldNodesTo(std::vector<NodePtr>& held) {
    hold(held, std::move(m_extends));
    holdAll(held, m_annotations);
    holdAll(held, m_members);
    hold(held, std::move(m_owning_document));
}

} // namespace Tamble
