#pragma once

#include <tamble/Any.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamble::Core {

// The dynamic values of an object: a hash map for lookup plus the order in
// which names were first stored, so that listing and initialisation visit
// them reproducibly. A replaced name keeps its first position. Entries are
// never removed, and the map's nodes never move, so the order vector can
// point straight at them.
class DynamicValueTable {
public:
    using Entry = std::pair<const std::string, Any>;

    DynamicValueTable() = default;
    DynamicValueTable(const DynamicValueTable&) = delete;
    DynamicValueTable& operator=(const DynamicValueTable&) = delete;

    // The stored value, or nullptr.
    const Any* find(const std::string& name) const {
        auto it = m_values.find(name);
        return it == m_values.end() ? nullptr : &it->second;
    }

    void set(const std::string& name, Any&& value) {
        auto [it, inserted] = m_values.try_emplace(name, std::move(value));
        if (inserted)
            m_order.push_back(&*it);
        else
            it->second = std::move(value);
    }

    // Entries by position, in first-insertion order. Callers walk by index
    // (not iterators) so that a walk stays valid when a visit stores a new
    // name, e.g. an onInit hook writing into its owner; such names are
    // visited too.
    size_t size() const { return m_order.size(); }
    const Entry& at(size_t index) const { return *m_order[index]; }

private:
    std::unordered_map<std::string, Any> m_values;
    std::vector<Entry*> m_order;
};

} // namespace Tamble::Core
