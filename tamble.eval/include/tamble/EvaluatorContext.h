#pragma once

#include <tamble/Any.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tamble::Core {

class Object;

using FactoryMethod = std::shared_ptr<Object> (*)();
using StaticMethod = Any (*)(std::vector<Any>);
using BinaryOperatorMethod = Any (*)(Any, Any);
using UnaryOperatorMethod = Any (*)(Any);

// The registry through which bundles hand native code to the evaluator:
// factories by model key, static methods by model key and method name,
// operators by operator key. Registering a key again replaces its entry; an
// empty function pointer registers nothing, so every entry can be called.
class EvaluatorContext {
public:
    enum class Table { Factory, StaticMethod, BinaryOperator, UnaryOperator };
    struct Registration {
        Table table;
        std::string key;
        bool operator==(const Registration& other) const { return table == other.table && key == other.key; }
    };

    void registerFactory(const char* key, FactoryMethod fn) { put(m_registeredFactories, Table::Factory, key, fn); }
    void registerStaticMethod(const char* key, StaticMethod fn) {
        put(m_staticMethods, Table::StaticMethod, key, fn);
    }
    void registerBinaryOperatorMethod(const char* key, BinaryOperatorMethod fn) {
        put(m_binaryOperatorMethods, Table::BinaryOperator, key, fn);
    }
    void registerUnaryOperatorMethod(const char* key, UnaryOperatorMethod fn) {
        put(m_unaryOperatorMethods, Table::UnaryOperator, key, fn);
    }

    // Every registration that took effect, in the order it was made (a key
    // registered twice appears twice). Lets a host or a test see what each
    // bundle entered, and in which order.
    const std::vector<Registration>& registrationLog() const { return m_registrationLog; }

    std::optional<FactoryMethod> lookup(std::string key) const {
        auto it = m_registeredFactories.find(key);
        if (it == m_registeredFactories.end())
            return std::nullopt;
        return it->second;
    }

    Any callStaticMethod(std::string key, std::vector<Any> args) const {
        auto it = m_staticMethods.find(key);
        return it == m_staticMethods.end() ? Any() : it->second(std::move(args));
    }

    Any callBinaryOperator(std::string key, Any lhs, Any rhs) const {
        auto it = m_binaryOperatorMethods.find(key);
        return it == m_binaryOperatorMethods.end() ? Any() : it->second(std::move(lhs), std::move(rhs));
    }

    Any callUnaryOperator(std::string key, Any operand) const {
        auto it = m_unaryOperatorMethods.find(key);
        return it == m_unaryOperatorMethods.end() ? Any() : it->second(std::move(operand));
    }

    // The entry of the key, or an empty pointer: what the three calls above
    // call, found without copying the key.
    StaticMethod findStaticMethod(const std::string& key) const { return find(m_staticMethods, key); }
    BinaryOperatorMethod findBinaryOperator(const std::string& key) const {
        return find(m_binaryOperatorMethods, key);
    }
    UnaryOperatorMethod findUnaryOperator(const std::string& key) const { return find(m_unaryOperatorMethods, key); }

private:
    template <typename Fn>
    static Fn find(const std::unordered_map<std::string, Fn>& table, const std::string& key) {
        auto it = table.find(key);
        return it == table.end() ? nullptr : it->second;
    }

    template <typename Fn>
    void put(std::unordered_map<std::string, Fn>& table, Table which, const char* key, Fn fn) {
        if (!key || !fn)
            return;
        table[key] = fn;
        m_registrationLog.push_back({which, key});
    }

    std::unordered_map<std::string, FactoryMethod> m_registeredFactories;
    std::unordered_map<std::string, StaticMethod> m_staticMethods;
    std::unordered_map<std::string, BinaryOperatorMethod> m_binaryOperatorMethods;
    std::unordered_map<std::string, UnaryOperatorMethod> m_unaryOperatorMethods;
    std::vector<Registration> m_registrationLog;
};

} // namespace Tamble::Core
