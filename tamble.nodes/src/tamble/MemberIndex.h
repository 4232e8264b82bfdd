#pragma once

#include <tamble/NodeType.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tamble {

// One model's own members by name, built once from its member list and then
// asked instead of scanning it: for each name, the position of its first
// field, first method and first assignment (an assignment by the last segment
// of its path), and the fields and methods of that name in declaration order.
// A model drops its index when its member list changes; every index goes
// stale when any field is renamed, since a field does not know which models
// list it.
class MemberIndex {
public:
    static constexpr size_t npos = SIZE_MAX;

    struct Entry {
        size_t firstField = npos;
        size_t firstMethod = npos;
        size_t firstAssignment = npos;
        // The first field or method; the next ones follow through nextNamed.
        size_t firstNamed = npos;
    };

    explicit MemberIndex(const std::vector<NodePtr>& members);

    // The name's entry, or nullptr when no member has that name.
    const Entry* find(const std::string& name) const;
    // The next field or method of the same name after `position`, or npos.
    size_t nextNamed(size_t position) const { return m_next_named[position]; }
    // False once a field has been renamed after the index was built.
    bool isCurrent() const;

    // Called by every rename of a field.
    static void noteRename();

private:
    std::unordered_map<std::string, Entry> m_entries;
    std::vector<size_t> m_next_named;
    uint64_t m_renames;
};

} // namespace Tamble
