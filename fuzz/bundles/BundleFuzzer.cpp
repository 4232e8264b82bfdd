// Random reflective calls on the classes of every bundle: objects made
// through the registry by name, fields read and written with values of any
// kind (objects of other classes, arrays, wrong kinds), object fields listed,
// objects initialised (a Physics3D system snaps its mates), and the static
// methods and operators called through the registry with any arguments.
// Throwing is a documented answer; a crash, hang or sanitizer report is not.

#include "FuzzSupport.h"

#include <DriveTrain/DriveTrainForward.h>
#include <Math/MathForward.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics3D/Physics3DForward.h>
#include <Simulation/SimulationForward.h>

#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Tamble::Core::Any;
using Tamble::Core::EvaluatorContext;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;

namespace {

// Built once per process: a context holding every bundle's registrations, the registered keys
// split by table, and the field names found on a fresh object of each factory. Every call draws
// only from these lists.
struct Registry {
    EvaluatorContext context;
    std::vector<std::string> factories, statics, binaries, unaries;
    // Every field name any class lists, for reads and writes that hit.
    std::vector<std::string> fieldNames;

    Registry() {
        Math_register_factories(&context);
        Physics_register_factories(&context);
        Physics1D_register_factories(&context);
        Physics3D_register_factories(&context);
        DriveTrain_register_factories(&context);
        Simulation_register_factories(&context);
        std::set<std::string> seen;
        for (const auto& registration : context.registrationLog()) {
            // The seen-set key joins the table's number with the key, so a name logged twice in
            // one table is listed once, while the same name in two tables stays in each list.
            if (!seen.insert(std::to_string(int(registration.table)) + registration.key).second)
                continue;
            switch (registration.table) {
            case EvaluatorContext::Table::Factory: factories.push_back(registration.key); break;
            case EvaluatorContext::Table::StaticMethod: statics.push_back(registration.key); break;
            case EvaluatorContext::Table::BinaryOperator: binaries.push_back(registration.key); break;
            case EvaluatorContext::Table::UnaryOperator: unaries.push_back(registration.key); break;
            }
        }
        std::set<std::string> names;
        for (const std::string& key : factories) {
            // Each factory runs once here only to learn what entries its class lists; a factory
            // that returns null adds no names.
            ObjectPtr object = (*context.lookup(key))();
            if (!object)
                continue;
            std::vector<std::pair<std::string, Any>> entries;
            object->extractEntriesTo(entries);
            for (const auto& entry : entries)
                names.insert(entry.first);
        }
        // The set leaves the names sorted and unique, so a name that several classes share is
        // drawn no more often than any other.
        fieldNames.assign(names.begin(), names.end());
    }
};

const Registry& registry() {
    // Allocated on the first call and never deleted, so the registry lasts until the process exits
    // and every input reuses the same context and lists.
    static const Registry* instance = new Registry();
    return *instance;
}

class CallSequence {
public:
    explicit CallSequence(FuzzedDataProvider& in) : in(in), r(registry()) {}

    void run() {
        // At most 200 calls per input, and none once the bytes run out; a call that throws still
        // counts.
        while (in.remaining_bytes() > 0 && calls++ < 200) {
            try {
                call();
            } catch (const std::exception&) {
                // Wrong kinds and names throw; the objects stay usable.
            }
        }
    }

    // Public so the harness can take every object made or found as a root for cutting trees.
    std::vector<ObjectPtr> objects;

private:
    template <typename T>
    const T& pickFrom(const std::vector<T>& choices) {
        // choices must not be empty, since size() - 1 would wrap round.
        return choices[in.ConsumeIntegralInRange<size_t>(0, choices.size() - 1)];
    }

    ObjectPtr object() {
        // A new object is made when none is held, or one time in four while fewer than 24 are
        // held; make can add nothing when a factory returns null, hence the second check.
        if (objects.empty() || (objects.size() < 24 && in.ConsumeIntegralInRange(0, 3) == 0))
            make();
        return objects.empty() ? nullptr : pickFrom(objects);
    }

    void make() {
        const std::string& key = pickFrom(r.factories);
        if (ObjectPtr made = (*r.context.lookup(key))())
            objects.push_back(made);
    }

    std::string name() {
        // Six outcomes in eight give a listed field name, so most reads and writes reach a real
        // field; the rest try a random or an empty name.
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: return in.ConsumeRandomLengthString(16);
        case 1: return "";
        default: return pickFrom(r.fieldNames);
        }
    }

