// Cost of the expression evaluator per node against a lean interpreter: a
// switch-based recursive walker over a plain tagged tree that does the same
// typed arithmetic (Int stays Int, anything with a Real is Real).
//
// Two shapes, each evaluated through ExpressionEvaluator::evalDynamic and by
// the walker over the same expression as a plain tree:
//     single   1.0 + 2.5                       one Real "+" node, one call
//     chain    ((1.0 + 1.0) + 1.0) + ...       kChain Real "+" nodes, each
//                                              with its literal operand
// The ratios printed at the end are against the walker of the same run.
#include "support/TreeBuilder.h"

#include <tamble/ErrorReporter.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/ExpressionEvaluator.h>
#include <tamble/PrimitiveType.h>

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

namespace {

constexpr size_t kChain = 1000;

// ---- the plain tree ----

struct PlainValue {
    bool isInt;
    union {
        int64_t integer;
        double real;
    };
};

struct PlainNode {
    enum class Tag : uint8_t { Literal, Add, Sub, Mul, Div, Negate };
    Tag tag;
    bool isInt; // the static type: Int, else Real
    PlainValue literal;
    const PlainNode* lhs;
    const PlainNode* rhs;
};

double realOf(const PlainValue& value) { return value.isInt ? static_cast<double>(value.integer) : value.real; }

PlainValue realValue(double real) {
    PlainValue value;
    value.isInt = false;
    value.real = real;
    return value;
}

PlainValue intValue(uint64_t bits) {
    PlainValue value;
    value.isInt = true;
    value.integer = static_cast<int64_t>(bits);
    return value;
}

PlainValue walk(const PlainNode& node) {
    switch (node.tag) {
    case PlainNode::Tag::Literal:
        return node.literal;
    case PlainNode::Tag::Negate: {
        PlainValue operand = walk(*node.lhs);
        return node.isInt ? intValue(0 - static_cast<uint64_t>(operand.integer)) : realValue(-realOf(operand));
    }
    default:
        break;
    }
    PlainValue lhs = walk(*node.lhs);
    PlainValue rhs = walk(*node.rhs);
    if (node.tag == PlainNode::Tag::Div)
        return realValue(realOf(lhs) / realOf(rhs));
    if (node.lhs->isInt && node.rhs->isInt) {
        uint64_t a = static_cast<uint64_t>(lhs.integer), b = static_cast<uint64_t>(rhs.integer);
        return intValue(node.tag == PlainNode::Tag::Add ? a + b : node.tag == PlainNode::Tag::Sub ? a - b : a * b);
    }
    double a = realOf(lhs), b = realOf(rhs);
    return realValue(node.tag == PlainNode::Tag::Add ? a + b : node.tag == PlainNode::Tag::Sub ? a - b : a * b);
}

// ---- the two shapes, as syntax trees and as plain trees ----

class Shapes {
public:
    Shapes() {
        m_real = m_tree.realType();
        single = sum(literal("1.0"), literal("2.5"));
        plainSingle = plainSum(plainLiteral(1.0), plainLiteral(2.5));
        chain = literal("1.0");
        plainChain = plainLiteral(1.0);
        m_chainLevels.push_back(chain);
        for (size_t i = 0; i < kChain; ++i) {
            chain = sum(chain, literal("1.0"));
            m_chainLevels.push_back(chain);
            plainChain = plainSum(plainChain, plainLiteral(1.0));
        }
    }
    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;

    ExprPtr single, chain;
    const PlainNode* plainSingle;
    const PlainNode* plainChain;

private:
    // Every literal and sum typed with the one Real type, as a host's
    // analysis would leave them.
    ExprPtr literal(const std::string& lexeme) { return m_tree.number(lexeme, m_real); }

    ExprPtr sum(const ExprPtr& lhs, const ExprPtr& rhs) { return m_tree.binary(lhs, "+", rhs, m_real); }

    const PlainNode* plainLiteral(double value) {
        m_plain.push_back(std::make_unique<PlainNode>(PlainNode{PlainNode::Tag::Literal, false, realValue(value),
                                                                nullptr, nullptr}));
        return m_plain.back().get();
    }

