#include <tamble/ModelDeclaration.h>

#include <tamble/Annotation.h>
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

// The model and its bases, nearest first. A base that comes round again ends
// the chain, so a host that binds a cycle gets an answer instead of a hang.
std::vector<const ModelDeclaration*> baseChain(const ModelDeclaration* model) {
    std::vector<const ModelDeclaration*> chain;
    while (model && std::find(chain.begin(), chain.end(), model) == chain.end()) {
        chain.push_back(model);
        model = model->getExtends().get();
    }
    return chain;
}

// The kinds of member that a model's lookups find by their own name.
bool isFieldOrMethod(const Node& member) { return member.isVarDeclaration() || member.isMethodDeclaration(); }

bool isFieldOrMethodNamed(const NodePtr& member, const std::string& name) {
    return isFieldOrMethod(*member) && declaredName(*member) == name;
}

// Fields and methods by name, assignments by the last segment of their path.
bool matchesFirst(const NodePtr& member, const std::string& name) {
    if (const auto* assignment = node_cast<VarAssignment>(member)) {
        const std::vector<Token>& segments = assignment->getTargetSegments();
        return !segments.empty() && segments.back().lexeme == name;
    }
    return isFieldOrMethodNamed(member, name);
}

template <typename Test>
NodePtr findFirstAlongChain(const ModelDeclaration* model, const std::string& name, Test test) {
    for (const ModelDeclaration* level : baseChain(model))
        for (const NodePtr& member : level->getMembers())
            if (member && test(member) && matchesFirst(member, name))
                return member;
    return nullptr;
}

} // namespace

ModelDeclaration::ModelDeclaration() : Type(NodeType::ModelDeclaration) {}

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
    if (!m_owning_document || m_owning_document->getNamespace().empty())
        return getName();
    return m_owning_document->joinNamespace(separator) + separator + getName();
}

std::string ModelDeclaration::getNameWithNamespaceSkipFirst(const std::string& separator) const {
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
    for (const AnnotationPtr& annotation : m_annotations)
        if (annotation && annotation->getIdentifier().lexeme == name)
            found.push_back(annotation);
    return found;
}

void ModelDeclaration::appendToMembers(NodePtr member) { m_members.push_back(std::move(member)); }

std::vector<NodePtr> ModelDeclaration::getOuterMembers() const {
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
    for (const ModelDeclaration* level : baseChain(this)) {
        for (const NodePtr& member : level->m_members) {
            if (member && isFieldOrMethod(*member))
                members.emplace(declaredName(*member), member);
        }
    }
}

void ModelDeclaration::removeMember(const NodePtr& member) {
    m_members.erase(std::remove(m_members.begin(), m_members.end(), member), m_members.end());
}

void ModelDeclaration::removeInvalidMembers() {
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [](const NodePtr& member) { return member && !member->isValid(); }),
                    m_members.end());
}

std::vector<NodePtr> ModelDeclaration::findMembers(const std::string& name) const {
    std::vector<const ModelDeclaration*> chain = baseChain(this);
    std::vector<NodePtr> found;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
        for (const NodePtr& member : (*level)->m_members)
            if (member && isFieldOrMethodNamed(member, name))
                found.push_back(member);
    return found;
}

NodePtr ModelDeclaration::findFirstMemberOfType(const std::string& name, NodeType type) const {
    return findFirstAlongChain(this, name, [type](const NodePtr& member) { return member->getNodeType() == type; });
}

NodePtr ModelDeclaration::findFirstMemberExcludeType(const std::string& name, NodeType type) const {
    return findFirstAlongChain(this, name, [type](const NodePtr& member) { return member->getNodeType() != type; });
}

NodePtr ModelDeclaration::findFirstMember(const std::string& name) const {
    return findFirstAlongChain(this, name, [](const NodePtr&) { return true; });
}

size_t ModelDeclaration::countMembers() const {
    size_t count = 0;
    for (const ModelDeclaration* level : baseChain(this))
        count += level->m_members.size();
    return count;
}

std::string ModelDeclaration::getSourceIdOrDefault() const {
    return m_owning_document ? m_owning_document->getSourceId() : std::string();
}

std::string ModelDeclaration::toString() { return getNameWithNamespace("."); }

std::string ModelDeclaration::toKey() { return getNameWithNamespace("_"); }

bool ModelDeclaration::isAssignableTo(const TypePtr& other) {
    if (!other || !other->isModelDeclaration())
        return false;
    for (const ModelDeclaration* level : baseChain(this))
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

} // namespace Tamble
