// A host program that assembles a small mechanism with the Tamble runtime.
//
// A host owns the parser and the semantic analysis of its model documents;
// this one has none, so it takes the resolved syntax tree that its analysis
// would hand over for the document below (names bound, types set,
// assignments sorted) from the tree builder's `workcell`
// (tests/support/Mechanisms.cpp, shared with the tests), registers the Math
// and physics bundles, evaluates the model, initialises it (which runs the
// snap assembly of the top-level system) and prints where every body ended
// up and how every mate closed.
//
//     // workcell.tam
//     model Pillar : Physics3D.RigidBody { top: Physics3D.MateConnector }
//     model Link : Physics3D.RigidBody {
//         near: Physics3D.MateConnector
//         far: Physics3D.MateConnector
//     }
//     model Carriage : Physics3D.RigidBody { rail: Physics3D.MateConnector }
//     model Arm : Physics3D.System {
//         upper: Link
//         lower: Link
//         elbow: Physics3D.Hinge
//         elbow.charges = [upper.far, lower.near]
//         elbow.initial_angle = -0.5
//     }
//     model Workcell : Physics3D.System {
//         pillar: Pillar
//         arm: Arm
//         carriage: Carriage
//         shoulder: Physics3D.Hinge
//         slide: Physics3D.Prismatic
//         pillar.kinematics.local_transform.position = Math.Vec3.fromXYZ(2, 1, 0)
//         pillar.kinematics.local_transform.rotation = Math.Quat.angleAxis(1.5707963267948966, Math.Vec3.fromXYZ(0, 0, 1))
//         shoulder.charges = [pillar.top, arm.upper.near]
//         shoulder.initial_angle = 0.75
//         slide.charges = [carriage.rail, arm.lower.far]
//         slide.position = 0.3
//         ... and the connectors' positions, main axes and normals
//     }
//
// The pillar is placed by the model; the arm (a subsystem with two links)
// and the carriage stay at their default placement, so the assembly moves
// them: the shoulder hinge puts the arm on the pillar, the elbow hinge bends
// the lower link against the upper one, and the prismatic slide sets the
// carriage so that the lower link's far end lies 0.3 along its rail.
//
// Usage: tamble_example_assembly [--trace] [--check]
//   --trace  shows the solver's steps (the library's trace log lines)
//   --check  exits with status 1 unless every mate closed as prescribed

#include "support/Mechanisms.h"
#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Vec3.h>
#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics3D/Body.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Kinematics.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/Prismatic.h>
#include <Physics3D/System.h>
#include <Physics3D/Transform.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Object.h>

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Tamble;
using TambleTest::PhysicsModels;
using TambleTest::TreeBuilder;
using TambleTest::workcell;

namespace {

const double Pi = 3.141592653589793;

// ---------------------------------------------------------------------------
// Reading the assembled tree
// ---------------------------------------------------------------------------

using Vec3Ptr = std::shared_ptr<Math::Vec3>;
using Matrix = std::shared_ptr<Math::Matrix4x4>;

// The placement record of a body or system, if it has one.
std::shared_ptr<Physics3D::Transform> placementOf(const Core::Object& object) {
    if (auto body = dynamic_cast<const Physics3D::Body*>(&object))
        return body->kinematics() ? body->kinematics()->local_transform() : nullptr;
    if (auto system = dynamic_cast<const Physics3D::System*>(&object))
        return system->local_transform();
    return nullptr;
}

Matrix matrixOf(const std::shared_ptr<Physics3D::Transform>& t) {
    Vec3Ptr position = t && t->position() ? t->position() : Math::Vec3::fromXYZ(0, 0, 0);
    auto rotation = t && t->rotation() ? t->rotation() : Math::Quat::fromXYZW(0, 0, 0, 1);
    return Math::Matrix4x4::fromVec3Quat(position, rotation);
}

// From the coordinates of `object` to those of the top-level system: its own
// placement, then each owner's (points are row vectors: v·A·B applies A first).
Matrix worldOf(const Core::ObjectPtr& object) {
    Matrix world = Math::Matrix4x4::fromVec3Quat(Math::Vec3::fromXYZ(0, 0, 0), Math::Quat::fromXYZW(0, 0, 0, 1));
    for (Core::ObjectPtr level = object; level && level->getOwner(); level = level->getOwner())
        if (auto t = placementOf(*level))
            world = world * matrixOf(t);
    return world;
}

std::string show(const Vec3Ptr& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v->x(), v->y(), v->z());
    return text;
}

std::string show(const std::shared_ptr<Math::Quat>& q) {
    if (!q)
        return "identity";
    char text[128];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f, %.4f)", q->x(), q->y(), q->z(), q->w());
    return text;
}

void printPlacements(const Physics3D::System& system) {
    std::vector<Core::ObjectPtr> placed;
    for (const auto& body : system.getValues<Physics3D::Body>())
        placed.push_back(body);
    for (const auto& subsystem : system.getValues<Physics3D::System>())
        placed.push_back(subsystem);
    for (const Core::ObjectPtr& object : placed) {
        auto t = placementOf(*object);
        Vec3Ptr position = t && t->position() ? t->position() : Math::Vec3::fromXYZ(0, 0, 0);
        std::printf("  %-22s position %s rotation %s\n", object->getName().c_str(), show(position).c_str(),
                    show(t ? t->rotation() : nullptr).c_str());
        std::printf("  %-22s in the workcell at %s\n", "",
                    show(worldOf(object)->preMult(Math::Vec3::fromXYZ(0, 0, 0))).c_str());
    }
    for (const auto& subsystem : system.getValues<Physics3D::System>())
        printPlacements(*subsystem);
}

