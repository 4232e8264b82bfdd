#include "MemberIndex.h"

#include <tamble/DeclaredName.h>
#include <tamble/Node.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <atomic>

namespace Tamble {

namespace {

// Renames counted over all trees; trees of other threads rename too.
std::atomic<uint64_t> renames{0};

} // namespace

MemberIndex::MemberIndex(const std::vector<NodePtr>& members)
    : m_next_named(members.size(), npos), m_renames(renames.load(std::memory_order_relaxed)) {
    // The last field or method seen of each name, to link the next one to.
    std::unordered_map<std::string, size_t> lastNamed;
    for (size_t position = 0; position < members.size(); ++position) {
        const Node* member = members[position].get();
        if (!member)
            continue;
        if (member->isVarDeclaration() || member->isMethodDeclaration()) {
            std::string name = declaredName(*member);
            Entry& entry = m_entries[name];
            size_t& first = member->isVarDeclaration() ? entry.firstField : entry.firstMethod;
            if (first == npos)
                first = position;
            auto [last, fresh] = lastNamed.emplace(name, position);
            if (fresh)
                entry.firstNamed = position;
            else
                m_next_named[last->second] = position;
            last->second = position;
        } else if (member->isVarAssignment()) {
            const std::vector<Token>& segments = static_cast<const VarAssignment*>(member)->getTargetSegments();
            if (segments.empty())
                continue;
            Entry& entry = m_entries[segments.back().lexeme];
            if (entry.firstAssignment == npos)
                entry.firstAssignment = position;
        }
    }
}

const MemberIndex::Entry* MemberIndex::find(const std::string& name) const {
    auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : &found->second;
}

bool MemberIndex::isCurrent() const { return m_renames == renames.load(std::memory_order_relaxed); }

void MemberIndex::noteRename() { renames.fetch_add(1, std::memory_order_relaxed); }

} // namespace Tamble
