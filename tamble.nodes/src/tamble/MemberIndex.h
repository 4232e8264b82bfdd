#pragma once

#include <tamble/NodeType.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamble {

// One model's own members by name, built once from its member list and then
// asked instead of scanning it: for each name, the position of its first
// field, first method and first assignment (an assignment by the last segment
// of its path), and the fields and methods of that name in declaration order.
// A model drops its index when its member list changes. A field does not know
// which models list it, so a rename anywhere makes every index doubtful: the
// next lookup checks its own fields' names against the index (confirm) and
// builds a new index only when one of them changed.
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
    // False once a field has been renamed (in any model) since the index was
    // built or last confirmed.
    bool isCurrent() const;
    // True when every field of `members` still has the name it is indexed
    // under; the index is then current again. The caller serialises confirms.
    bool confirm(const std::vector<NodePtr>& members) const;

    // Called by every rename of a field.
    static void noteRename();

private:
    std::unordered_map<std::string, Entry> m_entries;
    std::vector<size_t> m_next_named;
    // Each field's position and the name it is indexed under (a key of m_entries).
    std::vector<std::pair<size_t, const std::string*>> m_field_names;
    // The rename count at which the names were last known to match.
    mutable std::atomic<uint64_t> m_renames;
};

} // namespace Tamble
