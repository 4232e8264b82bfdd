#pragma once

// A host's job as a host runs it on one of its threads: its own registry
// with every bundle entered, its own reporter and evaluator, then evalModel
// and triggerOnInit on the root. What a job leaves is read into a text that
// holds every observable bit of it, so that runs compare as strings.

#include "snap/AssemblyFixtures.h"
#include "support/BreakTrees.h"
#include "support/Mechanisms.h"
#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <DriveTrain/DriveTrainForward.h>
#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Mate.h>
#include <Physics3D/Physics3DForward.h>
#include <Physics3D/Prismatic.h>
#include <Physics3D/System.h>
#include <Simulation/SimulationForward.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace ThreadsTest {

using Tamble::ModelDeclPtr;
using Tamble::Core::Any;
using Tamble::Core::ObjectPtr;

enum class Model { Workcell, ChainAlong, ChainAgainst, MathCalls };
const Model AllModels[] = {Model::Workcell, Model::ChainAlong, Model::ChainAgainst, Model::MathCalls};

inline const char* nameOf(Model model) {
    switch (model) {
    case Model::Workcell:
        return "workcell";
    case Model::ChainAlong:
        return "chain along";
    case Model::ChainAgainst:
        return "chain against";
    case Model::MathCalls:
        return "math calls";
    }
    return "?";
}

// ---- the Math model ----

// Inputs of one set of Math fields: two vectors and a turn.
struct MathInputs {
    double a[3], b[3], angle, axis[3];
};

// Mixed magnitudes and signs, so that a reordered sum would show in the bits.
const MathInputs MathCases[] = {
    {{1.5, -2.25, 0.75}, {-0.5, 3.125, 2}, 0.7, {0.3, -1, 2}},
    {{1e-3, 4.5, -7}, {2, 0, 0.125}, -1.9, {1, 1, 0}},
    {{123.456, -0.001, 9.75}, {0.333, 0.666, -0.999}, 3.0, {0, 0, 1}},
    {{-8, 2.5, 0.0625}, {5, -5, 5}, 0.05, {-2, 0.5, 1.25}},
};

// "Calculation": for each case i, vectors a<i> and b<i> and a turn<i>, and
// fields computed from them through Math member calls (length, normal, dot,
// cross, getOrthogonalUnitVector, rotate, inverse, conj, preMult, getRotate),
// statics and operators; then three faults, each a numbered error.
inline ModelDeclPtr mathCalls(TambleTest::TreeBuilder& t, TambleTest::PhysicsModels& lib) {
    using Tamble::ExprPtr;
    using Tamble::MethodDeclPtr;
    using Tamble::TypePtr;
    TypePtr real = t.realType();
    // The library's Math declarations beyond the statics that PhysicsModels names.
    MethodDeclPtr length = t.method(lib.vec3, "length", real);
    MethodDeclPtr normal = t.method(lib.vec3, "normal", lib.vec3);
    MethodDeclPtr dot = t.method(lib.vec3, "dot", real, {lib.vec3});
    MethodDeclPtr cross = t.method(lib.vec3, "cross", lib.vec3, {lib.vec3});
    MethodDeclPtr orthogonal = t.method(lib.vec3, "getOrthogonalUnitVector", lib.vec3);
    MethodDeclPtr rotate = t.method(lib.quat, "rotate", lib.vec3, {lib.vec3});
    MethodDeclPtr inverse = t.method(lib.quat, "inverse", lib.quat);
    MethodDeclPtr conj = t.method(lib.quat, "conj", lib.quat);
    ModelDeclPtr matrix = t.model(lib.math, "Matrix4x4");
    MethodDeclPtr fromVec3Quat = t.staticMethod(matrix, "fromVec3Quat", matrix, {lib.vec3, lib.quat});
    MethodDeclPtr preMult = t.method(matrix, "preMult", lib.vec3, {lib.vec3});
    MethodDeclPtr getRotate = t.method(matrix, "getRotate", lib.quat);
    auto plus = t.operatorOverload(lib.math, "+", {lib.vec3, lib.vec3}, lib.vec3);
    auto scale = t.operatorOverload(lib.math, "*", {lib.vec3, real}, lib.vec3);

    Tamble::DocPtr doc = t.document("", "calc.tam");
    ModelDeclPtr root = t.model(doc, "Calculation");
    // Each use of a field is a name of its own, as a parser makes it.
    auto use = [&t](const Tamble::VarDeclPtr& field) -> ExprPtr { return t.ref(field); };
    Tamble::VarDeclPtr firstSize;
    for (size_t i = 0; i < std::size(MathCases); ++i) {
        const MathInputs& in = MathCases[i];
        auto field = [&, n = std::to_string(i)](const std::string& name, const TypePtr& type, const ExprPtr& value) {
            return t.field(root, name + n, type, value);
        };
        auto a = field("a", lib.vec3, lib.vector(in.a[0], in.a[1], in.a[2]));
        auto b = field("b", lib.vec3, lib.vector(in.b[0], in.b[1], in.b[2]));
        auto turn = field("turn", lib.quat, lib.turn(in.angle, in.axis[0], in.axis[1], in.axis[2]));
        auto size = field("size", real, t.memberCall(use(a), length, {}));
        field("unit", lib.vec3, t.memberCall(use(a), normal, {}));
        field("along", real, t.memberCall(use(a), dot, {use(b)}));
        auto across = field("across", lib.vec3, t.memberCall(use(a), cross, {use(b)}));
        field("side", lib.vec3, t.memberCall(use(b), orthogonal, {}));
        auto turned = field("turned", lib.vec3, t.memberCall(use(turn), rotate, {use(a)}));
        field("back", lib.vec3, t.memberCall(t.memberCall(use(turn), inverse, {}), rotate, {use(turned)}));
        field("conj", lib.quat, t.memberCall(use(turn), conj, {}));
        field("spread", real, t.memberCall(t.memberCall(use(turn), rotate, {use(across)}), length, {}));
        field("sum", lib.vec3, t.binary(use(a), "+", use(b), nullptr, plus));
        field("stretched", lib.vec3, t.binary(use(a), "*", use(size), nullptr, scale));
        field("placed", lib.vec3, t.memberCall(t.staticCall(fromVec3Quat, {use(b), use(turn)}), preMult, {use(a)}));
        field("spin", lib.quat, t.memberCall(t.staticCall(fromVec3Quat, {use(b), use(turn)}), getRotate, {}));
        if (i == 0)
            firstSize = size;
    }
    // A division by zero, an index out of range and an Int literal out of range.
    t.field(root, "ratio", real, t.binary(t.ref(firstSize), "/", t.realLit("0.0")));
    t.field(root, "picked", real, t.index(t.array({t.realLit("1.5"), t.realLit("2.5")}), t.intLit("2"), real));
    t.field(root, "huge", t.intType(), t.intLit("99999999999999999999"));
    t.sortInDeclarationOrder(root);
    return root;
}

