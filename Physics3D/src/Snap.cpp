// The snap solver: collects the frames and mates of a system tree, fixes the
// frames that must not move, then applies in passes every mate that leaves
// exactly one free frame to move, forcing one free frame in place whenever a
// pass applies none.
#include "Snap.h"
#include "SnapTrace.h"

#include <Physics3D/Body.h>
#include <Physics3D/Kinematics.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/RigidBody.h>
#include <Physics3D/System.h>
#include <Physics3D/Transform.h>

#include <spdlog/spdlog.h>

#include <string>

namespace {

// The name of the object that holds a frame's Transform, or "" for none.
std::string ownerName(const std::shared_ptr<SnapFrame>& frame) {
    if (!frame)
        return std::string();
    Tamble::Core::ObjectPtr owner = frame->getTransform()->getOwner();
    return owner ? owner->getName() : std::string();
}

// Nearest frame above both (either one itself included); none when they lie
// in different trees.
std::shared_ptr<SnapFrame> findCommonAncestor(std::shared_ptr<SnapFrame> a, std::shared_ptr<SnapFrame> b) {
    while (a && b && a != b) {
        int da = a->getDepth(), db = b->getDepth();
        if (da >= db)
            a = a->getParent();
        if (db >= da)
            b = b->getParent();
    }
    return a == b ? a : nullptr;
}

// A connector that can place something: it exists and has both directions
// (an empty position counts as the origin).
bool isComplete(const std::shared_ptr<Physics3D::MateConnector>& connector) {
    return connector && connector->main_axis() && connector->normal();
}

} // namespace

Snap::Snap() = default;

void Snap::addConstraint(const std::shared_ptr<SnapFrame>& frame, SnapConstraintType type) {
    m_constraints.emplace(frame.get(), std::make_shared<SnapConstraint>(type));
}

void Snap::collectMatesAndFrames(Physics3D::System* system, std::vector<Tamble::Core::Object*>& kc) {
    if (!m_collected.insert(system).second)
        return;
    // The mates, subsystems and bodies among the system's object values, each
    // in listing order, from one listing (as getValues gives each of them).
    std::vector<Tamble::Core::ObjectPtr> objects;
    system->extractObjectFieldsTo(objects);
    std::vector<std::shared_ptr<Physics3D::Mate>> mates;
    std::vector<Physics3D::System*> systems;
    std::vector<Physics3D::Body*> bodies;
    for (const Tamble::Core::ObjectPtr& object : objects) {
        if (auto mate = dynamic_cast<Physics3D::Mate*>(object.get()))
            mates.emplace_back(object, mate);
        if (auto subsystem = dynamic_cast<Physics3D::System*>(object.get()))
            systems.push_back(subsystem);
        if (auto body = dynamic_cast<Physics3D::Body*>(object.get()))
            bodies.push_back(body);
    }

    // An object reached a second time keeps the entry it got first: the entry
    // would be made from the same objects.
    for (const auto& mate : mates) {
        if (mate->charges().size() > 1 && m_mates.emplace(mate.get(), std::make_shared<SnapMate>(mate)).second)
            m_mate_order.push_back(mate.get());
    }
    // Without a placement an object gets no frame: nothing could move it.
    for (Physics3D::Body* body : bodies) {
        auto kinematics = body->kinematics();
        auto transform = kinematics ? kinematics->local_transform() : nullptr;
        if (transform && m_frames.emplace(body, std::make_shared<SnapFrame>(transform)).second)
            m_frame_order.push_back(body);
    }
    auto transform = system->local_transform();
    // The top-level system never moves, so a missing placement of its own is
    // the identity; without a frame its bodies would lie in unrelated trees.
    if (!transform && system == m_root)
        transform = std::make_shared<Physics3D::Transform>();
    if (transform && m_frames.emplace(system, std::make_shared<SnapFrame>(transform)).second)
        m_frame_order.push_back(system);
    for (Physics3D::System* subsystem : systems)
        collectMatesAndFrames(subsystem, kc);
    for (const auto& body : system->kinematically_controlled())
        kc.push_back(body.get());
}

std::shared_ptr<SnapFrame> Snap::owningFrame(const Tamble::Core::Object& object) const {
    // An owning system or body without a frame is passed over: its children
    // hang under the next frame up, where its missing placement would put them.
    for (Tamble::Core::ObjectPtr owner = object.getOwner(); owner; owner = owner->getOwner()) {
        if (!dynamic_cast<Physics3D::System*>(owner.get()) && !dynamic_cast<Physics3D::Body*>(owner.get()))
            continue;
        auto found = m_frames.find(owner.get());
        if (found != m_frames.end())
            return found->second;
    }
    return nullptr;
}

std::shared_ptr<SnapFrame> Snap::connectorFrame(const std::shared_ptr<Physics3D::MateConnector>& connector) const {
    Tamble::Core::ObjectPtr owner = connector->getOwner();
    if (!owner)
        return nullptr;
    auto found = m_frames.find(owner.get());
    return found == m_frames.end() ? nullptr : found->second;
}

void Snap::search(const std::shared_ptr<Physics3D::MateConnector>& connector, const std::shared_ptr<SnapMate>& mate,
                  std::vector<std::shared_ptr<SnapFrame>>& out) const {
    searchFrom(connectorFrame(connector), *mate, out);
}

