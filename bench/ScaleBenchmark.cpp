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
#include <Math/MathForward.h>
#include <tamble/Any.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Object.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/VarDeclaration.h>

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

namespace {

constexpr int64_t kFieldSizes[] = {10000, 100000, 1000000};
constexpr int64_t kChainSizes[] = {1000, 100000};

Token identifier(std::string lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 1, 1); }

ModelDeclPtr model(const DocPtr& doc, const std::string& name) {
    ModelDeclPtr declaration = ModelDeclaration::create(Token(), identifier(name), {}, {}, {});
    declaration->setOwningDocument(doc);
    doc->appendToMembers(declaration);
    return declaration;
}

VarDeclPtr field(const ModelDeclPtr& owner, const std::string& name, const TypePtr& type) {
    VarDeclPtr declaration = VarDeclaration::create(identifier(name), Token(), {}, nullptr);
    declaration->setType(type);
    declaration->setOwningModel(owner);
    owner->appendToMembers(declaration);
    return declaration;
}

// Math.Vec3 as a host declares it; its instances come from the Math factory.
struct Vec3Model {
    Vec3Model() {
        PrimitiveTypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
        DocPtr doc = Document::create("math.tam", {});
        doc->appendToNamespace("Math");
        vec3 = model(doc, "Vec3");
        for (const char* name : {"x", "y", "z"})
            components.push_back(field(vec3, name, real));
    }
    ModelDeclPtr vec3;
    std::vector<VarDeclPtr> components;
};

ExprPtr realLiteral(std::string lexeme, const TypePtr& real) {
    ConstantPtr constant = Constant::create(Token(TokenType::Number, std::move(lexeme), 2, 7));
    constant->setType(real);
    return constant;
}

struct ManyFields {
    explicit ManyFields(size_t count) {
        PrimitiveTypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
        DocPtr doc = Document::create("bench.tam", {});
        doc->appendToNamespace("Bench");
        root = model(doc, "Many");
        size_t fieldCount = (count + 2) / 3;
        for (size_t k = 0; k < fieldCount; ++k)
            fields.push_back(field(root, "v" + std::to_string(k), vec3.vec3));
        std::vector<SortedAssignmentPtr> order;
        order.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const VarDeclPtr& leaf = vec3.components[i % 3];
            order.push_back(SortedAssignment::create({}, {root, fields[i / 3], leaf}, 0, 0, 0, true,
                                                     realLiteral(std::to_string(i % 1000) + ".25", real), leaf));
        }
        root->setTopologicalSort(order);
    }

    // The evaluated tree holds its owners; cutting every field frees it.
    void release(const ObjectPtr& evaluated) const {
        for (const VarDeclPtr& declaration : fields)
            evaluated->setDynamic(declaration->getName(), Any());
    }

    Vec3Model vec3;
    ModelDeclPtr root;
    std::vector<VarDeclPtr> fields;
};

struct PlainFields {
    explicit PlainFields(size_t count) {
        PrimitiveTypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
        DocPtr doc = Document::create("plain.tam", {});
        doc->appendToNamespace("Bench");
        root = model(doc, "Plain");
        std::vector<SortedAssignmentPtr> order;
        order.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            VarDeclPtr leaf = field(root, "r" + std::to_string(i), real);
            order.push_back(SortedAssignment::create({}, {root, leaf}, 0, 0, 0, true,
                                                     realLiteral(std::to_string(i % 1000) + ".25", real), leaf));
        }
        root->setTopologicalSort(order);
    }

    void release(const ObjectPtr&) const {}

    ModelDeclPtr root;
};

struct BaseChain {
    explicit BaseChain(size_t length) {
        PrimitiveTypePtr real = PrimitiveType::create(PrimitiveTypeType::Real);
        DocPtr doc = Document::create("chain.tam", {});
        doc->appendToNamespace("Bench");
        for (size_t k = 0; k < length; ++k)
            chain.push_back(model(doc, "B" + std::to_string(k)));
        // Each model holds its base and the list holds the head first, so the
        // chain is freed one model at a time.
        for (size_t k = 0; k + 1 < length; ++k)
            chain[k]->setExtends(chain[k + 1]);
        p = field(chain.back(), "p", vec3.vec3);
        const VarDeclPtr& x = vec3.components[0];
        chain.front()->setTopologicalSort(
            {SortedAssignment::create({}, {chain.front(), p, x}, 0, 0, 0, true, realLiteral("1.5", real), x)});
    }

    void release(const ObjectPtr& evaluated) const { evaluated->setDynamic("p", Any()); }

    Vec3Model vec3;
    std::vector<ModelDeclPtr> chain;
    VarDeclPtr p;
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

// Prints the usual table, then the time per assignment (per base) of each
// size and its ratio to the smallest size.
class ScaleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            double nanos = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 /
                           std::stod(run.run_name.args);
            // With repetitions, the fastest run counts: the others were disturbed.
            auto [slot, fresh] =
                m_nanosPerUnit[run.run_name.function_name].emplace(std::stoll(run.run_name.args), nanos);
            if (!fresh && nanos < slot->second)
                slot->second = nanos;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        print("BM_ManyFields", "ns/assignment");
        print("BM_PlainFields", "ns/assignment");
        print("BM_BaseChain", "ns/base");
    }

private:
    void print(const std::string& name, const char* unit) {
        auto& sizes = m_nanosPerUnit[name];
        if (sizes.empty())
            return;
        double smallest = sizes.begin()->second;
        std::printf("\n%s\n%10s %16s %20s\n", name.c_str(), "N", unit, "against smallest N");
        for (const auto& [n, nanos] : sizes)
            std::printf("%10lld %16.1f %19.2fx\n", static_cast<long long>(n), nanos, nanos / smallest);
    }

    std::map<std::string, std::map<int64_t, double>> m_nanosPerUnit;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ScaleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
