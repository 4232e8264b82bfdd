// How evaluation scales with the shape of a model, per assignment and per
// base, against the smallest case of each shape measured in the same run.
//
// Many fields: Many { v0..vF: Math.Vec3 } and N = 3F sorted assignments
// vK.x, vK.y, vK.z = <Real literal>, each through its path from the root, so
// that the first one of every field makes its Math.Vec3. The cost per
// assignment should not grow with the number of fields.
//
// Plain fields, for reference: Plain { r0..rN: Real } and N assignments
// rK = <Real literal>, stored straight into the root. Its growth with N is
// that of the root's table of dynamic values and of the tree no longer
// fitting the caches, with no lookup of members at all.
//
// Base chain: B0 extends B1 extends ... B(N-1); the farthest base declares
// p: Math.Vec3, and B0 is evaluated with the one assignment p.x = 1.5: making
// the root walks the chain for a factory, making p walks it for the field.
// The cost per base should not grow with the chain's length.
#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <Math/MathForward.h>
#include <tamble/Any.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include "FastestRunReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Tamble;
using Tamble::Core::Any;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::ObjectPtr;
using TambleTest::PhysicsModels;
using TambleTest::TreeBuilder;

namespace {

constexpr int64_t kFieldSizes[] = {10000, 100000, 1000000};
constexpr int64_t kChainSizes[] = {1000, 100000};

// Every shape states its model with the tree builder; Math.Vec3 comes from
// the library declarations, its instances from the Math factory.
struct Shape {
    Shape() : lib(t), real(t.realType()), doc(t.document("Bench", "bench.tam")) {}
    // A Real literal; all of them share one primitive type.
    ExprPtr literal(const std::string& lexeme) { return t.number(lexeme, real); }

    TreeBuilder t;
    PhysicsModels lib;
    PrimitiveTypePtr real;
    DocPtr doc;
};

struct ManyFields : Shape {
    explicit ManyFields(size_t count) {
        root = t.model(doc, "Many");
        size_t fieldCount = (count + 2) / 3;
        for (size_t k = 0; k < fieldCount; ++k)
            fields.push_back(t.field(root, "v" + std::to_string(k), lib.vec3));
        static const char* const kComponents[] = {".x", ".y", ".z"};
        std::vector<SortedAssignmentPtr> order;
        order.reserve(count);
        for (size_t i = 0; i < count; ++i)
            order.push_back(t.sorted(root, fields[i / 3]->getName() + kComponents[i % 3],
                                     literal(std::to_string(i % 1000) + ".25")));
        t.setSort(root, order);
    }

    // The evaluated tree holds its owners; cutting every field frees it.
    void release(const ObjectPtr& evaluated) const {
        for (const VarDeclPtr& declaration : fields)
            evaluated->setDynamic(declaration->getName(), Any());
    }

    ModelDeclPtr root;
    std::vector<VarDeclPtr> fields;
};

struct PlainFields : Shape {
    explicit PlainFields(size_t count) {
        root = t.model(doc, "Plain");
        std::vector<SortedAssignmentPtr> order;
        order.reserve(count);
        // Every field first: a member added drops the model's index of them.
        for (size_t i = 0; i < count; ++i)
            t.field(root, "r" + std::to_string(i), real);
        for (size_t i = 0; i < count; ++i)
            order.push_back(t.sorted(root, "r" + std::to_string(i), literal(std::to_string(i % 1000) + ".25")));
        t.setSort(root, order);
    }

    void release(const ObjectPtr&) const {}

    ModelDeclPtr root;
};

struct BaseChain : Shape {
    explicit BaseChain(size_t length) : chain(length) {
        // Built from the farthest base, which declares p, to B0.
        chain[length - 1] = t.model(doc, "B" + std::to_string(length - 1));
        t.field(chain[length - 1], "p", lib.vec3);
        for (size_t k = length - 1; k-- > 0;)
            chain[k] = t.model(doc, "B" + std::to_string(k), chain[k + 1]);
        t.setSort(chain.front(), {t.sorted(chain.front(), "p.x", literal("1.5"))});
    }

    void release(const ObjectPtr& evaluated) const { evaluated->setDynamic("p", Any()); }

    std::vector<ModelDeclPtr> chain;
};

std::shared_ptr<EvaluatorContext> mathContext() {
    auto context = std::make_shared<EvaluatorContext>();
    Math_register_factories(context.get());
    return context;
}

template <class Shape>
Shape& shapeOf(size_t size) {
    static std::map<size_t, std::unique_ptr<Shape>> shapes;
    auto& slot = shapes[size];
    if (!slot)
        slot = std::make_unique<Shape>(size);
    return *slot;
}

// Evaluates the shape's model; releasing the result is not timed.
template <class Shape>
void evaluate(benchmark::State& state, const Shape& shape, const ModelDeclPtr& root) {
    auto reporter = std::make_shared<ErrorReporter>();
    Core::Evaluator evaluator(mathContext(), reporter);
    // One evaluation before timing, as for the smaller sizes' later runs:
    // the heap pages are mapped and the lookups built.
    if (ObjectPtr warm = evaluator.evalModel(root))
        shape.release(warm);
    for (auto _ : state) {
        ObjectPtr evaluated = evaluator.evalModel(root);
        state.PauseTiming();
        if (!evaluated || reporter->getErrorCount() != 0) {
            state.SkipWithError("the model did not evaluate");
            break;
        }
        shape.release(evaluated);
        state.ResumeTiming();
    }
    state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ManyFields(benchmark::State& state) {
    ManyFields& shape = shapeOf<ManyFields>(static_cast<size_t>(state.range(0)));
    evaluate(state, shape, shape.root);
}

void BM_PlainFields(benchmark::State& state) {
    PlainFields& shape = shapeOf<PlainFields>(static_cast<size_t>(state.range(0)));
    evaluate(state, shape, shape.root);
}

void BM_BaseChain(benchmark::State& state) {
    BaseChain& shape = shapeOf<BaseChain>(static_cast<size_t>(state.range(0)));
    evaluate(state, shape, shape.chain.front());
}

// The largest sizes run once: one run of a million assignments is long
// enough to time.
BENCHMARK(BM_ManyFields)->Arg(kFieldSizes[0])->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyFields)->Arg(kFieldSizes[1])->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyFields)->Arg(kFieldSizes[2])->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFields)->Arg(kFieldSizes[0])->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFields)->Arg(kFieldSizes[1])->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFields)->Arg(kFieldSizes[2])->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseChain)->Arg(kChainSizes[0])->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseChain)->Arg(kChainSizes[1])->Iterations(5)->Unit(benchmark::kMillisecond);

// One table: the time per assignment (per base) of each size and its ratio
// to the smallest size.
void printScale(const TambleBench::FastestRunReporter& reporter, const std::string& name, const char* unit) {
    auto sizes = reporter.byFirstArgument(name);
    if (sizes.empty())
        return;
    double smallest = sizes.begin()->second;
    std::printf("\n%s\n%10s %16s %20s\n", name.c_str(), "N", unit, "against smallest N");
    for (const auto& [n, nanos] : sizes)
        std::printf("%10lld %16.1f %19.2fx\n", static_cast<long long>(n), nanos, nanos / smallest);
}

void printRatios(const TambleBench::FastestRunReporter& reporter) {
    printScale(reporter, "BM_ManyFields", "ns/assignment");
    printScale(reporter, "BM_PlainFields", "ns/assignment");
    printScale(reporter, "BM_BaseChain", "ns/base");
}

} // namespace

int main(int argc, char** argv) {
    return TambleBench::runBenchmarks(argc, argv, printRatios);
}
