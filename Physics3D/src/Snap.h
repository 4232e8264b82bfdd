#pragma once

// The snap assembly: places the default bodies and subsystems of a top-level
// system so that the connectors of every mate that can be applied meet.

#include "AffineTransform.h"
#include "SnapFrame.h"

#include <Physics3D/Physics3DForward.h>
#include <tamble/Object.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Snap {
public:
    Snap();

    // The whole run over `target` and everything below it.
    void snap(Physics3D::System* target);

private:
    // Collects the mates and frames of `system` and its subsystems, and the
    // kinematically controlled bodies into `kc`.
    void collectMatesAndFrames(Physics3D::System* system, std::vector<Tamble::Core::Object*>& kc);
    // The frame of the connector's direct owner, or none.
    std::shared_ptr<SnapFrame> connectorFrame(const std::shared_ptr<Physics3D::MateConnector>& connector) const;
    // Appends the free frames from the connector's frame up to, not including,
    // the mate's common ancestor (never a frame without a parent), nearest first.
    void search(const std::shared_ptr<Physics3D::MateConnector>& connector, const std::shared_ptr<SnapMate>& mate,
                std::vector<std::shared_ptr<SnapFrame>>& out) const;
    // Places `frame` so that connector_from (which it carries) meets
    // connector_to as the mate prescribes, and records it as fixed.
    void constrain(std::shared_ptr<SnapFrame> frame, std::shared_ptr<SnapMate> mate,
                   const std::shared_ptr<Physics3D::MateConnector>& connector_from,
                   const std::shared_ptr<Physics3D::MateConnector>& connector_to);

    bool isConstrained(const std::shared_ptr<SnapFrame>& frame) const { return m_constraints.count(frame.get()) != 0; }
    void addConstraint(const std::shared_ptr<SnapFrame>& frame, SnapConstraintType type);
    // The frame of the nearest owning system or body that has one.
    std::shared_ptr<SnapFrame> owningFrame(const Tamble::Core::Object& object) const;

    Physics3D::System* m_root = nullptr;
    std::shared_ptr<SnapFrame> m_root_frame;
    // Lookup by address; the vectors keep the order of collection, which every
    // pass and the force step follow, so runs are reproducible.
    std::unordered_map<Physics3D::Mate*, std::shared_ptr<SnapMate>> m_mates;
    std::vector<Physics3D::Mate*> m_mate_order;
    std::unordered_map<Tamble::Core::Object*, std::shared_ptr<SnapFrame>> m_frames;
    std::vector<Tamble::Core::Object*> m_frame_order;
    // Systems already collected: one reached again (through a second holder,
    // or a value that points back up the tree) adds nothing new.
    std::unordered_set<Physics3D::System*> m_collected;
    // The fixed frames; a frame is free while it has no record here.
    std::unordered_multimap<SnapFrame*, std::shared_ptr<SnapConstraint>> m_constraints;
};
