// The snap assembly of a chain of N bodies joined by hinges, its first body
// placed (the fixed end), the others at their default, reported per body.
// The mates are declared along the chain (each hinge can place its body as
// soon as the one before is placed: one pass places all) or against it (the
// last hinge first: a pass places one body). The model is evaluated once per
// case; each iteration puts the bodies back at their placement after
// evaluation (untimed) and runs the solver over the whole system. After the
// runs, the ratios of the per-body times: 3,000 against 300 bodies in each
// order (1 for linear time), and against-chain against along-chain.
#include "Snap.h"

#include "support/Mechanisms.h"
#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics3D/Body.h>
#include <Physics3D/Kinematics.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/System.h>
#include <Physics3D/Transform.h>
#include <tamble/Any.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>

#include "FastestRunReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tamble::Core::Any;

// A body's placement record with the objects it held after evaluation.
struct Placement {
    std::shared_ptr<Physics3D::Transform> transform;
    Any position, rotation;
};

// The chain of the shared tree builder (support/Mechanisms.h), evaluated.
std::shared_ptr<Physics3D::System> evaluateChain(int n, bool againstChain) {
    TambleTest::TreeBuilder t;
    TambleTest::PhysicsModels lib(t);
    Tamble::ModelDeclPtr chain = TambleTest::hingeChain(t, lib, n, againstChain);

    auto context = std::make_shared<Tamble::Core::EvaluatorContext>();
    Math_register_factories(context.get());
    Physics_register_factories(context.get());
    Physics3D_register_factories(context.get());
    auto reporter = std::make_shared<Tamble::ErrorReporter>();
    Tamble::Core::Evaluator evaluator(context, reporter);
    auto root = std::dynamic_pointer_cast<Physics3D::System>(evaluator.evalModel(chain));
    if (!root || reporter->getErrorCount() != 0)
        throw std::runtime_error("the chain did not evaluate");
    return root;
}

void BM_SnapChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::shared_ptr<Physics3D::System> root = evaluateChain(n, state.range(1) != 0);
    std::vector<Placement> placements;
    for (const auto& body : root->getValues<Physics3D::Body>()) {
        auto transform = body->kinematics()->local_transform();
        placements.push_back({transform, transform->getDynamic("position"), transform->getDynamic("rotation")});
    }

    for (auto _ : state) {
        state.PauseTiming();
        for (const Placement& p : placements) {
            p.transform->setDynamic("position", Any(p.position));
            p.transform->setDynamic("rotation", Any(p.rotation));
        }
        state.ResumeTiming();
        Snap snap;
        snap.snap(root.get());
    }
    // Seconds per body: the rate of bodies per second, inverted.
    state.counters["per_body"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The time per body of each case against each other; the reporter counts a
// run's first argument, the number of bodies, as its units.
void printRatios(const TambleBench::FastestRunReporter& reporter) {
    auto at = [&](int n, int order) {
        auto found =
            reporter.nanosPerUnit("BM_SnapChain", "n:" + std::to_string(n) + "/against:" + std::to_string(order));
        return found ? *found : 0.0;
    };
    std::printf("\nPer body, 3000 / 300 bodies: along %.2f, against %.2f\n", at(3000, 0) / at(300, 0),
                at(3000, 1) / at(300, 1));
    std::printf("Per body, against / along:   300 bodies %.2f, 3000 bodies %.2f\n", at(300, 1) / at(300, 0),
                at(3000, 1) / at(3000, 0));
}

} // namespace

BENCHMARK(BM_SnapChain)
    ->ArgNames({"n", "against"})
    ->ArgsProduct({{300, 3000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return TambleBench::runBenchmarks(argc, argv, printRatios);
}
