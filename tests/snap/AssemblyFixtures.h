#pragma once

// Models evaluated the way a host does it (so that owner links and names
// are real), and readings of where their connectors ended up.

#include "SnapFixtures.h"

#include "eval/EvalFixtures.h"
#include "support/LogCapture.h"
#include "support/PhysicsModels.h"

#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics3D/Body.h>
#include <Physics3D/Kinematics.h>
#include <Physics3D/Mate.h>
#include <Physics3D/MateConnector.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/System.h>
#include <Physics3D/Transform.h>
#include <tamble/Evaluator.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace SnapTest {

using Tamble::Core::ObjectPtr;
using Tamble::ModelDeclPtr;
using SystemPtr = std::shared_ptr<Physics3D::System>;

struct Direction {
    double x, y, z;
};

// The placement record of a body or system, if it has one.
inline std::shared_ptr<Physics3D::Transform> placementOf(const ObjectPtr& object) {
    if (auto body = std::dynamic_pointer_cast<Physics3D::Body>(object))
        return body->kinematics() ? body->kinematics()->local_transform() : nullptr;
    if (auto system = std::dynamic_pointer_cast<Physics3D::System>(object))
        return system->local_transform();
    return nullptr;
}

inline AffineTransform placementValue(const ObjectPtr& object) {
    auto t = placementOf(object);
    return t ? AffineTransform(t->position(), t->rotation()) : AffineTransform();
}

// A point or direction given in the frame of `object`, carried up through
// the placements of the object and its owners to the top-level system's
// coordinates (whose own placement moves everything alike and is left out).
inline Vec3Ptr toTop(const ObjectPtr& object, Vec3Ptr v, bool direction) {
    for (ObjectPtr level = object; level && level->getOwner(); level = level->getOwner()) {
        AffineTransform t = placementValue(level);
        v = direction ? Math::Quat::normal(t.getRotation())->rotate(v) : carry(t, v);
    }
    return v;
}

// Where a mate's second connector sits relative to its first, in the
// top-level coordinates.
struct MateReading {
    double distance;  // between the connector positions
    double axesApart; // between the unit main axes
    double angle;     // from the first perpendicular normal to the second, about the first main axis
    double offset;    // of the second position from the first along the first main axis
    double offAxis;   // of the second position from the first main axis's line
};

inline MateReading read(const Physics3D::Mate& mate) {
    auto charges = mate.charges();
    Vec3Ptr position[2], axis[2], normal[2];
    for (int i = 0; i < 2; ++i) {
        const auto& c = charges.at(i);
        ObjectPtr owner = c->getOwner();
        position[i] = toTop(owner, c->position(), false);
        axis[i] = toTop(owner, c->main_axis(), true)->normal();
        Vec3Ptr n = toTop(owner, c->normal(), true);
        normal[i] = (n - axis[i] * n->dot(axis[i]))->normal();
    }
    Vec3Ptr gap = position[1] - position[0];
    double offset = gap->dot(axis[0]);
    return {gap->length(), (axis[1] - axis[0])->length(),
            std::atan2(normal[0]->cross(normal[1])->dot(axis[0]), normal[0]->dot(normal[1])), offset,
            (gap - axis[0] * offset)->length()};
}

