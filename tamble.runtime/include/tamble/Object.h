#pragma once

#include <tamble/Any.h>
#include <tamble/DynamicValueTable.h>
#include <tamble/NodeType.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble::Core {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

class ExpressionEvaluator;
class Evaluator;
class FieldWalk;

// How many names a type list will hold: model classes pass the depth of
// their chain down to the base, so the list is allocated once.
struct TypeListCapacity {
    size_t count;
};

// Polymorphic base of every model instance: a type list, named dynamic
// values, the declaration it was made from, a name and an owner, plus the
// reflective protocol that every generated model class overrides and ends in.
class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The one hook a model class may override by hand.
    virtual void onInit();
    virtual void setDynamic(const std::string& name, Any&& value);
    virtual void extractObjectFieldsTo(std::vector<ObjectPtr>& out) const;
    virtual void extractEntriesTo(std::vector<std::pair<std::string, Any>>& out) const;
    virtual Any getDynamic(const std::string& name) const;
    virtual Any callDynamic(const std::string& name, const std::vector<Any>& args);
    virtual void triggerOnInit();

    ModelDeclPtr getType() const { return m_model_decl; }
    const std::vector<std::string>& getTypeList() const { return m_type_list; }
    std::string getName() const { return m_name; }
    ObjectPtr getOwner() const { return m_owner; }

    // Typed read of a field or dynamic value; defined for double, int64_t,
    // std::string and bool. Throws std::runtime_error when the key holds no
    // value or a value of another kind (an Int is accepted as a double).
    template <typename T>
    T get(const std::string& key) const;

    // The object-valued fields and dynamic values whose objects are a T,
    // in the order extractObjectFieldsTo lists them.
    template <typename T>
    std::vector<std::shared_ptr<T>> getValues() const {
        std::vector<ObjectPtr> objects;
        extractObjectFieldsTo(objects);
        std::vector<std::shared_ptr<T>> result;
        for (const ObjectPtr& object : objects)
            if (auto narrowed = std::dynamic_pointer_cast<T>(object))
                result.push_back(std::move(narrowed));
        return result;
    }

protected:
    explicit Object(TypeListCapacity capacity);

    std::vector<std::string> m_type_list;

private:
    friend class ExpressionEvaluator;
    friend class Evaluator;
    friend class FieldWalk;

    void setName(const std::string& name) { m_name = name; }

    DynamicValueTable m_dynamic_values;
    ModelDeclPtr m_model_decl;
    std::string m_name;
    ObjectPtr m_owner;
    bool m_initialized = false;
    // Set while one class level triggers its object fields (see FieldWalk).
    bool m_walking_fields = false;
};

template <>
double Object::get<double>(const std::string& key) const;
template <>
int64_t Object::get<int64_t>(const std::string& key) const;
template <>
std::string Object::get<std::string>(const std::string& key) const;
template <>
bool Object::get<bool>(const std::string& key) const;

// Shared body of the typed getters.
class ObjectInternal {
public:
    template <AnyType K>
    static Any internal_get(const Object& object, const std::string& key);
};

} // namespace Tamble::Core
