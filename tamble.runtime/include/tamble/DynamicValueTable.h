#pragma once

#include <tamble/Any.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamble::Core {

// The dynamic values of an object: a hash map for lookup plus the order in
// which names were first stored, so that listing and initialisation visit
// them reproducibly. A replaced name keeps its first position. Entries are
// never removed, and the map's nodes never move, so the order vector can
// point straight at them. Most objects (every Math result) never store a
// dynamic value: the storage is made on the first store, so an empty table
// costs one pointer to make and to destroy.
class DynamicValueTable {
public:
    using Entry = std::pair<const std::string, Any>;

    DynamicValueTable() = default;
    DynamicValueTable(const DynamicValueTable&) = delete;
    DynamicValueTable& operator=(const DynamicValueTable&) = delete;

    // The stored value, or nullptr.
    const Any* find(const std::string& name) const {
        if (!m_storage)
            return nullptr;
        auto it = m_storage->values.find(name);
        return it == m_storage->values.end() ? nullptr : &it->second;
    }

    void set(const std::string& name, Any&& value) {
        if (!m_storage)
            m_storage = std::make_unique<Storage>();
        auto [it, inserted] = m_storage->values.try_emplace(name, std::move(value));
        if (inserted)
            m_storage->order.push_back(&*it);
        else
            it->second = std::move(value);
    }

    // Entries by position, in first-insertion order. Callers walk by index
    // (not iterators) so that a walk stays valid when a visit stores a new
    // name, e.g. an onInit hook writing into its owner; such names are
    // visited too.
    size_t size() const { return m_storage ? m_storage->order.size() : 0; }
    const Entry& at(size_t index) const { return *m_storage->order[index]; }

private:
    struct Storage {
        std::unordered_map<std::string, Any> values;
        std::vector<Entry*> order;
    };
    std::unique_ptr<Storage> m_storage;
};

} // namespace Tamble::Core
