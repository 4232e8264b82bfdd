#include "MemberIndex.h"

#include <tamble/ModelDeclaration.h>

#include <tamble/DeclaredName.h>
#include <tamble/Node.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace Tamble {

namespace {

// Renames counted over all trees; trees of other threads rename too.
std::atomic<uint64_t> renames{0};

// Serialise the building and confirming of one model's index; a lookup that
// finds its index current takes no lock. Striped by model, so that threads
// working on trees of their own seldom wait for each other.
std::mutex building[16];

std::mutex& buildingLockOf(const void* cache) {
    return building[(reinterpret_cast<uintptr_t>(cache) / alignof(std::max_align_t)) % std::size(building)];
}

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
            const std::string& name = declaredName(*member);
            auto named = m_entries.try_emplace(name).first;
            Entry& entry = named->second;
            if (member->isVarDeclaration())
                m_field_names.emplace_back(position, &named->first);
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

bool MemberIndex::isCurrent() const {
    return m_renames.load(std::memory_order_relaxed) == renames.load(std::memory_order_relaxed);
}

bool MemberIndex::confirm(const std::vector<NodePtr>& members) const {
    // Read first: a rename while the names are compared leaves the index doubtful.
    uint64_t count = renames.load(std::memory_order_relaxed);
    for (const auto& [position, name] : m_field_names)
        if (static_cast<const VarDeclaration&>(*members[position]).name() != *name)
            return false;
    m_renames.store(count, std::memory_order_relaxed);
    return true;
}

void MemberIndex::noteRename() { renames.fetch_add(1, std::memory_order_relaxed); }

ModelDeclaration::MemberIndexCache::MemberIndexCache(const MemberIndexCache&) {}

ModelDeclaration::MemberIndexCache& ModelDeclaration::MemberIndexCache::operator=(const MemberIndexCache&) {
    reset();
    return *this;
}

ModelDeclaration::MemberIndexCache::~MemberIndexCache() = default;

const MemberIndex& ModelDeclaration::MemberIndexCache::get(const std::vector<NodePtr>& members) const {
    const MemberIndex* current = m_current.load(std::memory_order_acquire);
    if (current && current->isCurrent())
        return *current;
    std::lock_guard<std::mutex> lock(buildingLockOf(this));
    current = m_current.load(std::memory_order_relaxed);
    // A rename elsewhere leaves this model's names as they were: keep the index.
    if (current && (current->isCurrent() || current->confirm(members)))
        return *current;
    // A stale index may still be read by another thread: keep it.
    m_built.push_back(std::make_unique<const MemberIndex>(members));
    current = m_built.back().get();
    m_current.store(current, std::memory_order_release);
    return *current;
}

void ModelDeclaration::MemberIndexCache::reset() {
    m_current.store(nullptr, std::memory_order_relaxed);
    m_built.clear();
}

} // namespace Tamble
