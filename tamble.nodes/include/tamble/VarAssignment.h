#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// An assignment to a field path ("wheel.radius = ...") inside a model.
class VarAssignment : public Node, public std::enable_shared_from_this<VarAssignment> {
public:
    static VarAssignPtr create(const std::vector<Token>& target_segments, ExprPtr value);

    const std::vector<Token>& getTargetSegments() const { return m_target_segments; }
    std::string targetSegmentsAsString() const;
    // The declarations the host bound along the target path.
    const std::vector<VarDeclPtr>& getType() const { return m_type; }
    void setType(const std::vector<VarDeclPtr>& type) { m_type = type; }
    ExprPtr getValue() const { return m_value; }
    ModelDeclPtr getOwningModel() const { return m_owning_model; }
    void setOwningModel(ModelDeclPtr model) { m_owning_model = std::move(model); }
    // The same without a copy, for walks that visit every assignment.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const ModelDeclPtr& owningModel() const { return m_owning_model; }

    VarAssignPtr asVarAssignment() override;
    void accept(NodeVisitor& visitor) override;

    ~VarAssignment() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    VarAssignment();

    std::vector<Token> m_target_segments;
    std::vector<VarDeclPtr> m_type;
    ExprPtr m_value;
    ModelDeclPtr m_owning_model;
};

} // namespace Tamble
