// The placement of one free frame that brings the two connectors of a mate
// together: main axes aligned, positions coincident (or offset along the axis
// for prismatic and cylindrical mates), and the perpendicular normals turned
// to the angle that hinge and cylindrical mates prescribe.
#include "AngleBetweenVectors.h"
#include "Snap.h"

#include <Math/Quat.h>
#include <Math/Vec3.h>
#include <Physics3D/Cylindrical.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/Prismatic.h>
#include <Physics3D/Transform.h>

#include <spdlog/spdlog.h>

namespace {

// The normal with its component along the (unit) main axis removed,
// normalised; a normal parallel to the axis gives the zero vector.
std::shared_ptr<Math::Vec3> perpendicularNormal(const std::shared_ptr<Math::Vec3>& normal,
                                                const std::shared_ptr<Math::Vec3>& axis) {
    return (normal - axis * normal->dot(axis))->normal();
}

} // namespace

void Snap::constrain(std::shared_ptr<SnapFrame> frame, std::shared_ptr<SnapMate> mate,
                     const std::shared_ptr<Physics3D::MateConnector>& connector_from,
                     const std::shared_ptr<Physics3D::MateConnector>& connector_to) {
    SPDLOG_TRACE("Constraining from {} to {} by {}", connector_from->getName(), connector_to->getName(),
                 frame->getTransform()->getName());
    std::shared_ptr<SnapFrame> from = connectorFrame(connector_from);
    std::shared_ptr<SnapFrame> to = connectorFrame(connector_to);

    // Each connector in its own frame, with that frame's axes.
    AffineTransform ft(connector_from->position(), Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0));
    AffineTransform tt(connector_to->position(), Math::Quat::fromXYZW(0.0, 0.0, 0.0, 1.0));
    std::shared_ptr<Math::Quat> ftq = Math::Quat::fromTo(connector_from->main_axis(), connector_to->main_axis());

    // Moved frame -> connector_from; connector_to -> common ancestor; common
    // ancestor -> the moved frame's parent.
    AffineTransform from_reduced = ft.invert() * from->reduceInverseTo(frame);
    AffineTransform to_reduced = to->reduceTo(mate->common_ancestor) * tt;
    std::shared_ptr<SnapFrame> parent = frame->getParent();
    AffineTransform self_reduced = parent ? parent->reduceInverseTo(mate->common_ancestor) : AffineTransform();

    std::shared_ptr<Math::Vec3> from_main_axis_n = connector_from->main_axis()->normal();
    std::shared_ptr<Math::Vec3> to_main_axis_n = connector_to->main_axis()->normal();
    std::shared_ptr<Math::Vec3> from_normal_n = perpendicularNormal(connector_from->normal(), from_main_axis_n);
    std::shared_ptr<Math::Vec3> to_normal_n = perpendicularNormal(connector_to->normal(), to_main_axis_n);

    double rotation_around_main_axis = angleBetweenVectors(to_normal_n, ftq->rotate(from_normal_n), to_main_axis_n);

    // A mate's angle and offset are those of its second connector from its
    // first. The formulas below leave connector_from at them from
    // connector_to, so when the moved frame carries the first connector they
    // apply with the opposite sign.
    const double sign = connector_from == mate->mate->charges().front() ? -1.0 : 1.0;
    AffineTransform initial_constraint;
    if (auto hinge = std::dynamic_pointer_cast<Physics3D::Hinge>(mate->mate)) {
        initial_constraint =
            AffineTransform(Math::Vec3::fromXYZ(0.0, 0.0, 0.0),
                            Math::Quat::angleAxis(rotation_around_main_axis - sign * hinge->initial_angle(),
                                                  from_main_axis_n));
    }
    if (auto prismatic = std::dynamic_pointer_cast<Physics3D::Prismatic>(mate->mate)) {
        initial_constraint = AffineTransform((-(sign * prismatic->position())) * from_main_axis_n,
                                             Math::Quat::angleAxis(rotation_around_main_axis, from_main_axis_n));
    }
    if (auto cylindrical = std::dynamic_pointer_cast<Physics3D::Cylindrical>(mate->mate)) {
        initial_constraint =
            AffineTransform((-(sign * cylindrical->position())) * from_main_axis_n,
                            Math::Quat::angleAxis(rotation_around_main_axis - sign * cylindrical->initial_angle(),
                                                  from_main_axis_n));
    }
    AffineTransform main_axis_transform(Math::Vec3::fromXYZ(0.0, 0.0, 0.0), ftq);

    AffineTransform solution =
        (((self_reduced * to_reduced) * main_axis_transform) * initial_constraint.invert()) * from_reduced;
    frame->updateTransform(solution);
    addConstraint(frame, SnapConstraintType::Mate);
}
