// The placement of one free frame that brings the two connectors of a mate
// together: main axes aligned, positions coincident (or offset along the axis
// for prismatic and cylindrical mates), and the perpendicular normals turned
// to the angle that hinge and cylindrical mates prescribe.
#include "AngleBetweenVectors.h"
#include "PlacementValue.h"
#include "Snap.h"
#include "SnapTrace.h"

#include <Math/Quat.h>
#include <Math/Vec3.h>
#include <Physics3D/Cylindrical.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/Prismatic.h>
#include <Physics3D/Transform.h>

#include <spdlog/spdlog.h>

namespace Values = Math::Values;

namespace {

// The normal with its component along the (unit) main axis removed,
// normalised; a normal parallel to the axis gives the zero vector.
Values::Vec3Value perpendicularNormal(const Values::Vec3Value& normal, const Values::Vec3Value& axis) {
    return Values::normal(Values::difference(normal, Values::scaled(axis, Values::dot(normal, axis))));
}

// A connector's position with the identity rotation: the connector in its
// frame (an empty position is the origin).
PlacementValue connectorPlacement(const Physics3D::MateConnector& connector) {
    PlacementValue placement = identityPlacement();
    if (const auto& position = connector.position())
        placement.position = Values::valueOf(*position);
    return placement;
}

} // namespace

// On plain values throughout: the only objects made are the two of the
// solution, which the model keeps.
void Snap::constrain(std::shared_ptr<SnapFrame> frame, std::shared_ptr<SnapMate> mate,
                     const std::shared_ptr<Physics3D::MateConnector>& connector_from,
                     const std::shared_ptr<Physics3D::MateConnector>& connector_to) {
    SNAP_TRACE_IF_ENABLED("Constraining from {} to {} by {}", connector_from->getName(), connector_to->getName(),
                 frame->getTransform()->getName());
    std::shared_ptr<SnapFrame> from = connectorFrame(connector_from);
    std::shared_ptr<SnapFrame> to = connectorFrame(connector_to);
    const SnapFrame* common = mate->common_ancestor.get();

    // Each connector in its own frame, with that frame's axes.
    PlacementValue ft = connectorPlacement(*connector_from);
    PlacementValue tt = connectorPlacement(*connector_to);
    const Values::Vec3Value from_main_axis = Values::valueOf(*connector_from->main_axis());
    const Values::Vec3Value to_main_axis = Values::valueOf(*connector_to->main_axis());
    Values::QuatValue ftq = Values::fromTo(from_main_axis, to_main_axis);

    // Moved frame -> connector_from; connector_to -> common ancestor; common
    // ancestor -> the moved frame's parent.
    PlacementValue from_reduced = compose(invert(ft), from->reduceInverseToValue(frame.get()));
    PlacementValue to_reduced = compose(to->reduceToValue(common), tt);
    const SnapFrame* parent = frame->getParentFrame();
    PlacementValue self_reduced = parent ? parent->reduceInverseToValue(common) : identityPlacement();

    Values::Vec3Value from_main_axis_n = Values::normal(from_main_axis);
    Values::Vec3Value to_main_axis_n = Values::normal(to_main_axis);
    Values::Vec3Value from_normal_n = perpendicularNormal(Values::valueOf(*connector_from->normal()), from_main_axis_n);
    Values::Vec3Value to_normal_n = perpendicularNormal(Values::valueOf(*connector_to->normal()), to_main_axis_n);

    double rotation_around_main_axis =
        angleBetweenVectors(to_normal_n, Values::rotate(ftq, from_normal_n), to_main_axis_n);

    // A mate's angle and offset are those of its second connector from its
    // first. The formulas below leave connector_from at them from
    // connector_to, so when the moved frame carries the first connector they
    // apply with the opposite sign.
    const Physics3D::Mate& model = *mate->mate;
    const double sign = connector_from.get() == mate->first_connector ? -1.0 : 1.0;
    // The three kinds derive separately from Mate: at most one matches.
    PlacementValue initial_constraint = identityPlacement();
    if (auto hinge = dynamic_cast<const Physics3D::Hinge*>(&model)) {
        initial_constraint = {{0.0, 0.0, 0.0},
                              Values::angleAxis(rotation_around_main_axis - sign * hinge->initial_angle(),
                                                from_main_axis_n)};
    } else if (auto prismatic = dynamic_cast<const Physics3D::Prismatic*>(&model)) {
        initial_constraint = {Values::scaled(from_main_axis_n, -(sign * prismatic->position())),
                              Values::angleAxis(rotation_around_main_axis, from_main_axis_n)};
    } else if (auto cylindrical = dynamic_cast<const Physics3D::Cylindrical*>(&model)) {
        initial_constraint = {Values::scaled(from_main_axis_n, -(sign * cylindrical->position())),
                              Values::angleAxis(rotation_around_main_axis - sign * cylindrical->initial_angle(),
                                                from_main_axis_n)};
    }
    PlacementValue main_axis_transform{{0.0, 0.0, 0.0}, ftq};

    PlacementValue solution = compose(
        compose(compose(compose(self_reduced, to_reduced), main_axis_transform), invert(initial_constraint)),
        from_reduced);
    frame->updateTransform(AffineTransform(solution));
    addConstraint(frame, SnapConstraintType::Mate);
}
