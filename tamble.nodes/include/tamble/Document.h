#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>

#include <memory>
#include <string>
#include <vector>

namespace Tamble {

// One source document: its identifier, its namespace and its top-level
// declarations (models, variables, operator overloads).
class Document : public Node, public std::enable_shared_from_this<Document> {
public:
    // Sets no owning-document link on the members.
    static DocPtr create(const std::string& source_id, const std::vector<NodePtr>& members);

    void appendToNamespace(std::string segment);
    const std::vector<std::string>& getNamespace() const { return m_namespace; }
    std::string joinNamespace(const std::string& separator);
    std::string joinNamespaceSkipFirst(const std::string& separator);

    void appendToMembers(NodePtr member);
    const std::vector<NodePtr>& getMembers() const { return m_members; }
    // Removes every occurrence of this very node.
    void removeMember(const NodePtr& member);
    void removeInvalidMembers();

    // Only variable and model declarations are found by name here.
    std::vector<NodePtr> findMembers(const std::string& name);
    NodePtr findFirstMemberOfType(const std::string& name, NodeType type) const;
    NodePtr findFirstMember(const std::string& name) const;

    std::string getSourceId() const { return m_source_id; }
    void setSourceId(const std::string& source_id) { m_source_id = source_id; }

    DocPtr asDocument() override;
    void accept(NodeVisitor& visitor) override;

    ~Document() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Document();

    std::string m_source_id;
    std::vector<std::string> m_namespace;
    std::vector<NodePtr> m_members;
};

} // namespace Tamble