inline ModelDeclPtr build(Model model, TambleTest::TreeBuilder& t, TambleTest::PhysicsModels& lib) {
    switch (model) {
    case Model::Workcell:
        return TambleTest::workcell(t, lib);
    case Model::ChainAlong:
        return TambleTest::hingeChain(t, lib, 10, false);
    case Model::ChainAgainst:
        return TambleTest::hingeChain(t, lib, 10, true);
    case Model::MathCalls:
        return mathCalls(t, lib);
    }
    return nullptr;
}

// ---- reading a job's result ----

inline std::string hexBits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, bits);
    return text;
}

// An evaluated tree as text: every object reached from the root through its
// entries, numbered in the order first reached, with its name, owner and type
// list, then every entry as extractEntriesTo lists it (Reals as their bits,
// objects by number).
class TreeDump {
public:
    std::string of(const ObjectPtr& root) {
        std::string out = "root " + idOf(root) + "\n";
        for (size_t next = 0; next < m_order.size(); ++next) {
            const ObjectPtr object = m_order[next];
            out += idOf(object) + " \"" + object->getName() + "\" owner " + idOf(object->getOwner()) + " types";
            for (const std::string& type : object->getTypeList())
                out += " " + type;
            out += "\n";
            std::vector<std::pair<std::string, Any>> entries;
            object->extractEntriesTo(entries);
            for (const auto& [name, value] : entries)
                out += "  " + name + " = " + text(value) + "\n";
        }
        return out;
    }

private:
    std::string idOf(const ObjectPtr& object) {
        if (!object)
            return "none";
        auto [at, fresh] = m_ids.emplace(object.get(), m_order.size());
        if (fresh)
            m_order.push_back(object);
        return "#" + std::to_string(at->second);
    }

    std::string text(const Any& value) {
        switch (value.getType()) {
        case Tamble::Core::AnyType::Int:
            return "Int " + std::to_string(value.asInt());
        case Tamble::Core::AnyType::Real:
            return "Real " + hexBits(value.asReal());
        case Tamble::Core::AnyType::Bool:
            return value.asBool() ? "Bool true" : "Bool false";
        case Tamble::Core::AnyType::String:
            return "String \"" + value.asString() + "\"";
        case Tamble::Core::AnyType::Object:
            return "Object " + idOf(value.asObject());
        case Tamble::Core::AnyType::Array: {
            std::string out = "Array [";
            for (const Any& element : value.asArray())
                out += (out.back() == '[' ? "" : ", ") + text(element);
            return out + "]";
        }
        case Tamble::Core::AnyType::Undefined:
            break;
        }
        return "Undefined";
    }

    std::map<const Tamble::Core::Object*, size_t> m_ids;
    std::vector<ObjectPtr> m_order;
};

