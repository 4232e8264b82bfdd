#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Tamble::Core {

class Object;

// The kind of a dynamic value. The numbers are part of the interface.
enum class AnyType : int {
    Int = 0,
    Real = 1,
    Bool = 2,
    String = 3,
    Object = 4,
    Array = 5,
    Undefined = 6,
};

// One value of one of seven kinds: the currency of every reflective call,
// native method, operator and evaluator stack slot.
class Any {
public:
    Any();
    explicit Any(double value);
    explicit Any(int64_t value);
    explicit Any(bool value);
    explicit Any(std::string&& value);
    explicit Any(std::vector<Any>&& value);
    // An empty pointer gives Undefined and leaves the argument as it was.
    explicit Any(std::shared_ptr<Object>&& value);
    // A string literal, or any other raw pointer (an Object* above all),
    // would otherwise convert to bool and become a Bool.
    Any(const char*) = delete;
    template <class T>
    Any(T*) = delete;

    Any(const Any&) = default;
    Any(Any&&) = default;
    // Copies before it replaces anything, so a value may be assigned an
    // element of itself (v = v.asArray()[0]).
    Any& operator=(const Any& other);
    Any& operator=(Any&&) = default;
    ~Any() = default;

    static Any fromString(std::string value);
    static Any fromArray(std::vector<Any> value);
    static Any fromObject(std::shared_ptr<Object> value);

    AnyType getType() const { return m_type; }
    bool isInt() const { return m_type == AnyType::Int; }
    bool isReal() const { return m_type == AnyType::Real; }
    bool isBool() const { return m_type == AnyType::Bool; }
    bool isString() const { return m_type == AnyType::String; }
    bool isObject() const { return m_type == AnyType::Object; }
    bool isArray() const { return m_type == AnyType::Array; }
    bool isUndefined() const { return m_type == AnyType::Undefined; }

    // Each accessor throws std::runtime_error on any other kind; only
    // asReal converts (an Int reads as its double).
    double asReal() const;
    int64_t asInt() const;
    bool asBool() const;
    std::string asString() const;
    std::shared_ptr<Object> asObject() const;
    const std::vector<Any>& asArray() const;

    static const char* typeToString(const AnyType& type);
    const char* typeAsString() const;

    bool operator==(const Any& other) const;
    bool operator!=(const Any& other) const;

private:
    AnyType m_type;
    std::variant<double, int64_t, bool, std::string, std::vector<Any>, std::shared_ptr<Object>> m_value;
};

std::ostream& operator<<(std::ostream& os, const Any& value);

} // namespace Tamble::Core
