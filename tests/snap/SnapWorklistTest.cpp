// The worklist passes against the full scan on random systems: the same
// mates applied in the same order to the same frames, the same frames
// forced, and placements equal to the bit.
#include "AssemblyFixtures.h"
#include "RandomSystems.h"

#include <cstdint>
#include <cstring>

using namespace SnapTest;
using Strings = std::vector<std::string>;

namespace {

// A step as names: "mate -> moved body or system", or "forced body or system".
Strings stepNames(const Snap& snap) {
    Strings out;
    for (const SnapStep& step : snap.steps()) {
        ObjectPtr owner = step.frame->getTransform()->getOwner();
        std::string frame = owner ? owner->getName() : "?";
        out.push_back(step.mate ? step.mate->mate->getName() + " -> " + frame : "forced " + frame);
    }
    return out;
}

std::uint64_t bits(double value) {
    std::uint64_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// Every component of every placement below the root, as bits; an empty
// component as one marker.
std::vector<std::uint64_t> placementBits(const ObjectPtr& root, const Strings& objects,
                                         ObjectPtr (*at)(const ObjectPtr&, const std::string&)) {
    std::vector<std::uint64_t> out;
    for (const std::string& path : objects) {
        auto transform = placementOf(at(root, path));
        if (!transform) {
            out.push_back(1);
            continue;
        }
        if (auto p = transform->position())
            out.insert(out.end(), {bits(p->x()), bits(p->y()), bits(p->z())});
        else
            out.push_back(2);
        if (auto r = transform->rotation())
            out.insert(out.end(), {bits(r->x()), bits(r->y()), bits(r->z()), bits(r->w())});
        else
            out.push_back(3);
    }
    return out;
}

} // namespace

class SnapWorklist : public Assembly {};

TEST_F(SnapWorklist, AppliesForcesAndPlacesExactlyAsTheFullScan) {
    RandomSystems systems(t, lib, doc, part, 20261212);
    size_t applied = 0, forced = 0, placedByLaterPasses = 0;
    for (int i = 0; i < 300; ++i) {
        RandomSystem system = systems.make(i);
        SystemPtr full = evaluate(system.root);
        SystemPtr worklist = evaluate(system.root);
        ASSERT_TRUE(full && worklist);

        Snap fullSnap, worklistSnap;
        fullSnap.snap(full.get(), SnapScan::Full);
        worklistSnap.snap(worklist.get(), SnapScan::Worklist);

        Strings steps = stepNames(fullSnap);
        // Names are paths below the root, whose name differs between the two
        // trees only in nothing: both are named after the model.
        ASSERT_EQ(stepNames(worklistSnap), steps) << "system " << i;
        ASSERT_EQ(placementBits(worklist, system.objects, &Assembly::at),
                  placementBits(full, system.objects, &Assembly::at))
            << "system " << i;

        bool sawForce = false;
        for (const SnapStep& step : fullSnap.steps()) {
            if (!step.mate) {
                ++forced;
                sawForce = true;
            } else {
                ++applied;
                placedByLaterPasses += sawForce;
            }
        }
    }
    // The systems reach every branch: mates applied before and after forcing.
    EXPECT_GT(applied, 300u);
    EXPECT_GT(forced, 100u);
    EXPECT_GT(placedByLaterPasses, 100u);
}

// Mates listed against the chain: each pass of the full scan places one
// body; the worklist places them in the same order.
TEST_F(SnapWorklist, ChainListedAgainstItsOrder) {
    const int n = 40;
    ModelDeclPtr root = system();
    for (int i = 0; i < n; ++i)
        t.field(root, "l" + std::to_string(i), part);
    for (int i = n - 2; i >= 0; --i)
        t.field(root, "h" + std::to_string(i), lib.hinge);
    place(root, "l0.kinematics.local_transform", {0, 0, 0.5}, 0, {0, 0, 1});
    for (int i = 0; i < n; ++i) {
        connector(root, "l" + std::to_string(i) + ".p", {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        connector(root, "l" + std::to_string(i) + ".q", {1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    }
    for (int i = 0; i + 1 < n; ++i) {
        t.assign(root, "h" + std::to_string(i) + ".charges",
                 lib.connectors(root, "l" + std::to_string(i) + ".q", "l" + std::to_string(i + 1) + ".p"));
        t.assign(root, "h" + std::to_string(i) + ".initial_angle", lib.real(0.25));
    }
    SystemPtr full = evaluate(root);
    SystemPtr worklist = evaluate(root);
    Snap fullSnap, worklistSnap;
    fullSnap.snap(full.get(), SnapScan::Full);
    worklistSnap.snap(worklist.get(), SnapScan::Worklist);

    Strings expected;
    for (int i = 0; i + 1 < n; ++i)
        expected.push_back("Root.h" + std::to_string(i) + " -> Root.l" + std::to_string(i + 1) + ".kinematics");
    EXPECT_EQ(stepNames(fullSnap), expected);
    EXPECT_EQ(stepNames(worklistSnap), expected);
    Strings objects;
    for (int i = 0; i < n; ++i)
        objects.push_back("l" + std::to_string(i));
    EXPECT_EQ(placementBits(worklist, objects, &Assembly::at), placementBits(full, objects, &Assembly::at));
    for (int i = 0; i + 1 < n; ++i)
        EXPECT_TRUE(closed(*mateAt(worklist, "h" + std::to_string(i)), 0.25, 0));
}

// The run a host starts traces the candidates of every mate in every pass
// when trace lines are enabled, and applies the same mates either way.
TEST_F(SnapWorklist, TraceLevelChoosesTheFullScan) {
    ModelDeclPtr root = system();
    for (const char* body : {"a", "b", "c"})
        t.field(root, body, part);
    t.field(root, "m2", lib.hinge);
    t.field(root, "m1", lib.hinge);
    place(root, "a.kinematics.local_transform", {0, 0, 1}, 0, {0, 0, 1});
    for (const char* body : {"a", "b", "c"}) {
        connector(root, std::string(body) + ".p", {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        connector(root, std::string(body) + ".q", {1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    }
    t.assign(root, "m1.charges", lib.connectors(root, "a.q", "b.p"));
    t.assign(root, "m2.charges", lib.connectors(root, "b.q", "c.p"));
    const Strings candidates{"Candidates for Root.m2: 1 1", "Candidates for Root.m1: 0 1",
                             "Candidates for Root.m2: 0 1"};
    for (const bool traced : {true, false}) {
        SCOPED_TRACE(traced ? "trace enabled" : "trace disabled");
        SystemPtr cell = evaluate(root);
        TambleTest::LogCapture log;
        if (!traced)
            spdlog::default_logger_raw()->set_level(spdlog::level::debug);
        Snap snap;
        snap.snap(cell.get());
        Strings lines;
        for (const auto& line : log.lines())
            if (line.text.rfind("Candidates", 0) == 0)
                lines.push_back(line.text);
        EXPECT_EQ(lines, traced ? candidates : Strings{});
        EXPECT_EQ(stepNames(snap), (Strings{"Root.m1 -> Root.b.kinematics", "Root.m2 -> Root.c.kinematics"}));
    }
}
