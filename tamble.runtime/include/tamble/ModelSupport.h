#pragma once

// Building blocks of the generated model classes and their native adapters:
// conversions between Any and typed fields, the member-method table type and
// the guard of the initialisation walk.

#include <tamble/Any.h>
#include <tamble/Object.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tamble::Core {

// Adapter of a member method: the receiver and the arguments in, the result out.
using MemberMethod = Any (*)(Object* self, std::vector<Any> args);
using MemberMethodTable = std::unordered_map<std::string, MemberMethod>;

// The adapter registered under the name, or nullptr. Never adds an entry.
inline MemberMethod findMemberMethod(const MemberMethodTable& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// Guards the member-method tables of one bundle. They are process-wide and
// hold the same entries whatever context registers the bundle, so the first
// registration fills them and every later one, in any thread, writes nothing
// that threads evaluating at the same time read. Until that first fill has
// finished a lookup finds nothing, as before any registration.
class MemberTablesOnce {
public:
    template <class Fill>
    void fill(Fill&& fillTables) {
        std::call_once(m_once, [&] {
            fillTables();
            m_filled.store(true, std::memory_order_release);
        });
    }
    bool filled() const { return m_filled.load(std::memory_order_acquire); }

private:
    std::once_flag m_once;
    std::atomic<bool> m_filled{false};
};

inline MemberMethod findMemberMethod(const MemberTablesOnce& tables, const MemberMethodTable& table,
                                     const std::string& name) {
    return tables.filled() ? findMemberMethod(table, name) : nullptr;
}

// The value's object narrowed to M: empty for an object of another model;
// throws "Any does not represent an Object" for any other kind.
template <class M>
std::shared_ptr<M> narrowObject(const Any& value) {
    return std::dynamic_pointer_cast<M>(value.asObject());
}

// Every element narrowed to M and stored as a pointer to S (the field's own
// model, of which M is the same or a narrower one). The whole array is
// converted before the caller stores anything, so a failure leaves the field
// as it was.
template <class M, class S = M>
std::vector<std::shared_ptr<S>> narrowObjects(const Any& value) {
    const std::vector<Any>& elements = value.asArray();
    std::vector<std::shared_ptr<S>> result;
    result.reserve(elements.size());
    for (const Any& element : elements)
        result.push_back(narrowObject<M>(element));
    return result;
}

// A narrowed view of an array member: one entry per stored entry, each cast
// to M (empty when it holds another model).
template <class M, class S>
std::vector<std::shared_ptr<M>> narrowEach(const std::vector<std::shared_ptr<S>>& entries) {
    std::vector<std::shared_ptr<M>> result;
    result.reserve(entries.size());
    for (const auto& entry : entries)
        result.push_back(std::dynamic_pointer_cast<M>(entry));
    return result;
}

// An object value; an empty pointer gives Undefined.
template <class M>
Any objectAny(std::shared_ptr<M> object) {
    return Any(ObjectPtr(std::move(object)));
}

// An array of object values, empty entries as Undefined elements.
template <class M>
Any objectArrayAny(const std::vector<std::shared_ptr<M>>& objects) {
    std::vector<Any> elements;
    elements.reserve(objects.size());
    for (const auto& object : objects)
        elements.push_back(objectAny(object));
    return Any(std::move(elements));
}

// An array of Reals (an Int element is accepted), converted in order.
std::vector<double> realArray(const Any& value);

template <class M>
void triggerObject(const std::shared_ptr<M>& object) {
    if (object)
        object->triggerOnInit();
}

// Marks an object while one class level triggers its object fields. A walk
// that comes back to the object through a cycle of object fields finds it
// marked and stops (entered() is false); every hook still runs once, since
// the base level initialises each object only once.
class FieldWalk {
public:
    explicit FieldWalk(Object& object) : m_object(object), m_entered(!object.m_walking_fields) {
        m_object.m_walking_fields = true;
    }
    ~FieldWalk() {
        if (m_entered)
            m_object.m_walking_fields = false;
    }
    FieldWalk(const FieldWalk&) = delete;
    FieldWalk& operator=(const FieldWalk&) = delete;

    bool entered() const { return m_entered; }

private:
    Object& m_object;
    bool m_entered;
};

} // namespace Tamble::Core
