// Frames of the snap assembly: the default test of a placement, depths,
// reductions to an ancestor and the write-back into the model.
#include "SnapFrame.h"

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

// The frames from `frame`'s parent up to, not including, `not_including`
// (or up to the top of the tree): F1, F2, ..., Fk.
std::vector<const SnapFrame*> pathTo(const SnapFrame& frame, const std::shared_ptr<SnapFrame>& not_including) {
    std::vector<const SnapFrame*> path;
    for (std::shared_ptr<SnapFrame> f = frame.getParent(); f && f != not_including; f = f->getParent())
        path.push_back(f.get());
    return path;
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

AffineTransform SnapFrame::ownPlacement() const {
    return AffineTransform(m_transform->position(), m_transform->rotation());
}

AffineTransform SnapFrame::reduceTo(const std::shared_ptr<SnapFrame>& not_including) const {
    if (not_including.get() == this)
        return AffineTransform();
    // Tree order: each parent's placement is applied after its child's.
    AffineTransform reduced = ownPlacement();
    for (const SnapFrame* f : pathTo(*this, not_including))
        reduced = f->ownPlacement() * reduced;
    return reduced;
}

AffineTransform SnapFrame::reduceInverseTo(const std::shared_ptr<SnapFrame>& not_including) const {
    if (not_including.get() == this)
        return AffineTransform();
    AffineTransform reduced = ownPlacement().invert();
    for (const SnapFrame* f : pathTo(*this, not_including))
        reduced = reduced * f->ownPlacement().invert();
    return reduced;
}

void SnapFrame::updateTransform(AffineTransform transform) {
    std::shared_ptr<Math::Vec3> position = transform.getPosition();
    std::shared_ptr<Math::Quat> rotation = transform.getRotation();
    m_transform->setDynamic("position", Tamble::Core::Any::fromObject(position));
    m_transform->setDynamic("rotation", Tamble::Core::Any::fromObject(rotation));
    Tamble::Core::ObjectPtr owner = m_transform->getOwner();
    SPDLOG_TRACE("Updating transform of {}: {} {} {} {} {} {} {}", owner ? owner->getName() : std::string(),
                 position->x(), position->y(), position->z(), rotation->x(), rotation->y(), rotation->z(),
                 rotation->w());
}

SnapMate::SnapMate(std::shared_ptr<Physics3D::Mate> mate) : mate(std::move(mate)) {}