    const PlainNode* plainSum(const PlainNode* lhs, const PlainNode* rhs) {
        m_plain.push_back(
            std::make_unique<PlainNode>(PlainNode{PlainNode::Tag::Add, false, realValue(0.0), lhs, rhs}));
        return m_plain.back().get();
    }

    TambleTest::TreeBuilder m_tree;
    PrimitiveTypePtr m_real;
    std::vector<std::unique_ptr<PlainNode>> m_plain;
    // Held level by level, so that the chain is freed from its top down.
    std::vector<ExprPtr> m_chainLevels;
};

Shapes& shapes() {
    static Shapes built;
    return built;
}

// Both ways must agree, or the comparison means nothing.
void checkSameResults() {
    Core::ExpressionEvaluator evaluator(std::make_shared<Core::EvaluatorContext>(), std::make_shared<ErrorReporter>());
    Shapes& s = shapes();
    bool same = evaluator.evalDynamic(s.single) == Any(walk(*s.plainSingle).real) &&
        evaluator.evalDynamic(s.chain) == Any(walk(*s.plainChain).real) &&
        walk(*s.plainChain).real == 1.0 + static_cast<double>(kChain);
    if (!same) {
        std::fprintf(stderr, "evaluator and plain walker differ\n");
        std::exit(1);
    }
}

void perNode(benchmark::State& state, size_t nodes) {
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EvaluatorSingle(benchmark::State& state) {
    Core::ExpressionEvaluator evaluator(std::make_shared<Core::EvaluatorContext>(), std::make_shared<ErrorReporter>());
    const ExprPtr& expression = shapes().single;
    for (auto _ : state) {
        Any value = evaluator.evalDynamic(expression);
        benchmark::DoNotOptimize(value);
    }
    perNode(state, 1);
}

void BM_PlainSingle(benchmark::State& state) {
    const PlainNode* node = shapes().plainSingle;
    for (auto _ : state) {
        benchmark::DoNotOptimize(node);
        PlainValue value = walk(*node);
        benchmark::DoNotOptimize(value);
    }
    perNode(state, 1);
}

void BM_EvaluatorChain(benchmark::State& state) {
    Core::ExpressionEvaluator evaluator(std::make_shared<Core::EvaluatorContext>(), std::make_shared<ErrorReporter>());
    const ExprPtr& expression = shapes().chain;
    for (auto _ : state) {
        Any value = evaluator.evalDynamic(expression);
        benchmark::DoNotOptimize(value);
    }
    perNode(state, kChain);
}

void BM_PlainChain(benchmark::State& state) {
    const PlainNode* node = shapes().plainChain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(node);
        PlainValue value = walk(*node);
        benchmark::DoNotOptimize(value);
    }
    perNode(state, kChain);
}

BENCHMARK(BM_EvaluatorSingle);
BENCHMARK(BM_PlainSingle);
BENCHMARK(BM_EvaluatorChain);
BENCHMARK(BM_PlainChain);

// A chain run walks kChain nodes per iteration, a single run one.
double nodesOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.run_name.function_name.find("Chain") != std::string::npos ? kChain : 1;
}

// After the usual table, each shape's cost per node and the ratio of the
// evaluator to the plain walker.
void printRatios(const TambleBench::FastestRunReporter& reporter) {
    std::printf("\n%8s %20s %20s %8s\n", "shape", "evaluator ns/node", "plain walk ns/node", "ratio");
    for (const char* shape : {"Single", "Chain"}) {
        auto evaluated = reporter.nanosPerUnit(std::string("BM_Evaluator") + shape);
        auto plain = reporter.nanosPerUnit(std::string("BM_Plain") + shape);
        if (evaluated && plain)
            std::printf("%8s %20.2f %20.2f %8.2f\n", shape, *evaluated, *plain, *evaluated / *plain);
    }
}

} // namespace

int main(int argc, char** argv) {
    checkSameResults();
    return TambleBench::runBenchmarks(argc, argv, printRatios, nodesOf);
}
