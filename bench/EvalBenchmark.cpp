// Cost of evaluating a model against doing the same work by hand through the
// C++ API (reflective getters and setters, the registry).
//
// The model: Plant { a: A }, A { b: B }, B { c: C }, C { r0..r15: Real,
// n0..n15: Int }, and N sorted assignments, each storing into a.b.c.<field>:
// literals first, then in turn
//     r = a.b.c.r' * 0.5 + 2.25                       Real arithmetic
//     n = a.b.c.n' * 3 + 7                            Int arithmetic
//     r = Util.lerp(a.b.c.r', 4.0, 0.25)              static call
// Every assignment has its own expression nodes, as a host's parser makes
// them. The hand-written loop walks the same paths, reads the same fields,
// computes the same values, calls the same registry entry and stores the same
// results.
#include "BareWalk.h"
#include "support/TreeBuilder.h"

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
#include <vector>

using namespace Tamble;
using Tamble::Core::Any;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;

namespace {

constexpr size_t kFields = 16;
constexpr int64_t kSizes[] = {1000, 100000};

Any lerp(std::vector<Any> args) {
    double a = args.at(0).asReal();
    double b = args.at(1).asReal();
    return Any(a + (b - a) * args.at(2).asReal());
}

enum class Kind { RealLiteral, IntLiteral, RealArithmetic, IntArithmetic, StaticCall };

// One assignment as the hand-written loop sees it.
struct Step {
    Kind kind;
    std::string target;
    std::string source;
    Any literal;
};

// The model's syntax tree, built as a host hands it in, and the same steps
// for the hand-written loop. Every literal and expression shares the two
// primitive types, as a host's analysis binds them.
class BenchModel {
public:
    explicit BenchModel(size_t count) {
        m_realType = t.realType();
        m_intType = t.intType();
        DocPtr doc = t.document("Bench", "bench.tam");
        plant = t.model(doc, "Plant");
        ModelDeclPtr a = t.model(doc, "A");
        ModelDeclPtr b = t.model(doc, "B");
        ModelDeclPtr c = t.model(doc, "C");
        ModelDeclPtr util = t.model(doc, "Util");
        m_a = t.field(plant, "a", a);
        m_b = t.field(a, "b", b);
        m_c = t.field(b, "c", c);
        for (size_t j = 0; j < kFields; ++j) {
            m_reals.push_back(t.field(c, "r" + std::to_string(j), m_realType));
            m_ints.push_back(t.field(c, "n" + std::to_string(j), m_intType));
        }
        m_lerp = t.staticMethod(util, "lerp", m_realType);

        std::vector<SortedAssignmentPtr> order;
        for (size_t i = 0; i < count; ++i) {
            size_t j = (i / 3) % kFields;
            size_t next = (j + 1) % kFields;
            if (i < kFields) {
                std::string lexeme = std::to_string(i) + ".5";
                order.push_back(assign(m_reals[i], real(lexeme)));
                steps.push_back({Kind::RealLiteral, m_reals[i]->getName(), "", Any(std::stod(lexeme))});
            } else if (i < 2 * kFields) {
                size_t k = i - kFields;
                order.push_back(assign(m_ints[k], integer(std::to_string(k))));
                steps.push_back({Kind::IntLiteral, m_ints[k]->getName(), "", Any(int64_t(k))});
            } else if (i % 3 == 0) {
                ExprPtr product = t.binary(read(m_reals[next]), "*", real("0.5"), m_realType);
                order.push_back(assign(m_reals[j], t.binary(product, "+", real("2.25"), m_realType)));
                steps.push_back({Kind::RealArithmetic, m_reals[j]->getName(), m_reals[next]->getName(), Any()});
            } else if (i % 3 == 1) {
                ExprPtr product = t.binary(read(m_ints[next]), "*", integer("3"), m_intType);
                order.push_back(assign(m_ints[j], t.binary(product, "+", integer("7"), m_intType)));
                steps.push_back({Kind::IntArithmetic, m_ints[j]->getName(), m_ints[next]->getName(), Any()});
            } else {
                size_t other = (j + 2) % kFields;
                ExprPtr call = t.staticCall(m_lerp, {read(m_reals[other]), real("4.0"), real("0.25")});
                order.push_back(assign(m_reals[j], call));
                steps.push_back({Kind::StaticCall, m_reals[j]->getName(), m_reals[other]->getName(), Any()});
            }
        }
        t.setSort(plant, order);
    }

