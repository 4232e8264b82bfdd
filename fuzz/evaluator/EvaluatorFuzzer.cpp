// Decodes the fuzzer's bytes into a resolved tree the way a host hands one
// in (documents, models with bases, fields, methods, operator overloads,
// every kind of expression, sorted assignments along paths), evaluates a
// model of it against a registry of the real bundles, initialises the result
// (which snaps a Physics3D system) and cuts it apart again. Nothing the tree
// says may crash, hang or upset a sanitizer; reported errors and exceptions
// are fine.

#include "FuzzSupport.h"

#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <DriveTrain/DriveTrainForward.h>
#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics3D/Physics3DForward.h>
#include <Simulation/SimulationForward.h>

#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Expression.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Object.h>
#include <tamble/OperatorOverload.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Unary.h>
#include <tamble/VarDeclaration.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace Tamble;
using Tamble::Core::ObjectPtr;

namespace {

// A registry factory that hands back no object, as a faulty bundle might.
std::shared_ptr<Core::Object> noObject() { return nullptr; }

// Turns the provider's bytes into declarations through t. Its pools of models, fields, globals,
// methods and overloads start with the library's and grow as decode runs, so later picks can point
// back at anything made earlier.
class TreeDecoder {
public:
    TreeDecoder(FuzzedDataProvider& in, TambleTest::TreeBuilder& t, TambleTest::PhysicsModels& lib)
        : in(in), t(t), lib(lib) {
        // The library models seed the model pool and their field members seed the field pool, so
        // picks start from real Physics3D and Math declarations.
        for (const ModelDeclPtr& model : {lib.vec3, lib.quat, lib.transform, lib.kinematics, lib.body,
                                          lib.rigidBody, lib.system, lib.connector, lib.mate, lib.hinge,
                                          lib.prismatic, lib.cylindrical})
            models.push_back(model);
        for (const ModelDeclPtr& model : models)
            for (const NodePtr& member : model->getMembers())
                if (member && member->isVarDeclaration())
                    fields.push_back(member->asVarDeclaration());
        // With these three methods seeded, methods is never empty, so the unchecked picks from it
        // hold.
        methods = {lib.fromXYZ, lib.fromXYZW, lib.angleAxis};
        // The operators Math registers, so that overloads reach real code.
        TypePtr real = t.realType();
        // The signatures pair vec3, quat and real as the operators Math registers do, so a
        // resolved overload calls into bundle code.
        overloads = {t.operatorOverload(lib.math, "+", {lib.vec3, lib.vec3}, lib.vec3),
                     t.operatorOverload(lib.math, "-", {lib.vec3, lib.vec3}, lib.vec3),
                     t.operatorOverload(lib.math, "*", {lib.vec3, real}, lib.vec3),
                     t.operatorOverload(lib.math, "*", {lib.vec3, lib.vec3}, real),
                     t.operatorOverload(lib.math, "/", {lib.vec3, real}, lib.vec3),
                     t.operatorOverload(lib.math, "-", {lib.vec3}, lib.vec3),
                     t.operatorOverload(lib.math, "*", {lib.quat, lib.quat}, lib.quat),
                     t.operatorOverload(lib.math, "/", {lib.quat, real}, lib.quat),
                     t.operatorOverload(lib.math, "-", {lib.quat}, lib.quat)};
    }