// What a job left: the dump of its tree and reported errors (their codes
// also apart), and, for a system, how many mates it holds and which of them
// did not close.
struct Outcome {
    Model model;
    std::string dump;
    std::vector<Tamble::error_code_t> errors;
    size_t mates = 0;
    std::vector<std::string> openMates;
};

inline void readMates(const Physics3D::System& system, Outcome& outcome) {
    for (const auto& mate : system.getValues<Physics3D::Mate>()) {
        double angle = 0, offset = 0;
        if (auto hinge = std::dynamic_pointer_cast<Physics3D::Hinge>(mate))
            angle = hinge->initial_angle();
        if (auto slide = std::dynamic_pointer_cast<Physics3D::Prismatic>(mate))
            offset = slide->position();
        ++outcome.mates;
        if (!SnapTest::closed(*mate, angle, offset))
            outcome.openMates.push_back(mate->getName());
    }
    for (const auto& subsystem : system.getValues<Physics3D::System>())
        readMates(*subsystem, outcome);
}

// ---- running a job ----

// A registry with every bundle entered, as the host does for each job.
inline std::shared_ptr<Tamble::Core::EvaluatorContext> registeredContext() {
    auto context = std::make_shared<Tamble::Core::EvaluatorContext>();
    for (auto entryPoint : {Math_register_factories, Physics_register_factories, Physics1D_register_factories,
                            Physics3D_register_factories, DriveTrain_register_factories,
                            Simulation_register_factories})
        entryPoint(context.get());
    return context;
}

// Evaluates and initialises the model with its own reporter and evaluator,
// reads the outcome and cuts the tree apart.
inline Outcome evaluate(Model kind, const ModelDeclPtr& model,
                        const std::shared_ptr<Tamble::Core::EvaluatorContext>& context) {
    Outcome outcome{kind, {}, {}, 0, {}};
    try {
        auto reporter = std::make_shared<Tamble::ErrorReporter>();
        Tamble::Core::Evaluator evaluator(context, reporter);
        ObjectPtr root = evaluator.evalModel(model);
        if (root)
            root->triggerOnInit();
        outcome.dump = TreeDump().of(root);
        for (const auto& error : *reporter) {
            outcome.errors.push_back(error->getErrorCode());
            outcome.dump += "error " + std::to_string(error->getErrorCode()) + " at " +
                            std::to_string(error->getLine()) + ":" + std::to_string(error->getColumn()) + " in " +
                            error->getSourceId() + "\n";
        }
        if (auto system = std::dynamic_pointer_cast<Physics3D::System>(root))
            readMates(*system, outcome);
        TambleTest::breakTrees({root});
    } catch (const std::exception& e) {
        outcome.dump += std::string("exception: ") + e.what() + "\n";
    }
    return outcome;
}

// A whole job: the registry first (in a fresh process the bundles' first
// registrations then overlap), its own tree, then the evaluation.
inline Outcome runJob(Model kind) {
    auto context = registeredContext();
    TambleTest::TreeBuilder t;
    TambleTest::PhysicsModels lib(t);
    return evaluate(kind, build(kind, t, lib), context);
}

// ---- threads ----

// Holds every thread until all have arrived and then lets them all go at
// once: spinning, not sleeping, so that their first steps really overlap.
class StartLine {
public:
    explicit StartLine(int threads) : m_waiting(threads) {}
    void arriveAndWait() {
        m_waiting.fetch_sub(1, std::memory_order_acq_rel);
        while (m_waiting.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
    }

private:
    std::atomic<int> m_waiting;
};

// Runs work(thread) on each of `threads` threads, started together; returns
// when all have ended.
template <class Work>
void onThreadsAtOnce(int threads, const Work& work) {
    StartLine start(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&start, &work, i] {
            start.arriveAndWait();
            work(i);
        });
    for (std::thread& thread : running)
        thread.join();
}

// ---- logging ----

enum class Logging { Default, Trace };

// How GoogleTest names the parameter (in CTest's test names too).
inline void PrintTo(Logging logging, std::ostream* out) { *out << (logging == Logging::Trace ? "trace" : "default"); }

// For one run: the default logger as the host leaves it, or lowered to trace
// with a logger that drops every line in its place, so that the trace lines
// are built (and the snap takes its tracing path) without flooding the output.
class LoggingFor {
public:
    explicit LoggingFor(Logging logging) : m_previous(spdlog::default_logger()), m_level(m_previous->level()) {
        if (logging == Logging::Trace) {
            spdlog::set_default_logger(
                std::make_shared<spdlog::logger>("dropped", std::make_shared<spdlog::sinks::null_sink_mt>()));
            spdlog::set_level(spdlog::level::trace);
        }
    }
    ~LoggingFor() {
        spdlog::set_default_logger(m_previous);
        spdlog::set_level(m_level);
    }
    LoggingFor(const LoggingFor&) = delete;
    LoggingFor& operator=(const LoggingFor&) = delete;

private:
    std::shared_ptr<spdlog::logger> m_previous;
    spdlog::level::level_enum m_level;
};

} // namespace ThreadsTest