    BenchModel(const BenchModel&) = delete;
    BenchModel& operator=(const BenchModel&) = delete;

    ModelDeclPtr plant;
    std::vector<Step> steps;

private:
    ExprPtr real(const std::string& lexeme) { return t.number(lexeme, m_realType); }
    ExprPtr integer(const std::string& lexeme) { return t.number(lexeme, m_intType); }

    // a.b.c.<leaf>, read from the root.
    ExprPtr read(const VarDeclPtr& leaf) { return t.member(t.member(t.member(t.ref(m_a), m_b), m_c), leaf); }

    SortedAssignmentPtr assign(const VarDeclPtr& leaf, const ExprPtr& value) {
        return t.sorted(plant, "a.b.c." + leaf->getName(), value);
    }

    // Holds every node of the tree and unbinds them when the model goes.
    TambleTest::TreeBuilder t;
    PrimitiveTypePtr m_realType;
    PrimitiveTypePtr m_intType;
    VarDeclPtr m_a, m_b, m_c;
    std::vector<VarDeclPtr> m_reals, m_ints;
    MethodDeclPtr m_lerp;
};

std::shared_ptr<EvaluatorContext> benchContext() {
    auto context = std::make_shared<EvaluatorContext>();
    context->registerStaticMethod("Bench::Util::lerp", lerp);
    return context;
}

// Built once per size and kept for the process: the trees are large.
BenchModel& modelOf(size_t count) {
    static std::map<size_t, std::unique_ptr<BenchModel>> models;
    auto& slot = models[count];
    if (!slot)
        slot = std::make_unique<BenchModel>(count);
    return *slot;
}

const std::string kA = "a", kB = "b", kC = "c", kLerp = "Bench::Util::lerp";

ObjectPtr leafOf(const ObjectPtr& root) {
    return root->getDynamic(kA).asObject()->getDynamic(kB).asObject()->getDynamic(kC).asObject();
}

// The same work as the evaluated model, written against the C++ API.
ObjectPtr runByHand(const std::vector<Step>& steps, const EvaluatorContext& context) {
    auto root = std::make_shared<Object>();
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    b->setDynamic(kC, Any::fromObject(std::make_shared<Object>()));
    a->setDynamic(kB, Any::fromObject(b));
    root->setDynamic(kA, Any::fromObject(a));
    for (const Step& step : steps) {
        ObjectPtr target = leafOf(root);
        Any value;
        if (step.kind == Kind::RealLiteral || step.kind == Kind::IntLiteral) {
            value = step.literal;
        } else {
            Any read = leafOf(root)->getDynamic(step.source);
            if (step.kind == Kind::RealArithmetic)
                value = Any(read.asReal() * 0.5 + 2.25);
            else if (step.kind == Kind::IntArithmetic)
                value = Any(static_cast<int64_t>(static_cast<uint64_t>(read.asInt()) * 3u + 7u));
            else
                value = context.callStaticMethod(kLerp, {read, Any(4.0), Any(0.25)});
        }
        target->setDynamic(step.target, std::move(value));
    }
    return root;
}

// An evaluated tree holds its owners: each object holds its parent, which
// holds it in turn. Cutting the fields from the leaf up frees every object;
// cutting only the root's field would leave a, b and c holding one another,
// a leak on every iteration.
void release(const ObjectPtr& root) {
    ObjectPtr a = root->getDynamic(kA).asObject();
    ObjectPtr b = a->getDynamic(kB).asObject();
    b->setDynamic(kC, Any());
    a->setDynamic(kB, Any());
    root->setDynamic(kA, Any());
}

// Both ways must compute the same fields, or the comparison means nothing.
void checkSameResults(size_t count) {
    BenchModel& model = modelOf(count);
    auto context = benchContext();
    auto reporter = std::make_shared<ErrorReporter>();
    Core::Evaluator evaluator(context, reporter);
    ObjectPtr evaluated = evaluator.evalModel(model.plant);
    ObjectPtr byHand = runByHand(model.steps, *context);
    std::vector<std::pair<std::string, Any>> left, right;
    leafOf(evaluated)->extractEntriesTo(left);
    leafOf(byHand)->extractEntriesTo(right);
    if (reporter->getErrorCount() != 0 || left != right || left.size() != 2 * kFields) {
        std::fprintf(stderr, "evaluated and hand-written results differ for N = %zu\n", count);
        std::exit(1);
    }
    std::weak_ptr<Object> leaf = leafOf(evaluated);
    release(evaluated);
    evaluated.reset();
    if (!leaf.expired()) {
        std::fprintf(stderr, "the evaluated tree outlives its release for N = %zu\n", count);
        std::exit(1);
    }
}

void perAssignment(benchmark::State& state, size_t count) {
    state.counters["per_assignment"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_Evaluated(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    BenchModel& model = modelOf(count);
    auto context = benchContext();
    Core::Evaluator evaluator(context, std::make_shared<ErrorReporter>());
    for (auto _ : state) {
        ObjectPtr root = evaluator.evalModel(model.plant);
        benchmark::DoNotOptimize(root.get());
        release(root);
    }
    perAssignment(state, count);
}

void BM_HandWritten(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    BenchModel& model = modelOf(count);
    auto context = benchContext();
    for (auto _ : state) {
        ObjectPtr root = runByHand(model.steps, *context);
        benchmark::DoNotOptimize(root.get());
    }
    perAssignment(state, count);
}

// The floor: the same tree walked through the const accessors, nothing evaluated.
void BM_BareWalk(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    BenchModel& model = modelOf(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(TambleBench::bareWalk(*model.plant));
    perAssignment(state, count);
}

BENCHMARK(BM_Evaluated)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWritten)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWalk)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMicrosecond);

// After the usual table, the ratio of the two ways and how the cost per
// assignment grows from the smallest to the largest model.
void printRatios(const TambleBench::FastestRunReporter& reporter) {
    auto evaluated = reporter.byFirstArgument("BM_Evaluated");
    auto byHand = reporter.byFirstArgument("BM_HandWritten");
    std::printf("\n%10s %18s %18s %8s\n", "N", "evaluated ns/asg", "by hand ns/asg", "ratio");
    for (int64_t n : kSizes)
        if (evaluated.count(n) && byHand.count(n))
            std::printf("%10lld %18.1f %18.1f %8.2f\n", static_cast<long long>(n), evaluated[n], byHand[n],
                        evaluated[n] / byHand[n]);
    auto bare = reporter.byFirstArgument("BM_BareWalk");
    std::printf("\n%10s %18s %18s %8s\n", "N", "evaluated ns/asg", "bare walk ns/asg", "ratio");
    for (int64_t n : kSizes)
        if (evaluated.count(n) && bare.count(n))
            std::printf("%10lld %18.1f %18.1f %8.2f\n", static_cast<long long>(n), evaluated[n], bare[n],
                        evaluated[n] / bare[n]);
    int64_t small = kSizes[0], large = kSizes[1];
    if (evaluated.count(small) && evaluated.count(large))
        std::printf("evaluated cost per assignment, N = %lld against N = %lld: %.2fx\n",
                    static_cast<long long>(large), static_cast<long long>(small),
                    evaluated[large] / evaluated[small]);
}

} // namespace

int main(int argc, char** argv) {
    for (int64_t n : kSizes)
        checkSameResults(static_cast<size_t>(n));
    return TambleBench::runBenchmarks(argc, argv, printRatios);
}