    // The model to evaluate, with its sorted assignments set.
    ModelDeclPtr decode() {
        // The document's name comes from a list that includes the empty name and a qualified one.
        doc = t.document(pick<std::string>({"", "Plant", "A::B", "Physics3D"}), "fuzz.tam");
        // At least one model, so own.front() and own.back() below are valid.
        size_t modelCount = in.ConsumeIntegralInRange<size_t>(1, 6);
        std::vector<ModelDeclPtr> own;
        for (size_t i = 0; i < modelCount; ++i) {
            // The base is drawn before the new model joins the pool, so a model never names itself
            // here; only the step below can close a loop.
            ModelDeclPtr base = in.ConsumeBool() ? pickModel() : nullptr;
            std::string name = in.ConsumeBool() ? "M" + std::to_string(i) : word();
            // One model in eight is declared const.
            ModelDeclPtr model = in.ConsumeIntegralInRange(0, 7) == 0 ? t.constModel(doc, name, base)
                                                                       : t.model(doc, name, base);
            own.push_back(model);
            models.push_back(model);
        }
        // Bases that come round again are a host's mistake the lookups must survive.
        if (in.ConsumeIntegralInRange(0, 15) == 0)
            own.front()->setExtends(own.back());
        for (const ModelDeclPtr& model : own) {
            size_t fieldCount = in.ConsumeIntegralInRange<size_t>(0, 5);
            for (size_t i = 0; i < fieldCount; ++i) {
                // The type may be null, a model or even a method, so the evaluator meets fields
                // whose type is no value type.
                TypePtr type = pickType();
                ExprPtr value = in.ConsumeBool() ? expression(0) : nullptr;
                // Names from word() can repeat, so one model can get two fields of the same name.
                fields.push_back(t.field(model, in.ConsumeBool() ? "f" + std::to_string(i) : word(), type, value));
            }
            // One model in four gets a method, instance or static, with up to three parameter
            // types.
            if (in.ConsumeIntegralInRange(0, 3) == 0) {
                std::vector<TypePtr> parameters(in.ConsumeIntegralInRange<size_t>(0, 3));
                for (TypePtr& parameter : parameters)
                    parameter = pickType();
                methods.push_back(in.ConsumeBool() ? t.method(model, word(), pickType(), parameters)
                                                   : t.staticMethod(model, word(), pickType(), parameters));
            }
        }
        if (in.ConsumeIntegralInRange(0, 3) == 0)
            globals.push_back(t.global(doc, word(), pickType(), expression(0)));
        if (in.ConsumeIntegralInRange(0, 3) == 0)
            overloads.push_back(t.operatorOverload(pickDoc(), pickOperator(), {pickType(), pickType()}, pickType()));

        // Usually the last model made; one time in sixteen any pooled model, a library one
        // included, takes the sort.
        ModelDeclPtr root = in.ConsumeIntegralInRange(0, 15) == 0 ? pickModel() : own.back();
        size_t steps = in.ConsumeIntegralInRange<size_t>(0, 24);
        std::vector<SortedAssignmentPtr> order;
        // Up to 24 assignments, fewer when the bytes run out first.
        for (size_t i = 0; i < steps && in.remaining_bytes() > 0; ++i)
            order.push_back(step(root));
        // root may be a library model; the library is built anew for each input, so the change
        // stays within this run.
        t.setSort(root, order);
        return root;
    }

private:
    template <typename T>
    T pick(std::initializer_list<T> choices) {
        // choices is never empty at any call here.
        return choices.begin()[in.ConsumeIntegralInRange<size_t>(0, choices.size() - 1)];
    }

    std::string word() { return in.ConsumeRandomLengthString(12); }

    ModelDeclPtr pickModel() { return models[in.ConsumeIntegralInRange<size_t>(0, models.size() - 1)]; }
    DocPtr pickDoc() { return pick<DocPtr>({doc, lib.math, lib.physics3d}); }

    std::string pickOperator() {
        return pick<std::string>({"+", "-", "*", "/", "%", "^", "==", "!=", "<", ">", "<=", ">=", "&&", "||", "!",
                                  "and", "or", "not", "xor", ""});
    }

    TypePtr pickType() {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: return t.realType();
        case 1: return t.intType();
        case 2: return t.boolType();
        case 3: return t.stringType();
        case 4: return nullptr;
        // Methods stand as types here too, so typed nodes can carry a method in place of a type.
        case 5: return methods[in.ConsumeIntegralInRange<size_t>(0, methods.size() - 1)];
        default: return pickModel();
        }
    }

