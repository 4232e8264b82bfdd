/*
 * Holds one EvaluatorContext that the bundles' registration call fills at construction, and
 * answers Python's requests from it. Name lists come from the context's registration log; objects
 * and static calls are forwarded to its lookups.
 */
#include "Registry.h"

#include <TambleBundles.h>

#include <stdexcept>
#include <unordered_set>

namespace Tamble::Python {

Registry::Registry() { tamble_register_bundles(&m_context); }

std::vector<std::string> Registry::keys(Core::EvaluatorContext::Table table) const {
    std::vector<std::string> result;
    // The log repeats a key registered twice, so the set keeps only its first position: a Factory
    // log of A, B, A yields [A, B].
    std::unordered_set<std::string> seen;
    for (const auto& registration : m_context.registrationLog())
        if (registration.table == table && seen.insert(registration.key).second)
            result.push_back(registration.key);
    return result;
}

std::vector<std::string> Registry::models() const { return keys(Core::EvaluatorContext::Table::Factory); }

std::vector<std::string> Registry::staticMethods() const { return keys(Core::EvaluatorContext::Table::StaticMethod); }

Core::ObjectPtr Registry::make(const std::string& model) const {
    auto factory = m_context.lookup(model);
    if (!factory)
        throw std::invalid_argument("no model is registered under '" + model + "'");
    return (*factory)();
}

Core::Any Registry::callStatic(const std::string& key, const std::vector<Core::Any>& args) const {
    return m_context.callStaticMethod(key, args);
}

} // namespace Tamble::Python