// The mate closed: axes along each other, the second connector `offset`
// along the first's main axis from it, its normal turned by `angle`.
inline ::testing::AssertionResult closed(const Physics3D::Mate& mate, double angle, double offset,
                                         double tol = 1e-9) {
    MateReading r = read(mate);
    double angleMiss = std::remainder(r.angle - angle, 2 * Pi);
    if (r.axesApart < tol && r.offAxis < tol && std::fabs(r.offset - offset) < tol && std::fabs(angleMiss) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mate.getName() << ": axes apart " << r.axesApart << ", off the axis "
                                         << r.offAxis << ", offset " << r.offset << " (expected " << offset
                                         << "), angle " << r.angle << " (expected " << angle << ")";
}

// A registry with Math and the physics bundles, a tree builder with the
// library's models, and a document for the test's own models. Every
// evaluated tree is cut when the test ends.
class Assembly : public ::testing::Test {
protected:
    Assembly() {
        Math_register_factories(context.get());
        Physics_register_factories(context.get());
        Physics3D_register_factories(context.get());
        // A body with two connectors, p and q.
        part = t.model(doc, "Part", lib.rigidBody);
        t.field(part, "p", lib.connector);
        t.field(part, "q", lib.connector);
    }

    void TearDown() override {
        for (const ObjectPtr& root : kept)
            EvalTest::breakTree(root);
        kept.clear();
    }

    // A top-level system model named Root (or as given).
    ModelDeclPtr system(const std::string& name = "Root") { return t.model(doc, name, lib.system); }

    // The connector at `path` below `model`: position, main axis, normal.
    void connector(const ModelDeclPtr& model, const std::string& path, Direction position, Direction axis,
                   Direction normal) {
        t.assign(model, path + ".position", lib.vector(position.x, position.y, position.z));
        t.assign(model, path + ".main_axis", lib.vector(axis.x, axis.y, axis.z));
        t.assign(model, path + ".normal", lib.vector(normal.x, normal.y, normal.z));
    }

    // Places the body or system at `path` off its default.
    void place(const ModelDeclPtr& model, const std::string& transformPath, Direction position, double angle,
               Direction axis) {
        t.assign(model, transformPath + ".position", lib.vector(position.x, position.y, position.z));
        t.assign(model, transformPath + ".rotation", lib.turn(angle, axis.x, axis.y, axis.z));
    }

    // Adds the mate m of the given model between two connectors of `root`.
    ModelDeclPtr mate(const ModelDeclPtr& root, const ModelDeclPtr& mateModel, const std::string& first,
                      const std::string& second) {
        t.field(root, "m", mateModel);
        t.assign(root, "m.charges", lib.connectors(root, first, second));
        return root;
    }

    // Root with the default bodies a and b and the mate m of the given model
    // between two of a.p, a.q and b.q. Main axes along z; a.p at (1, 0, 0)
    // and b.q at (0, 1, 0) in their bodies, with perpendicular normals x and y.
    ModelDeclPtr twoBodies(const ModelDeclPtr& mateModel, const std::string& first = "a.p",
                           const std::string& second = "b.q") {
        ModelDeclPtr root = system();
        t.field(root, "a", part);
        t.field(root, "b", part);
        connector(root, "a.p", {1, 0, 0}, {0, 0, 1}, {1, 0, 0});
        connector(root, "a.q", {0, 0, 1}, {0, 0, 1}, {1, 0, 0});
        connector(root, "b.q", {0, 1, 0}, {0, 0, 1}, {0, 1, 0});
        return mate(root, mateModel, first, second);
    }

    // Root with the default body a and the default subsystem s holding the
    // default body b, and the mate m of the given model between a.p and s.b.q.
    ModelDeclPtr bodyAndSubsystem(const ModelDeclPtr& mateModel, const std::string& first = "a.p",
                                  const std::string& second = "s.b.q") {
        ModelDeclPtr sub = t.model(doc, "Sub", lib.system);
        t.field(sub, "b", part);
        ModelDeclPtr root = system();
        t.field(root, "a", part);
        t.field(root, "s", sub);
        connector(root, "a.p", {1, 0, 0}, {0, 0, 1}, {1, 0, 0});
        connector(root, "s.b.q", {0, 1, 0}, {0, 1, 0}, {0, 0, 1});
        return mate(root, mateModel, first, second);
    }

    // Evaluates the model in declaration order, without initialising it.
    SystemPtr evaluate(const ModelDeclPtr& model) {
        t.sortInDeclarationOrder(model);
        Tamble::Core::Evaluator evaluator(context, reporter);
        ObjectPtr root = evaluator.evalModel(model);
        kept.push_back(root);
        EXPECT_EQ(reporter->getErrorCount(), 0u);
        return std::dynamic_pointer_cast<Physics3D::System>(root);
    }

    // The object at a dotted path below `root`.
    static ObjectPtr at(const ObjectPtr& root, const std::string& path) {
        ObjectPtr object = root;
        std::stringstream parts(path);
        for (std::string part; object && std::getline(parts, part, '.');)
            object = object->getDynamic(part).isObject() ? object->getDynamic(part).asObject() : nullptr;
        return object;
    }

    static std::shared_ptr<Physics3D::Mate> mateAt(const ObjectPtr& root, const std::string& path) {
        return std::dynamic_pointer_cast<Physics3D::Mate>(at(root, path));
    }

    // The trace lines of a run, as "function: text".
    static std::vector<std::string> traces(const TambleTest::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.at(spdlog::level::trace))
            out.push_back(line.function + ": " + line.text);
        return out;
    }

    TambleTest::TreeBuilder t;
    TambleTest::PhysicsModels lib{t};
    Tamble::DocPtr doc = t.document();
    ModelDeclPtr part;
    std::shared_ptr<Tamble::Core::EvaluatorContext> context = std::make_shared<Tamble::Core::EvaluatorContext>();
    std::shared_ptr<Tamble::ErrorReporter> reporter = std::make_shared<Tamble::ErrorReporter>();
    std::vector<ObjectPtr> kept;
};

} // namespace SnapTest
