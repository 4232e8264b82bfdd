// Frames of the snap assembly: the default test of a placement, depths,
// reductions to an ancestor and the write-back into the model.
#include "SnapFrame.h"
#include "SnapTrace.h"

#include <Math/Quat.h>
#include <Math/Vec3.h>
#include <Physics3D/Mate.h>
#include <Physics3D/Transform.h>
#include <tamble/Any.h>

#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

namespace {

// Exact comparisons: -0.0 counts as 0.0, NaN never counts, and (0, 0, 0, -1)
// is not the default though it is the same rotation.
bool isDefaultPlacement(const Physics3D::Transform& transform) {
    std::shared_ptr<Math::Vec3> p = transform.position();
    std::shared_ptr<Math::Quat> r = transform.rotation();
    bool defaultPosition = !p || (p->x() == 0.0 && p->y() == 0.0 && p->z() == 0.0);
    bool defaultRotation = !r || (r->x() == 0.0 && r->y() == 0.0 && r->z() == 0.0 && r->w() == 1.0);
    return defaultPosition && defaultRotation;
}

} // namespace

SnapFrame::SnapFrame(std::shared_ptr<Physics3D::Transform> transform)
    : m_transform(std::move(transform)), m_is_default(isDefaultPlacement(*m_transform)) {}

void SnapFrame::setParent(std::shared_ptr<SnapFrame> parent) { m_parent = std::move(parent); }

void SnapFrame::calculateDepth() {
    if (m_depth_known)
        return;
    // Up to the first frame whose depth is known (or the top), then down again.
    std::vector<SnapFrame*> unknown{this};
    SnapFrame* top = m_parent.get();
    while (top && !top->m_depth_known) {
        unknown.push_back(top);
        top = top->m_parent.get();
    }
    int depth = top ? top->m_depth + 1 : 0;
    for (auto it = unknown.rbegin(); it != unknown.rend(); ++it, ++depth) {
        (*it)->m_depth = depth;
        (*it)->m_depth_known = true;
    }
}

// An empty component stands for zero translation or the identity rotation.
PlacementValue SnapFrame::ownPlacement() const {
    PlacementValue own = identityPlacement();
    if (const auto& position = m_transform->position())
        own.position = Math::Values::valueOf(*position);
    if (const auto& rotation = m_transform->rotation())
        own.rotation = Math::Values::valueOf(*rotation);
    return own;
}

AffineTransform SnapFrame::reduceTo(const std::shared_ptr<SnapFrame>& not_including) const {
    // With an empty path, the placement is the Transform's own objects.
    if (not_including.get() != this && (!m_parent || m_parent == not_including))
        return AffineTransform(m_transform->position(), m_transform->rotation());
    return AffineTransform(reduceToValue(not_including.get()));
}

AffineTransform SnapFrame::reduceInverseTo(const std::shared_ptr<SnapFrame>& not_including) const {
    return AffineTransform(reduceInverseToValue(not_including.get()));
}

// The path runs from the parent F1 up to, not including, `not_including` (or
// up to the top of the tree): F1, F2, ..., Fk.
PlacementValue SnapFrame::reduceToValue(const SnapFrame* not_including) const {
    if (not_including == this)
        return identityPlacement();
    // Tree order: each parent's placement is applied after its child's.
    PlacementValue reduced = ownPlacement();
    for (const SnapFrame* f = m_parent.get(); f && f != not_including; f = f->m_parent.get())
        reduced = compose(f->ownPlacement(), reduced);
    return reduced;
}

PlacementValue SnapFrame::reduceInverseToValue(const SnapFrame* not_including) const {
    if (not_including == this)
        return identityPlacement();
    PlacementValue reduced = invert(ownPlacement());
    for (const SnapFrame* f = m_parent.get(); f && f != not_including; f = f->m_parent.get())
        reduced = compose(reduced, invert(f->ownPlacement()));
    return reduced;
}

void SnapFrame::updateTransform(AffineTransform transform) {
    std::shared_ptr<Math::Vec3> position = transform.getPosition();
    std::shared_ptr<Math::Quat> rotation = transform.getRotation();
    m_transform->setDynamic("position", Tamble::Core::Any::fromObject(position));
    m_transform->setDynamic("rotation", Tamble::Core::Any::fromObject(rotation));
    if (!snapTraceEnabled())
        return;
    Tamble::Core::ObjectPtr owner = m_transform->getOwner();
    SPDLOG_TRACE("Updating transform of {}: {} {} {} {} {} {} {}", owner ? owner->getName() : std::string(),
                 position->x(), position->y(), position->z(), rotation->x(), rotation->y(), rotation->z(),
                 rotation->w());
}

SnapMate::SnapMate(std::shared_ptr<Physics3D::Mate> mate) : mate(std::move(mate)) {}
