#pragma once

#include "AffineTransform.h"

#include <Physics3D/Physics3DForward.h>

#include <memory>

// One node of the snap assembly's frame tree: a body or a system, placed in
// its parent's frame by a model Transform. A child holds its parent; a parent
// knows nothing of its children.
class SnapFrame : public std::enable_shared_from_this<SnapFrame> {
public:
    // The transform must not be empty.
    explicit SnapFrame(std::shared_ptr<Physics3D::Transform> transform);

    std::shared_ptr<SnapFrame> getParent() const { return m_parent; }
    const SnapFrame* getParentFrame() const { return m_parent.get(); }
    void setParent(std::shared_ptr<SnapFrame> parent);
    std::shared_ptr<Physics3D::Transform> getTransform() const { return m_transform; }
    // Whether the placement was still at its default when the run began.
    bool isDefault() const { return m_is_default; }
    int getDepth() const { return m_depth; }
    void setIsKinematicallyControlled() { m_is_kinematically_controlled = true; }
    bool isKinematicallyControlled() const { return m_is_kinematically_controlled; }

    // Sets the depth to the number of ancestors, and that of every ancestor
    // on the way: run after every parent has been set. A frame whose depth is
    // known stops the walk, so depths over a whole tree cost linear time.
    void calculateDepth();

    // The placement of this frame in the coordinates of `not_including` (an
    // ancestor; empty or a stranger stands for the top of the tree), composed
    // in tree order: Fk * ... * F1 * own, F1 being the parent.
    AffineTransform reduceTo(const std::shared_ptr<SnapFrame>& not_including) const;
    // The exact inverse of reduceTo.
    AffineTransform reduceInverseTo(const std::shared_ptr<SnapFrame>& not_including) const;
    // The same two on plain values.
    PlacementValue reduceToValue(const SnapFrame* not_including) const;
    PlacementValue reduceInverseToValue(const SnapFrame* not_including) const;

    // Writes the placement into the model Transform (new position and
    // rotation objects) and traces it.
    void updateTransform(AffineTransform transform);

private:
    // The frame's own placement in its parent, read from the Transform now.
    PlacementValue ownPlacement() const;

    std::shared_ptr<SnapFrame> m_parent;
    std::shared_ptr<Physics3D::Transform> m_transform;
    bool m_is_default;
    bool m_is_kinematically_controlled = false;
    int m_depth = 0;
    bool m_depth_known = false;
};

// The solver's state for one model mate.
class SnapMate : public std::enable_shared_from_this<SnapMate> {
public:
    explicit SnapMate(std::shared_ptr<Physics3D::Mate> mate);

    bool is_used = false;
    // Frame to fix if no mate can be applied in a pass.
    std::shared_ptr<SnapFrame> force_candidate;
    // Nearest frame above both connectors' frames.
    std::shared_ptr<SnapFrame> common_ancestor;
    std::shared_ptr<Physics3D::Mate> mate;
    // The first entry of the mate's charges, once the mate is found applicable.
    const Physics3D::MateConnector* first_connector = nullptr;
};

enum class SnapConstraintType : int {
    Unconstrained = 0,
    // Placed by a mate.
    Mate = 1,
    // Fixed where it stands: not default, kinematically controlled, or forced.
    Forced = 2,
};

// The record that a frame has been fixed.
class SnapConstraint : public std::enable_shared_from_this<SnapConstraint> {
public:
    explicit SnapConstraint(SnapConstraintType type) : type(type) {}

    SnapConstraintType type;
};
