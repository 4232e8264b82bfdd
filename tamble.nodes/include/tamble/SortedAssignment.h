#pragma once

#include <tamble/DeclaredName.h>
#include <tamble/Node.h>
#include <tamble/NodeCast.h>
#include <tamble/NodeType.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// One step of a model's evaluation, in the order the host's analysis sorted
// them: evaluate the value with "this" at one path, store it at another.
// Paths hold model and field declarations; the first element is where the
// path starts. Not a node.
class SortedAssignment : public std::enable_shared_from_this<SortedAssignment> {
public:
    static SortedAssignmentPtr create(const std::vector<NodePtr>& this_path, const std::vector<NodePtr>& target_path,
                                      int64_t degree, int64_t depth, int64_t depth_of_first_becomes, bool valid,
                                      ExprPtr value, NodePtr source);

    // Path elements match by kind and, for fields and models, by name.
    static bool samePathAs(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right);
    // left is a prefix of right (or equal to it).
    static bool shadows(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right);
    // right is a prefix of left (or equal to it).
    static bool shadowedBy(const std::vector<NodePtr>& left, const std::vector<NodePtr>& right);
    static TypePtr resolveTypeOrNull(const NodePtr& node);
    // The kinds of node a path names by their names: models and fields.
    static bool isNamedInPath(const Node& node) { return node.isVarDeclaration() || node.isModelDeclaration(); }
    // A model's or field's name; "<invalid target>" for any other node.
    static std::string resolveName(const NodePtr& node);
    // The same without a copy, for the evaluator's walk along every path.
    // Refers to the node's name, valid while the node lives and keeps that name.
    static const std::string& pathSegmentName(const NodePtr& node) {
        static const std::string invalid = "<invalid target>";
        return node && isNamedInPath(*node) ? declaredName(*node) : invalid;
    }
    // The names joined by ".".
    static std::string targetPathAsString(const std::vector<NodePtr>& path);

    const std::vector<NodePtr>& getThisPath() const { return m_this_path; }
    const std::vector<NodePtr>& getTargetPath() const { return m_target_path; }
    int64_t getDegree() const { return m_degree; }
    void updateDegree(int64_t delta) { m_degree += delta; }
    int64_t getDepth() const { return m_depth; }
    void setDepth(int64_t depth) { m_depth = depth; }
    int64_t getDepthOfFirstBecomes() const { return m_depth_of_first_becomes; }
    void setDepthOfFirstBecomes(int64_t depth) { m_depth_of_first_becomes = depth; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    ExprPtr getValue() const { return m_value; }
    void setValue(ExprPtr value) { m_value = std::move(value); }
    NodePtr getSource() const { return m_source; }
    void setSource(NodePtr source) { m_source = std::move(source); }
    // The same without a copy, for walks that visit every assignment.
    // Each refers to this record's own member, valid while it lives and until that member is set again.
    const ExprPtr& value() const { return m_value; }
    const NodePtr& source() const { return m_source; }
    // The model in which the source declaration or assignment stands.
    ModelDeclPtr getOwningModel();
    // The same for any source: a field's or an assignment's owning model,
    // empty for another kind. Inline: the evaluator reads it for every step.
    // Refers to the source's own pointer, valid while the source lives and is not re-owned.
    static const ModelDeclPtr& owningModelOf(const NodePtr& source) {
        static const ModelDeclPtr none;
        if (const auto* field = node_cast<VarDeclaration>(source))
            return field->owningModel();
        if (const auto* assignment = node_cast<VarAssignment>(source))
            return assignment->owningModel();
        return none;
    }

    // This record's target path as the left side. The non-const forms are the
    // ones hosts take the address of and link against; the const ones serve
    // const records.
    bool samePathAs(const std::vector<NodePtr>& path);
    bool shadows(const std::vector<NodePtr>& path);
    bool shadowedBy(const std::vector<NodePtr>& path);
    bool samePathAs(const std::vector<NodePtr>& path) const;
    bool shadows(const std::vector<NodePtr>& path) const;
    bool shadowedBy(const std::vector<NodePtr>& path) const;
    std::string targetPathAsString() const;
    TypePtr getLastType() const;
    TypePtr getType(size_t index) const;

private:
    SortedAssignment();

    std::vector<NodePtr> m_this_path;
    std::vector<NodePtr> m_target_path;
    int64_t m_degree = 0;
    int64_t m_depth = 0;
    int64_t m_depth_of_first_becomes = 0;
    bool m_valid = true;
    ExprPtr m_value;
    NodePtr m_source;
};

} // namespace Tamble