// A connector's point and directions in the workcell's coordinates.
struct WorldConnector {
    Vec3Ptr position, mainAxis, normal;
};

WorldConnector inWorkcell(const Physics3D::MateConnector& c) {
    Matrix world = worldOf(c.getOwner());
    auto perpendicular = [](const Vec3Ptr& n, const Vec3Ptr& a) { return (n - a * n->dot(a))->normal(); };
    Vec3Ptr axis = world->transform3x3(c.main_axis())->normal();
    return {world->preMult(c.position() ? c.position() : Math::Vec3::fromXYZ(0, 0, 0)), axis,
            perpendicular(world->transform3x3(c.normal()), axis)};
}

// Signed angle from u to v about the axis, in (-pi, pi].
double angleAbout(const Vec3Ptr& u, const Vec3Ptr& v, const Vec3Ptr& axis) {
    return std::atan2(u->cross(v)->dot(axis), u->dot(v));
}

// The same angle up to whole turns.
double angleDifference(double a, double b) { return std::remainder(a - b, 2 * Pi); }

struct MateOutcome {
    int closed = 0;
    int total = 0;
};

// Prints how each mate closed: the second connector relative to the first.
void printMates(const Physics3D::System& system, MateOutcome& outcome) {
    const double tolerance = 1e-9;
    for (const auto& mate : system.getValues<Physics3D::Mate>()) {
        auto charges = mate->charges();
        if (charges.size() < 2 || !charges[0] || !charges[1])
            continue;
        WorldConnector first = inWorkcell(*charges[0]), second = inWorkcell(*charges[1]);
        Vec3Ptr gap = second.position - first.position;
        double axesMiss = (first.mainAxis - second.mainAxis)->length();
        double angle = angleAbout(first.normal, second.normal, first.mainAxis);
        double offset = gap->dot(first.mainAxis);
        double miss = axesMiss;
        std::printf("  %-22s distance %.6f, axes apart %.1e", mate->getName().c_str(), gap->length(), axesMiss);
        if (auto hinge = std::dynamic_pointer_cast<Physics3D::Hinge>(mate)) {
            std::printf(", angle %.6f (prescribed %.6f)", angle, hinge->initial_angle());
            miss = std::fmax(miss, std::fmax(gap->length(), std::fabs(angleDifference(angle, hinge->initial_angle()))));
        } else if (auto prismatic = std::dynamic_pointer_cast<Physics3D::Prismatic>(mate)) {
            std::printf(", offset %.6f (prescribed %.6f), angle %.6f", offset, prismatic->position(), angle);
            Vec3Ptr offAxis = gap - first.mainAxis * offset;
            miss = std::fmax(miss, std::fmax(offAxis->length(), std::fabs(offset - prismatic->position())));
            miss = std::fmax(miss, std::fabs(angleDifference(angle, 0.0)));
        }
        bool closed = miss < tolerance;
        std::printf("  %s\n", closed ? "closed" : "OPEN");
        outcome.closed += closed ? 1 : 0;
        ++outcome.total;
    }
    for (const auto& subsystem : system.getValues<Physics3D::System>())
        printMates(*subsystem, outcome);
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            spdlog::set_level(spdlog::level::trace);
        } else if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else {
            std::fprintf(stderr, "usage: %s [--trace] [--check]\n", argv[0]);
            return 2;
        }
    }

    auto context = std::make_shared<Core::EvaluatorContext>();
    Math_register_factories(context.get());
    Physics_register_factories(context.get());
    Physics3D_register_factories(context.get());
    auto reporter = std::make_shared<ErrorReporter>();

    // The builder unbinds the tree's back links when it goes, at the end.
    TreeBuilder t;
    PhysicsModels lib(t);
    ModelDeclPtr root = workcell(t, lib);
    Core::Evaluator evaluator(context, reporter);
    Core::ObjectPtr cell = evaluator.evalModel(root);
    auto system = std::dynamic_pointer_cast<Physics3D::System>(cell);
    if (!system || reporter->getErrorCount() != 0) {
        std::fprintf(stderr, "the workcell did not evaluate (%zu errors)\n", reporter->getErrorCount());
        return 1;
    }

    std::printf("Before assembly:\n");
    printPlacements(*system);
    // The top-level system assembles itself once everything in it is initialised.
    system->triggerOnInit();
    std::printf("\nAfter assembly (placement in the owning system, origin in the workcell):\n");
    printPlacements(*system);

    std::printf("\nMates (second connector relative to the first):\n");
    MateOutcome outcome;
    printMates(*system, outcome);
    std::printf("\n%d of %d mates closed as prescribed.\n", outcome.closed, outcome.total);
    return check && outcome.closed != outcome.total ? 1 : 0;
}
