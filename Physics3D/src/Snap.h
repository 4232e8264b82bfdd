#pragma once

// The snap assembly: places the default bodies and subsystems of a top-level
// system so that the connectors of every mate that can be applied meet.

#include "AffineTransform.h"
#include "SnapFrame.h"

#include <Physics3D/Physics3DForward.h>
#include <tamble/Object.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// How the passes find the mates to look at. Both apply the same mates in
// the same order, from the same sides, and force the same frames.
enum class SnapScan {
    // Every unapplied mate in every pass; the only one that can trace each
    // mate's candidates, so it runs whenever trace lines are enabled.
    Full,
    // Only the mates whose candidates may have changed since they were last
    // looked at: linear in the size of the system whatever the mates' order.
    Worklist,
};

// What a run did, in order: a mate applied to place a frame, or a frame
// forced where it stands (no mate).
struct SnapStep {
    const SnapMate* mate;
    const SnapFrame* frame;
};

class Snap {
public:
    Snap();

    // The whole run over `target` and everything below it: the full scan when
    // the default logger takes trace lines, the worklist otherwise.
    void snap(Physics3D::System* target);
    void snap(Physics3D::System* target, SnapScan scan);

    const std::vector<SnapStep>& steps() const { return m_steps; }

private:
    // A mate that can be applied, with its two connectors and their frames.
    struct ApplicableMate {
        std::shared_ptr<SnapMate> snapMate;
        std::shared_ptr<Physics3D::MateConnector> first;
        std::shared_ptr<Physics3D::MateConnector> second;
        std::shared_ptr<SnapFrame> firstFrame;
        std::shared_ptr<SnapFrame> secondFrame;
    };

    // Looks at one unapplied mate: applies it when it leaves exactly one free
    // frame on one side and none on the other, else sets its force
    // candidate. The frame it placed, or none.
    SnapFrame* examine(const ApplicableMate& am, bool trace);
    // Fixes the frame where it stands.
    void force(const std::shared_ptr<SnapFrame>& frame);
    void runFullScan(const std::vector<ApplicableMate>& applicable);
    void runWorklist(const std::vector<ApplicableMate>& applicable);

    // Collects the mates and frames of `system` and its subsystems, and the
    // kinematically controlled bodies into `kc`.
    void collectMatesAndFrames(Physics3D::System* system, std::vector<Tamble::Core::Object*>& kc);
    // The frame of the connector's direct owner, or none.
    std::shared_ptr<SnapFrame> connectorFrame(const std::shared_ptr<Physics3D::MateConnector>& connector) const;
    // Appends the free frames from the connector's frame up to, not including,
    // the mate's common ancestor (never a frame without a parent), nearest first.
    void search(const std::shared_ptr<Physics3D::MateConnector>& connector, const std::shared_ptr<SnapMate>& mate,
                std::vector<std::shared_ptr<SnapFrame>>& out) const;
    // The same from the connector's frame.
    void searchFrom(std::shared_ptr<SnapFrame> frame, const SnapMate& mate,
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
    std::vector<SnapStep> m_steps;
    // Candidate lists of examine, kept to reuse their storage.
    std::vector<std::shared_ptr<SnapFrame>> m_c0, m_c1;
};
