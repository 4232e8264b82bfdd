// Hosts run jobs on several threads at once, each with its own registry,
// reporter, evaluator and usually its own tree; or they share one tree for
// reading. Every job must come out as it does on one thread, to the bit, with
// trace lines off and on (the snap takes another path when they are on).
//
// The threads run before the single-threaded reference: in a fresh process
// (each test runs in its own under CTest) the bundles' first registrations
// then happen on eight threads at once.
#include "Jobs.h"

#include <tamble/ParserError.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace ThreadsTest;

namespace {

const int Threads = 8;
// Each thread takes every model this many times, starting at its own.
const int Rounds = 2;

Model modelFor(int thread, int job) { return AllModels[(thread + job) % std::size(AllModels)]; }

// Equal dumps, or the first line where they part.
::testing::AssertionResult sameDump(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::istringstream a(actual), e(expected);
    std::string lineA, lineE;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, lineA)), moreE = static_cast<bool>(std::getline(e, lineE));
        if (lineA != lineE || moreA != moreE)
            return ::testing::AssertionFailure() << "line " << line << ": got \"" << (moreA ? lineA : "<end>")
                                                 << "\", expected \"" << (moreE ? lineE : "<end>") << "\"";
        if (!moreA)
            return ::testing::AssertionFailure() << "the dumps differ in their last line's end";
    }
}

// The single-threaded outcomes did the work they stand for: every mate of
// the physics models closed, every member call and operator of the Math
// model gave its value, and exactly its three faults were reported.
void expectReferenceSound(const std::map<Model, Outcome>& reference) {
    EXPECT_EQ(reference.at(Model::Workcell).mates, 3u);
    EXPECT_EQ(reference.at(Model::ChainAlong).mates, 9u);
    EXPECT_EQ(reference.at(Model::ChainAgainst).mates, 9u);
    using namespace Tamble::RuntimeError;
    using Codes = std::vector<Tamble::error_code_t>;
    for (const auto& [model, outcome] : reference) {
        EXPECT_EQ(outcome.openMates, std::vector<std::string>{}) << nameOf(model);
        Codes expected = model == Model::MathCalls ? Codes{DivisionByZero, IndexOutOfBounds, IntOutOfBounds} : Codes{};
        EXPECT_EQ(outcome.errors, expected) << nameOf(model);
    }

    const std::string& math = reference.at(Model::MathCalls).dump;
    for (size_t i = 0; i < std::size(MathCases); ++i) {
        const MathInputs& in = MathCases[i];
        auto a = Math::Vec3::fromXYZ(in.a[0], in.a[1], in.a[2]);
        auto b = Math::Vec3::fromXYZ(in.b[0], in.b[1], in.b[2]);
        auto turn = Math::Quat::angleAxis(in.angle, Math::Vec3::fromXYZ(in.axis[0], in.axis[1], in.axis[2]));
        const std::string n = std::to_string(i);
        for (const auto& [field, value] : {std::pair{"size", a->length()}, std::pair{"along", a->dot(b)},
                                           std::pair{"spread", turn->rotate(a->cross(b))->length()}}) {
            const std::string line = std::string("  ") + field + n + " = Real " + hexBits(value) + "\n";
            EXPECT_NE(math.find(line), std::string::npos) << "no line \"" << line << "\" in the Math model's dump";
        }
    }
}

// Every threaded outcome equals the sound single-threaded one of its model.
void expectSameAsReference(const std::vector<std::vector<Outcome>>& byThread,
                           const std::map<Model, Outcome>& reference) {
    expectReferenceSound(reference);
    for (size_t thread = 0; thread < byThread.size(); ++thread)
        for (const Outcome& outcome : byThread[thread])
            EXPECT_TRUE(sameDump(outcome.dump, reference.at(outcome.model).dump))
                << nameOf(outcome.model) << " on thread " << thread;
}

class ConcurrentJobs : public ::testing::TestWithParam<Logging> {};

} // namespace

// Each thread builds its own trees and registry for every job.
TEST_P(ConcurrentJobs, IndependentJobsMatchOneThread) {
    LoggingFor logging(GetParam());
    std::vector<std::vector<Outcome>> byThread(Threads);
    onThreadsAtOnce(Threads, [&](int thread) {
        for (int job = 0; job < Rounds * static_cast<int>(std::size(AllModels)); ++job)
            byThread[thread].push_back(runJob(modelFor(thread, job)));
    });

    std::map<Model, Outcome> reference;
    for (Model model : AllModels)
        reference.emplace(model, runJob(model));
    expectSameAsReference(byThread, reference);
}

// One tree, built beforehand and not evaluated before the threads read it,
// so that its lazily built member indexes and kept literal numbers are
// first made while several threads evaluate it.
TEST_P(ConcurrentJobs, SharedTreeMatchesOneThread) {
    LoggingFor logging(GetParam());
    // Every model into one builder, in the same order for both trees, so
    // that tokens stand at the same columns in both.
    auto buildAll = [](TambleTest::TreeBuilder& t, TambleTest::PhysicsModels& lib) {
        std::map<Model, ModelDeclPtr> models;
        for (Model model : AllModels)
            models[model] = build(model, t, lib);
        return models;
    };
    TambleTest::TreeBuilder shared;
    TambleTest::PhysicsModels sharedLib(shared);
    const std::map<Model, ModelDeclPtr> models = buildAll(shared, sharedLib);

    std::vector<std::vector<Outcome>> byThread(Threads);
    onThreadsAtOnce(Threads, [&](int thread) {
        for (int job = 0; job < Rounds * static_cast<int>(std::size(AllModels)); ++job) {
            Model model = modelFor(thread, job);
            byThread[thread].push_back(evaluate(model, models.at(model), registeredContext()));
        }
    });

    TambleTest::TreeBuilder own;
    TambleTest::PhysicsModels ownLib(own);
    const std::map<Model, ModelDeclPtr> fresh = buildAll(own, ownLib);
    std::map<Model, Outcome> reference;
    for (Model model : AllModels)
        reference.emplace(model, evaluate(model, fresh.at(model), registeredContext()));
    expectSameAsReference(byThread, reference);
}

INSTANTIATE_TEST_SUITE_P(Levels, ConcurrentJobs, ::testing::Values(Logging::Default, Logging::Trace),
                         [](const ::testing::TestParamInfo<Logging>& info) {
                             return info.param == Logging::Trace ? "Trace" : "Default";
                         });
