#include "support/Mechanisms.h"

#include <string>
#include <vector>

using namespace Tamble;

namespace TambleTest {

// The document as the host's analysis hands it over: names bound, expressions
// typed and the assignments sorted into the steps the evaluator takes, each
// storing a value (none: a new instance of the field's model) at a path, with
// names read from the object at a path ("" is the workcell).
ModelDeclPtr workcell(TreeBuilder& t, PhysicsModels& lib) {
    const double Pi = 3.141592653589793;
    DocPtr doc = t.document("", "workcell.tam");
    ModelDeclPtr pillar = t.model(doc, "Pillar", lib.rigidBody);
    t.field(pillar, "top", lib.connector);
    ModelDeclPtr link = t.model(doc, "Link", lib.rigidBody);
    t.field(link, "near", lib.connector);
    t.field(link, "far", lib.connector);
    ModelDeclPtr carriage = t.model(doc, "Carriage", lib.rigidBody);
    t.field(carriage, "rail", lib.connector);

    ModelDeclPtr arm = t.model(doc, "Arm", lib.system);
    t.field(arm, "upper", link);
    t.field(arm, "lower", link);
    t.field(arm, "elbow", lib.hinge);

    ModelDeclPtr root = t.model(doc, "Workcell", lib.system);
    t.field(root, "pillar", pillar);
    t.field(root, "arm", arm);
    t.field(root, "carriage", carriage);
    t.field(root, "shoulder", lib.hinge);
    t.field(root, "slide", lib.prismatic);

    // Each body and system gets its placement record; only the pillar's is
    // off its default.
    std::vector<SortedAssignmentPtr> steps = {
        t.sorted(root, "local_transform", nullptr),
        t.sorted(root, "pillar.kinematics.local_transform", nullptr),
        t.sorted(root, "pillar.kinematics.local_transform.position", lib.vector(2, 1, 0)),
        t.sorted(root, "pillar.kinematics.local_transform.rotation", lib.turn(Pi / 2, 0, 0, 1)),
        t.sorted(root, "arm.local_transform", nullptr),
        t.sorted(root, "arm.upper.kinematics.local_transform", nullptr),
        t.sorted(root, "arm.lower.kinematics.local_transform", nullptr),
        t.sorted(root, "carriage.kinematics.local_transform", nullptr),
    };
    // Connectors, each in its body's frame: position, main axis, normal.
    struct Connector {
        const char* path;
        double position[3], mainAxis[3], normal[3];
    };
    const Connector placed[] = {
        {"pillar.top", {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {"arm.upper.near", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"arm.upper.far", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"arm.lower.near", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"arm.lower.far", {0.8, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {"carriage.rail", {0, 0, -0.1}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Connector& c : placed) {
        std::string path = c.path;
        steps.push_back(t.sorted(root, path + ".position", lib.vector(c.position[0], c.position[1], c.position[2])));
        steps.push_back(t.sorted(root, path + ".main_axis", lib.vector(c.mainAxis[0], c.mainAxis[1], c.mainAxis[2])));
        steps.push_back(t.sorted(root, path + ".normal", lib.vector(c.normal[0], c.normal[1], c.normal[2])));
    }
    // The mates: the elbow is the Arm model's own, evaluated inside the arm.
    steps.push_back(
        t.sorted(root, "arm.elbow.charges", lib.connectors(arm, "upper.far", "lower.near"), nullptr, "arm"));
    steps.push_back(t.sorted(root, "arm.elbow.initial_angle", lib.real(-0.5), nullptr, "arm"));
    steps.push_back(t.sorted(root, "shoulder.charges", lib.connectors(root, "pillar.top", "arm.upper.near")));
    steps.push_back(t.sorted(root, "shoulder.initial_angle", lib.real(0.75)));
    steps.push_back(t.sorted(root, "slide.charges", lib.connectors(root, "carriage.rail", "arm.lower.far")));
    steps.push_back(t.sorted(root, "slide.position", lib.real(0.3)));
    t.setSort(root, steps);
    return root;
}

ModelDeclPtr hingeChain(TreeBuilder& t, PhysicsModels& lib, int links, bool againstChain) {
    DocPtr doc = t.document();
    ModelDeclPtr link = t.model(doc, "Link", lib.rigidBody);
    t.field(link, "near", lib.connector);
    t.field(link, "far", lib.connector);
    t.assign(link, "far.position", lib.vector(1, 0, 0));
    for (const char* end : {"near", "far"}) {
        t.assign(link, std::string(end) + ".main_axis", lib.vector(0, 0, 1));
        t.assign(link, std::string(end) + ".normal", lib.vector(1, 0, 0));
    }
    ModelDeclPtr chain = t.model(doc, "Chain", lib.system);
    for (int i = 0; i < links; ++i)
        t.field(chain, "l" + std::to_string(i), link);
    t.assign(chain, "l0.kinematics.local_transform.position", lib.vector(0, 0, 0.5));
    for (int k = 0; k + 1 < links; ++k) {
        const int i = againstChain ? links - 2 - k : k;
        std::string hinge = "h" + std::to_string(i);
        t.field(chain, hinge, lib.hinge);
        t.assign(chain, hinge + ".charges",
                 lib.connectors(chain, "l" + std::to_string(i) + ".far", "l" + std::to_string(i + 1) + ".near"));
        t.assign(chain, hinge + ".initial_angle", lib.real(0.1));
    }
    t.sortInDeclarationOrder(chain);
    return chain;
}

} // namespace TambleTest
