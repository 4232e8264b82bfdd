#pragma once

#include <tamble/NodeType.h>
#include <tamble/Token.h>
#include <tamble/Type.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

class MemberIndex;

// A model: its qualifier, name, base model, annotations, members and the
// order in which its assignments are evaluated. Lookups that walk the base
// chain stop when a model comes round again.
class ModelDeclaration : public Type, public std::enable_shared_from_this<ModelDeclaration> {
public:
    // Sets no owning-model link on the annotations or members.
    static ModelDeclPtr create(const Token& qualifier_token, const Token& name_token,
                               const std::vector<Token>& extends_segments,
                               const std::vector<AnnotationPtr>& annotations, const std::vector<NodePtr>& members);

    Token getQualifierToken() const { return m_qualifier_token; }
    bool isConst() const { return m_qualifier_token.type == TokenType::Const; }
    Token getNameToken() const { return m_name_token; }
    std::string getName() const { return m_name_token.lexeme; }
    // The name without a copy; refers to this node's name token, valid while the node lives.
    const std::string& name() const { return m_name_token.lexeme; }
    // "Math" + separator + "Vec3"; the bare name without a namespace.
    std::string getNameWithNamespace(const std::string& separator) const;
    std::string getNameWithNamespaceSkipFirst(const std::string& separator) const;

    std::string extendsSegmentsAsString() const;
    const std::vector<Token>& getExtendsSegments() const { return m_extends_segments; }
    ModelDeclPtr getExtends() const { return m_extends; }
    void setExtends(ModelDeclPtr extends) { m_extends = std::move(extends); }

    void appendToAnnotations(AnnotationPtr annotation);
    const std::vector<AnnotationPtr>& getAnnotations() const { return m_annotations; }
    std::vector<AnnotationPtr> findAnnotations(const std::string& name) const;

    void appendToMembers(NodePtr member);
    const std::vector<NodePtr>& getMembers() const { return m_members; }
    // One field or method per name along the base chain, the nearest
    // declaration winning, in ascending byte order of the names.
    std::vector<NodePtr> getOuterMembers() const;
    void removeMember(const NodePtr& member);
    void removeInvalidMembers();
    // Every field and method of that name, the farthest base's first.
    std::vector<NodePtr> findMembers(const std::string& name) const;
    NodePtr findFirstMemberOfType(const std::string& name, NodeType type) const;
    NodePtr findFirstMemberExcludeType(const std::string& name, NodeType type) const;
    // The nearest field, method or assignment of that name.
    NodePtr findFirstMember(const std::string& name) const;
    size_t countMembers() const;

    DocPtr getOwningDocument() const { return m_owning_document; }
    void setOwningDocument(DocPtr document) { m_owning_document = std::move(document); }
    std::string getSourceIdOrDefault() const;

    std::vector<SortedAssignmentPtr> getTopologicalSort() const { return m_topological_sort; }
    void setTopologicalSort(const std::vector<SortedAssignmentPtr>& sorted) { m_topological_sort = sorted; }
    // The same without a copy, for walks that visit every assignment.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const std::vector<SortedAssignmentPtr>& topologicalSort() const { return m_topological_sort; }

    std::string toString() override;
    std::string toKey() override;
    // True for this model and each of its bases, by identity.
    bool isAssignableTo(const TypePtr& other) override;

    ModelDeclPtr asModelDeclaration() override;
    TypePtr asType() override;
    void accept(NodeVisitor& visitor) override;

    ~ModelDeclaration() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    // Reads the base link without a copy of the shared pointer.
    friend class BaseChainWalk;

    ModelDeclaration();

    // This model's own members by name, built on first use after a change.
    const MemberIndex& memberIndex() const;
    // The nearest member of that name among the kinds that `pick` takes.
    template <typename Pick>
    NodePtr findFirstAlongChain(const std::string& name, Pick pick) const;

    void collectOuterMembers(std::map<std::string, NodePtr>& members) const;

    Token m_qualifier_token;
    Token m_name_token;
    std::vector<Token> m_extends_segments;
    ModelDeclPtr m_extends;
    std::vector<AnnotationPtr> m_annotations;
    std::vector<NodePtr> m_members;
    DocPtr m_owning_document;
    std::vector<SortedAssignmentPtr> m_topological_sort;
    // Answers lookups by name instead of a scan of the members. Lookups are
    // const, and hosts read one tree from several threads at once, so an
    // index is published whole once built and stays alive, even when a rename
    // of one of its fields makes it stale, until the member list changes (a
    // write, which a host makes with the tree to itself). A rename in another
    // model only makes the next lookup check this model's names. A copy builds
    // its own.
    class MemberIndexCache {
    public:
        MemberIndexCache() = default;
        MemberIndexCache(const MemberIndexCache&);
        MemberIndexCache& operator=(const MemberIndexCache&);
        ~MemberIndexCache();

        const MemberIndex& get(const std::vector<NodePtr>& members) const;
        void reset();

    private:
        mutable std::atomic<const MemberIndex*> m_current{nullptr};
        mutable std::vector<std::unique_ptr<const MemberIndex>> m_built;
    };
    MemberIndexCache m_member_index;
};

} // namespace Tamble