    Any value(int depth = 0) {
        // Past depth 2 the range stops at 6, so neither kept values nor arrays are drawn there:
        // arrays can appear at depths 0, 1 and 2, so they nest at most three deep.
        switch (in.ConsumeIntegralInRange(0, depth > 2 ? 6 : 8)) {
        case 0: return Any();
        case 1: return Any(in.ConsumeFloatingPoint<double>());
        case 2: return Any(in.ConsumeIntegral<int64_t>());
        case 3: return Any(in.ConsumeBool());
        case 4: return Any::fromString(in.ConsumeRandomLengthString(16));
        // Two outcomes of the nine give an object, and object() may make a new one.
        case 5:
        case 6: {
            ObjectPtr target = object();
            return target ? Any::fromObject(target) : Any();
        }
        // Results of earlier calls come back as arguments, so what one call returns reaches the
        // next.
        case 7: return kept.empty() ? Any() : pickFrom(kept);
        default: {
            std::vector<Any> elements(in.ConsumeIntegralInRange<size_t>(0, 4));
            for (Any& element : elements)
                element = value(depth + 1);
            return Any::fromArray(std::move(elements));
        }
        }
    }

    std::vector<Any> values() {
        std::vector<Any> out(in.ConsumeIntegralInRange<size_t>(0, 5));
        for (Any& element : out)
            element = value();
        return out;
    }

    void keep(const Any& result) {
        // kept holds at most 32 results; once it is full, a random slot is overwritten.
        if (kept.size() < 32)
            kept.push_back(result);
        else
            kept[in.ConsumeIntegralInRange<size_t>(0, kept.size() - 1)] = result;
        // Object results also join the pool of targets while fewer than 32 are held, so objects a
        // call hands back are themselves read, written and initialised.
        if (result.isObject() && objects.size() < 32 && result.asObject())
            objects.push_back(result.asObject());
    }

    void call() {
        // Fourteen outcomes; writes, reads and initialisation take two each, so they come twice as
        // often as the rest.
        switch (in.ConsumeIntegralInRange(0, 13)) {
        case 0: make(); break;
        case 1:
        case 2: {
            ObjectPtr target = object();
            if (target)
                target->setDynamic(name(), value());
            break;
        }
        case 3:
        case 4: {
            ObjectPtr target = object();
            if (target)
                keep(target->getDynamic(name()));
            break;
        }
        case 5: {
            ObjectPtr target = object();
            if (target)
                keep(target->callDynamic(name(), values()));
            break;
        }
        case 6: {
            ObjectPtr target = object();
            if (!target)
                break;
            // Every object value the target holds is kept, so later calls reach its children.
            for (const ObjectPtr& found : target->getValues<Object>())
                keep(Any::fromObject(found));
            // The entries, type list, name and owner are read only to run that code; nothing is
            // kept.
            std::vector<std::pair<std::string, Any>> entries;
            target->extractEntriesTo(entries);
            (void)target->getTypeList();
            (void)target->getName();
            (void)target->getOwner();
            break;
        }
        case 7:
        case 8: {
            ObjectPtr target = object();
            // triggerOnInit can run more than once on the same object, and on objects that came
            // back from other calls.
            if (target)
                target->triggerOnInit();
            break;
        }
        case 9: keep(r.context.callStaticMethod(pickFrom(r.statics), values())); break;
        case 10: {
            const std::string& key = pickFrom(r.binaries);
            // lhs is drawn in its own statement, so the bytes for the left operand are always
            // consumed before those for the right.
            Any lhs = value();
            keep(r.context.callBinaryOperator(key, lhs, value()));
            break;
        }
        case 11: keep(r.context.callUnaryOperator(pickFrom(r.unaries), value())); break;
        case 12: {
            ObjectPtr target = object();
            if (!target)
                break;
            std::string key = name();
            switch (in.ConsumeIntegralInRange(0, 3)) {
            // A read of the wrong kind or of a missing name throws, which run() catches.
            case 0: (void)target->get<double>(key); break;
            case 1: (void)target->get<int64_t>(key); break;
            case 2: (void)target->get<std::string>(key); break;
            default: (void)target->get<bool>(key); break;
            }
            break;
        }
        default: {
            // Reads of whatever a value holds, each of which may throw.
            Any held = value();
            switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: (void)held.asReal(); break;
            case 1: (void)held.asInt(); break;
            case 2: (void)held.asString(); break;
            case 3: (void)held.asBool(); break;
            case 4: (void)held.asArray(); break;
            default: (void)(held == value()); break;
            }
            break;
        }
        }
    }

    FuzzedDataProvider& in;
    const Registry& r;
    std::vector<Any> kept;
    size_t calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The registry is built here, before the first input, so its cost falls on no single run.
    spdlog::set_level(spdlog::level::off);
    registry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<ObjectPtr> roots;
    {
        CallSequence sequence(in);
        sequence.run();
        // The objects are copied out before the sequence dies, so its kept results are released at
        // the brace and roots remains the harness's hold on the trees.
        roots = sequence.objects;
    }
    TambleFuzz::breakTrees(roots);
    return 0;
}
