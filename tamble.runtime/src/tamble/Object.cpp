/*
 * Implements the base model object. Dynamic values live in a DynamicValueTable and are listed in
 * first-store order. triggerOnInit runs once per object, first for each object stored as a dynamic
 * value and then for the object's own onInit hook. The typed get specialisations share
 * internal_get, which reads through getDynamic, accepts an Int where a Real is asked for, and
 * throws on a missing or mismatched value.
 */
#include <tamble/Object.h>

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Tamble::Core {

Object::Object() : m_type_list{"Tamble::Core::Object"} {}

Object::Object(TypeListCapacity capacity) {
    // Reserving first lets derived levels append their names without reallocating.
    m_type_list.reserve(capacity.count);
    m_type_list.emplace_back("Tamble::Core::Object");
}

Object::Object(std::string name) : m_type_list{"Tamble::Core::Object"}, m_name(std::move(name)) {}

Object::~Object() = default;

void Object::onInit() {}

// Storing an existing name replaces its value but keeps its first position.
void Object::setDynamic(const std::string& name, Any&& value) { m_dynamic_values.set(name, std::move(value)); }

void Object::extractObjectFieldsTo(std::vector<ObjectPtr>& out) const {
    for (size_t i = 0; i < m_dynamic_values.size(); ++i) {
        const Any& value = m_dynamic_values.at(i).second;
        if (!value.isObject())
            continue;
        ObjectPtr object = value.asObject();
        // A moved-from value keeps its Object kind but lost its pointer.
        if (!object) {
            // Such an entry is logged and skipped, so the result never holds an empty pointer.
            SPDLOG_ERROR("Invalid object in __dynamicFields");
            continue;
        }
        out.push_back(std::move(object));
    }
}

void Object::extractEntriesTo(std::vector<std::pair<std::string, Any>>& out) const {
    // Copies each name and value pair in first-store order, after whatever out already holds.
    for (size_t i = 0; i < m_dynamic_values.size(); ++i)
        out.push_back(m_dynamic_values.at(i));
}

Any Object::getDynamic(const std::string& name) const {
    const Any* value = m_dynamic_values.find(name);
    // A missing name gives Undefined, the same result as a name that stores Undefined.
    return value ? *value : Any();
}

Any Object::callDynamic(const std::string& name, const std::vector<Any>&) {
    // The base has no callable methods, so the arguments are ignored.
    SPDLOG_ERROR("{} was not found and will return Any::Undefined", name);
    return Any();
}

void Object::triggerOnInit() {
    if (m_initialized)
        return;
    // Set before the walk, so a cycle through dynamic values ends here.
    m_initialized = true;
    // Children initialise before their holder. If A holds B, B's onInit runs first. If B also
    // holds A, the walk into A returns at once because A is already marked.
    for (size_t i = 0; i < m_dynamic_values.size(); ++i) {
        const Any& value = m_dynamic_values.at(i).second;
        if (!value.isObject())
            continue;
        if (ObjectPtr object = value.asObject())
            object->triggerOnInit();
    }
    onInit();
}

template <AnyType K>
Any ObjectInternal::internal_get(const Object& object, const std::string& key) {
    Any value = object.getDynamic(key);
    // A stored Undefined counts as missing here.
    if (value.isUndefined())
        throw std::runtime_error("Could not find key " + key);
    // For a Real request an Int is widened, so a stored Int 3 reads as 3.0.
    if (K == AnyType::Real && value.isInt())
        return Any(value.asReal());
    if (value.getType() != K)
        throw std::runtime_error("Caller requested wrong type for " + key + ", was " + value.typeAsString());
    return value;
}

// Explicit instantiations for the four kinds the typed getters use.
template Any ObjectInternal::internal_get<AnyType::Real>(const Object&, const std::string&);
template Any ObjectInternal::internal_get<AnyType::Int>(const Object&, const std::string&);
template Any ObjectInternal::internal_get<AnyType::String>(const Object&, const std::string&);
template Any ObjectInternal::internal_get<AnyType::Bool>(const Object&, const std::string&);

template <>
double Object::get<double>(const std::string& key) const {
    return ObjectInternal::internal_get<AnyType::Real>(*this, key).asReal();
}

template <>
int64_t Object::get<int64_t>(const std::string& key) const {
    return ObjectInternal::internal_get<AnyType::Int>(*this, key).asInt();
}

template <>
std::string Object::get<std::string>(const std::string& key) const {
    return ObjectInternal::internal_get<AnyType::String>(*this, key).asString();
}

template <>
bool Object::get<bool>(const std::string& key) const {
    return ObjectInternal::internal_get<AnyType::Bool>(*this, key).asBool();
}

} // namespace Tamble::Core