void Snap::searchFrom(std::shared_ptr<SnapFrame> frame, const SnapMate& mate,
                      std::vector<std::shared_ptr<SnapFrame>>& out) const {
    for (std::shared_ptr<SnapFrame> f = std::move(frame); f; f = f->getParent()) {
        if (!f->getParent() || f == mate.common_ancestor)
            break;
        if (!isConstrained(f))
            out.push_back(f);
    }
}

void Snap::snap(Physics3D::System* target) {
    // Only the full scan traces every mate's candidates in every pass.
    snap(target, snapTraceEnabled() ? SnapScan::Full : SnapScan::Worklist);
}

void Snap::snap(Physics3D::System* target, SnapScan scan) {
    SNAP_TRACE_IF_ENABLED("Snapping {} {} {} {}", target->getName(), m_mates.size(), m_frames.size(),
                          m_constraints.size());
    m_root = target;
    std::vector<Tamble::Core::Object*> kc;
    collectMatesAndFrames(m_root, kc);

    for (Tamble::Core::Object* object : m_frame_order)
        m_frames[object]->setParent(owningFrame(*object));
    for (Tamble::Core::Object* object : m_frame_order)
        m_frames[object]->calculateDepth();

    // A mate whose connectors are missing, lack a direction, or lie where no
    // frame tree joins them can place nothing: it takes no part in the passes.
    std::vector<ApplicableMate> applicable;
    for (Physics3D::Mate* key : m_mate_order) {
        const std::shared_ptr<SnapMate>& sm = m_mates[key];
        auto charges = sm->mate->charges();
        if (!isComplete(charges[0]) || !isComplete(charges[1]))
            continue;
        auto f0 = connectorFrame(charges[0]);
        auto f1 = connectorFrame(charges[1]);
        sm->common_ancestor = findCommonAncestor(f0, f1);
        if (!sm->common_ancestor)
            continue;
        SNAP_TRACE_IF_ENABLED("Common ancestor of {} and {} is {}", ownerName(f0), ownerName(f1),
                              ownerName(sm->common_ancestor));
        sm->first_connector = charges[0].get();
        applicable.push_back({sm, charges[0], charges[1], f0, f1});
    }
    SNAP_TRACE_IF_ENABLED("Collection counts: {}, {}, {}", m_mates.size(), m_frames.size(), m_constraints.size());

    for (Tamble::Core::Object* object : kc) {
        auto found = m_frames.find(object);
        if (found != m_frames.end())
            found->second->setIsKinematicallyControlled();
    }
    for (Tamble::Core::Object* object : m_frame_order) {
        const std::shared_ptr<SnapFrame>& frame = m_frames[object];
        if (!frame->isDefault() || frame->isKinematicallyControlled())
            addConstraint(frame, SnapConstraintType::Forced);
    }
    auto rootFrame = m_frames.find(m_root);
    m_root_frame = rootFrame == m_frames.end() ? nullptr : rootFrame->second;

    if (scan == SnapScan::Full)
        runFullScan(applicable);
    else
        runWorklist(applicable);
}

SnapFrame* Snap::examine(const ApplicableMate& am, bool trace) {
    const std::shared_ptr<SnapMate>& sm = am.snapMate;
    m_c0.clear();
    m_c1.clear();
    searchFrom(am.firstFrame, *sm, m_c0);
    searchFrom(am.secondFrame, *sm, m_c1);
    if (trace)
        SNAP_TRACE("Candidates for {}: {} {}", sm->mate->getName(), m_c0.size(), m_c1.size());
    sm->force_candidate = nullptr;
    SnapFrame* placed = nullptr;
    if (m_c0.size() == 1 && m_c1.empty()) {
        placed = m_c0[0].get();
        constrain(m_c0[0], sm, am.first, am.second);
        sm->is_used = true;
    } else if (m_c0.empty() && m_c1.size() == 1) {
        placed = m_c1[0].get();
        constrain(m_c1[0], sm, am.second, am.first);
        sm->is_used = true;
    } else if (!m_c0.empty()) {
        sm->force_candidate = m_c0[0];
    } else if (!m_c1.empty()) {
        sm->force_candidate = m_c1[0];
    }
    if (placed)
        m_steps.push_back({sm.get(), placed});
    return placed;
}

void Snap::force(const std::shared_ptr<SnapFrame>& frame) {
    SNAP_TRACE("Forcing {}", ownerName(frame));
    addConstraint(frame, SnapConstraintType::Forced);
    m_steps.push_back({nullptr, frame.get()});
}

void Snap::runFullScan(const std::vector<ApplicableMate>& applicable) {
    bool forced;
    do {
        size_t before;
        do {
            for (const ApplicableMate& am : applicable)
                am.snapMate->force_candidate = nullptr;
            before = m_constraints.size();
            for (const ApplicableMate& am : applicable) {
                if (!am.snapMate->is_used)
                    examine(am, true);
            }
        } while (m_constraints.size() != before);

        // Fix the nearest free frame of the first mate that still has one.
        forced = false;
        for (const ApplicableMate& am : applicable) {
            const std::shared_ptr<SnapMate>& sm = am.snapMate;
            if (sm->is_used || !sm->force_candidate)
                continue;
            if (!forced)
                force(sm->force_candidate);
            forced = true;
            sm->force_candidate = nullptr;
        }
    } while (forced);
}
