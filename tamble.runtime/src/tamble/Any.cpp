/*
 * Implements the seven-kind dynamic value. A type tag sits beside a variant, and each accessor
 * checks the tag before it reads the variant. Undefined and Object share the object-pointer
 * alternative, with the tag telling them apart. Equality needs the same kind and then compares
 * values, arrays element by element. Streaming writes a readable form of the value.
 */
#include <tamble/Any.h>

#include <ostream>
#include <stdexcept>

namespace Tamble::Core {

// Undefined stores an empty object pointer, the same alternative the object constructor stores for
// an empty argument.
Any::Any() : m_type(AnyType::Undefined), m_value(std::shared_ptr<Object>()) {}

Any::Any(double value) : m_type(AnyType::Real), m_value(value) {}

Any::Any(int64_t value) : m_type(AnyType::Int), m_value(value) {}

Any::Any(bool value) : m_type(AnyType::Bool), m_value(value) {}

Any::Any(std::string&& value) : m_type(AnyType::String), m_value(std::move(value)) {}

Any::Any(std::vector<Any>&& value) : m_type(AnyType::Array), m_value(std::move(value)) {}

Any::Any(std::shared_ptr<Object>&& value)
    : m_type(value ? AnyType::Object : AnyType::Undefined), m_value(std::shared_ptr<Object>()) {
    if (value)
        m_value = std::move(value);
}

Any& Any::operator=(const Any& other) {
    if (this != &other)
        *this = Any(other);
    return *this;
}

Any Any::fromString(std::string value) { return Any(std::move(value)); }

Any Any::fromArray(std::vector<Any> value) { return Any(std::move(value)); }

Any Any::fromObject(std::shared_ptr<Object> value) { return Any(std::move(value)); }

double Any::asReal() const {
    if (m_type == AnyType::Real)
        return std::get<double>(m_value);
    if (m_type == AnyType::Int)
        return static_cast<double>(std::get<int64_t>(m_value));
    throw std::runtime_error("Any does not represent a Real");
}

int64_t Any::asInt() const {
    if (m_type != AnyType::Int)
        throw std::runtime_error("Any does not represent an Int");
    return std::get<int64_t>(m_value);
}

bool Any::asBool() const {
    if (m_type != AnyType::Bool)
        throw std::runtime_error("Any does not represent a Bool");
    return std::get<bool>(m_value);
}

std::string Any::asString() const {
    if (m_type != AnyType::String)
        throw std::runtime_error("Any does not represent a String");
    // Returns a copy, so the caller may keep it after this value changes.
    return std::get<std::string>(m_value);
}

std::shared_ptr<Object> Any::asObject() const {
    if (m_type != AnyType::Object)
        throw std::runtime_error("Any does not represent an Object");
    // The pointer can be empty: a moved-from Any keeps its Object tag while its pointer is
    // emptied.
    return std::get<std::shared_ptr<Object>>(m_value);
}

const std::vector<Any>& Any::asArray() const {
    if (m_type != AnyType::Array)
        throw std::runtime_error("Any does not represent an Array");
    // The reference points into this value and dangles once the value is reassigned or destroyed.
    return std::get<std::vector<Any>>(m_value);
}

const char* Any::typeToString(const AnyType& type) {
    switch (type) {
    case AnyType::Int: return "Int";
    case AnyType::Real: return "Real";
    case AnyType::Bool: return "Bool";
    case AnyType::String: return "String";
    case AnyType::Object: return "Object";
    case AnyType::Array: return "Array";
    case AnyType::Undefined: return "Undefined";
    }
    // Reached only for a number outside the enumerators, e.g. static_cast<AnyType>(7).
    throw std::runtime_error("typeToString called with unknown value " +
                             std::to_string(static_cast<int>(type)));
}

const char* Any::typeAsString() const { return typeToString(m_type); }

bool Any::operator==(const Any& other) const {
    // A NaN Real equals itself through this identity check, but not a separate copy of itself.
    if (this == &other)
        return true;
    // Kinds must match exactly: Int 1 and Real 1.0 are unequal, even though asReal reads both as
    // 1.0.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case AnyType::Int: return std::get<int64_t>(m_value) == std::get<int64_t>(other.m_value);
    case AnyType::Real: return std::get<double>(m_value) == std::get<double>(other.m_value);
    case AnyType::Bool: return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case AnyType::String: return std::get<std::string>(m_value) == std::get<std::string>(other.m_value);
    case AnyType::Object:
        // Objects compare by pointer identity, not by their fields.
        return std::get<std::shared_ptr<Object>>(m_value) == std::get<std::shared_ptr<Object>>(other.m_value);
    case AnyType::Array: {
        const auto& a = std::get<std::vector<Any>>(m_value);
        const auto& b = std::get<std::vector<Any>>(other.m_value);
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    // Any two Undefined values are equal.
    case AnyType::Undefined: return true;
    }
    return false;
}

bool Any::operator!=(const Any& other) const { return !(*this == other); }

std::ostream& operator<<(std::ostream& os, const Any& value) {
    switch (value.getType()) {
    case AnyType::Int: return os << value.asInt();
    case AnyType::Real: return os << value.asReal();
    case AnyType::Bool: return os << (value.asBool() ? "true" : "false");
    case AnyType::String: return os << value.asString();
    // An object prints as its address.
    case AnyType::Object: return os << static_cast<const void*>(value.asObject().get());
    case AnyType::Array: {
        os << "[";
        const auto& items = value.asArray();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i)
                os << ", ";
            // Elements print recursively and strings print without quotes, so an array of Int 1
            // and String "a" prints as [1, a].
            os << items[i];
        }
        return os << "]";
    }
    case AnyType::Undefined: return os << "Undefined";
    }
    return os;
}

} // namespace Tamble::Core