    NodePtr pickDeclaration() {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: return pickModel();
        case 1: return methods[in.ConsumeIntegralInRange<size_t>(0, methods.size() - 1)];
        // With no global made yet, the declaration is null.
        case 2: return globals.empty() ? nullptr : globals[in.ConsumeIntegralInRange<size_t>(0, globals.size() - 1)];
        case 3: return nullptr;
        default: return fields[in.ConsumeIntegralInRange<size_t>(0, fields.size() - 1)];
        }
    }

    std::string number() {
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return std::to_string(in.ConsumeIntegral<int64_t>());
        case 1: {
            char text[40];
            // %.17g prints enough digits to read the same double back, and 40 characters hold the
            // longest form, such as -1.7976931348623157e+308.
            std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPoint<double>());
            return text;
        }
        // Texts at the edges: overflowing reals, integers just out of int64 range, hex, and
        // malformed or empty numbers.
        case 2: return pick<std::string>({"0", "1", "-1", "1e308", "1e309", "nan", "inf", "0x10", "9223372036854775808",
                                          "-9223372036854775809", "1.5", ".", "", "12abc"});
        default: return word();
        }
    }

    std::vector<ExprPtr> arguments(size_t depth) {
        std::vector<ExprPtr> out(in.ConsumeIntegralInRange<size_t>(0, 4));
        for (ExprPtr& argument : out)
            argument = expression(depth + 1);
        return out;
    }

    OpOverloadPtr pickOverload() {
        // Half the operators carry no overload, so both the overloaded and the plain paths run.
        return in.ConsumeBool() ? nullptr : overloads[in.ConsumeIntegralInRange<size_t>(0, overloads.size() - 1)];
    }

    ExprPtr expression(size_t depth) {
        // One budget of 400 expression calls covers the whole decode, and depth stops at
        // maxExpressionDepth; past either, or with no bytes left, a constant ends the branch.
        if (++nodes > 400 || depth >= TambleFuzz::maxExpressionDepth() || in.remaining_bytes() == 0)
            return t.intLit("1");
        switch (in.ConsumeIntegralInRange(0, 19)) {
        case 0: return t.intLit(number());
        case 1: return t.realLit(number());
        case 2: return t.number(number(), pickType());
        case 3: return t.stringLit(word());
        case 4: return t.boolLit(in.ConsumeBool());
        // The name, declaration and type are drawn apart and need not agree.
        case 5: return t.name(in.ConsumeBool() ? "this" : word(), pickDeclaration(), pickType());
        case 6: return fields.empty() ? t.thisRef() : t.ref(fields[in.ConsumeIntegralInRange<size_t>(0, fields.size() - 1)]);
        case 7: return t.ref(pickModel());
        case 8: return t.thisRef();
        case 9:
        case 10: {
            // Operands and operator are drawn in separate statements so the bytes go in a fixed
            // order; maybeNull makes one operand in sixteen null.
            ExprPtr lhs = maybeNull(depth);
            std::string op = pickOperator();
            ExprPtr rhs = maybeNull(depth);
            TypePtr type = in.ConsumeBool() ? pickType() : nullptr;
            return t.binary(lhs, op, rhs, type, pickOverload());
        }
        case 11: {
            std::string op = pickOperator();
            ExprPtr operand = maybeNull(depth);
            TypePtr type = in.ConsumeBool() ? pickType() : nullptr;
            return t.unary(op, operand, type, pickOverload());
        }
        case 12: {
            ExprPtr receiver = maybeNull(depth);
            return t.member(receiver, pickDeclaration());
        }
        case 13: {
            MethodDeclPtr method = methods[in.ConsumeIntegralInRange<size_t>(0, methods.size() - 1)];
            return t.staticCall(method, arguments(depth));
        }
        case 14: {
            // A null receiver gives a member call with no object.
            ExprPtr receiver = in.ConsumeBool() ? expression(depth + 1) : nullptr;
            MethodDeclPtr method = methods[in.ConsumeIntegralInRange<size_t>(0, methods.size() - 1)];
            return t.memberCall(receiver, method, arguments(depth));
        }
        case 15: {
            std::vector<ExprPtr> elements = arguments(depth);
            return t.array(elements, in.ConsumeBool() ? pickType() : nullptr);
        }
        case 16: {
            ExprPtr receiver = maybeNull(depth);
            ExprPtr index = maybeNull(depth);
            return t.index(receiver, index, in.ConsumeBool() ? pickType() : nullptr);
        }
        // The library's helpers build vector and quaternion expressions from whatever doubles the
        // bytes give.
        case 17: return lib.vector(in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(),
                                   in.ConsumeFloatingPoint<double>());
        case 18: return lib.turn(in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(),
                                 in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>());
        default: {
            // A chain of one operator, as deep as the input asks.
            size_t length = in.ConsumeIntegralInRange<size_t>(1, TambleFuzz::maxExpressionDepth());
            ExprPtr chain = t.realLit("1");
            bool unaryChain = in.ConsumeBool();
            // depth + i caps the total: at depth 19990 with length 100 only 10 links are added, so
            // the tree never gets deeper than maxExpressionDepth.
            for (size_t i = 0; i < length && depth + i < TambleFuzz::maxExpressionDepth(); ++i)
                chain = unaryChain ? ExprPtr(t.unary("-", chain)) : ExprPtr(t.binary(chain, "+", t.intLit("1")));
            return chain;
        }
        }
    }

    ExprPtr maybeNull(size_t depth) {
        return in.ConsumeIntegralInRange(0, 15) == 0 ? nullptr : expression(depth + 1);
    }

    // A path from `root` along fields: mostly a walk through the declared
    // model types, sometimes any field at all.
    std::vector<NodePtr> path(const ModelDeclPtr& root) {
        std::vector<NodePtr> nodes{root};
        ModelDeclPtr current = root;
        // A bool sets the shortest length to 0 or 1; at 0 the path is root alone.
        size_t length = in.ConsumeIntegralInRange<size_t>(in.ConsumeBool() ? 1 : 0, 5);
        for (size_t i = 0; i < length; ++i) {
            VarDeclPtr field;
            // Seven times in eight the walk follows a field of the current model; otherwise, or
            // when that model has no fields, any pooled field is taken.
            if (current && in.ConsumeIntegralInRange(0, 7) != 0) {
                std::vector<NodePtr> members = current->getOuterMembers();
                std::vector<VarDeclPtr> candidates;
                for (const NodePtr& member : members)
                    if (member && member->isVarDeclaration())
                        candidates.push_back(member->asVarDeclaration());
                if (!candidates.empty())
                    field = candidates[in.ConsumeIntegralInRange<size_t>(0, candidates.size() - 1)];
            }
            if (!field)
                field = fields[in.ConsumeIntegralInRange<size_t>(0, fields.size() - 1)];
            nodes.push_back(field);
            TypePtr type = field->getType();
            // When the field's type is not a model, current becomes null and the next link comes
            // from the pool.
            current = type ? type->asModelDeclaration() : nullptr;
        }
        return nodes;
    }

    SortedAssignmentPtr step(const ModelDeclPtr& root) {
        std::vector<NodePtr> target = path(root);
        std::vector<NodePtr> thisPath;
        switch (in.ConsumeIntegralInRange(0, 3)) {
        // A proper prefix of the target: for [root, a, b] it is [], [root] or [root, a]; target
        // always holds root, so size() - 1 never wraps.
        case 0: thisPath.assign(target.begin(), target.begin() + in.ConsumeIntegralInRange<size_t>(0, target.size() - 1)); break;
        // Otherwise a path of its own, or, half the time, none.
        case 1: thisPath = path(root); break;
        default: break;
        }
        // One assignment in four has no value.
        ExprPtr value = in.ConsumeIntegralInRange(0, 3) == 0 ? nullptr : expression(0);
        // The source is usually the node the path ends at, root when the path has no fields; one
        // time in eight any declaration or null.
        NodePtr source = in.ConsumeIntegralInRange(0, 7) == 0 ? pickDeclaration() : target.back();
        // The flag is true seven times in eight.
        return SortedAssignment::create(thisPath, target, 0, 0, 0, in.ConsumeIntegralInRange(0, 7) != 0, value,
                                        source);
    }

    FuzzedDataProvider& in;
    TambleTest::TreeBuilder& t;
    TambleTest::PhysicsModels& lib;
    DocPtr doc;
    std::vector<ModelDeclPtr> models;
    std::vector<VarDeclPtr> fields;
    std::vector<VarDeclPtr> globals;
    std::vector<MethodDeclPtr> methods;
    std::vector<OpOverloadPtr> overloads;
    // Counts every expression call of this decoder across all branches, for the budget in
    // expression().
    size_t nodes = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The evaluator logs every step; the output would only slow the runs.
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // A fresh context per input, so the factory replaced below affects only this run.
    auto context = std::make_shared<Core::EvaluatorContext>();
    Math_register_factories(context.get());
    Physics_register_factories(context.get());
    Physics1D_register_factories(context.get());
    Physics3D_register_factories(context.get());
    DriveTrain_register_factories(context.get());
    Simulation_register_factories(context.get());
    // Now and then a factory that makes nothing, which the evaluator reports.
    if (in.ConsumeIntegralInRange(0, 15) == 0)
        context->registerFactory("Physics3D::Transform", noObject);
    auto reporter = std::make_shared<ErrorReporter>();

    TambleTest::TreeBuilder t;
    // The library is built with t, so every declaration the decoder uses comes from one builder
    // per input.
    TambleTest::PhysicsModels lib(t);
    TreeDecoder decoder(in, t, lib);
    ModelDeclPtr model = decoder.decode();

    std::vector<ObjectPtr> roots;
    try {
        Core::Evaluator evaluator(context, reporter);
        // The evaluator lives inside the try and is gone before the trees are cut.
        ObjectPtr root = evaluator.evalModel(model);
        // root is added before initialisation, so a throw from triggerOnInit still leaves it to be
        // cut.
        roots.push_back(root);
        if (root)
            root->triggerOnInit();
    } catch (const std::exception&) {
        // Conversion failures and faults inside bundle code are reported by throwing.
    }
    // roots is empty when evalModel threw.
    TambleFuzz::breakTrees(roots);
    return 0;
}
