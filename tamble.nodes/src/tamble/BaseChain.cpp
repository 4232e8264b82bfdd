/*
 * Walks a model's extends chain one model at a time and stops at the end or at the first model
 * seen before, so a cyclic chain still ends. Models seen so far are checked in a small in-place
 * array first and then in an open-addressing hash table that grows as needed.
 */
#include <tamble/BaseChain.h>

#include <tamble/ModelDeclaration.h>

#include <cstdint>

namespace Tamble {

// After it once returns null, m_next stays null, so later calls also return null.
const ModelDeclaration* BaseChainWalk::next() {
    const ModelDeclaration* current = m_next;
    if (!current || seenBefore(current)) {
        m_next = nullptr;
        return nullptr;
    }
    // Holds a raw pointer: the models must outlive the walk.
    m_next = current->m_extends.get();
    return current;
}

bool BaseChainWalk::seenBefore(const ModelDeclaration* model) {
    for (size_t i = 0; i < m_count; ++i)
        if (m_first[i] == model)
            return true;
    // The first kInPlace models are checked by a linear scan and need no allocation.
    if (m_count < kInPlace) {
        m_first[m_count++] = model;
        return false;
    }
    return seenBeforeInTable(model);
}

namespace {

// Puts the model into the table unless it is there; true if it was.
bool place(std::vector<const ModelDeclaration*>& table, const ModelDeclaration* model) {
    // Masking gives a slot index only because the table size is always a power of two (64, then
    // doubling).
    size_t mask = table.size() - 1;
    // Fibonacci hashing of the address, whose low bits are alignment.
    size_t slot = static_cast<size_t>((reinterpret_cast<uintptr_t>(model) >> 4) * 0x9E3779B97F4A7C15ull >> 17) & mask;
    // Linear probing always meets the model or an empty slot, because the table is kept at most
    // half full.
    for (;; slot = (slot + 1) & mask) {
        if (table[slot] == model)
            return true;
        if (!table[slot]) {
            table[slot] = model;
            return false;
        }
    }
}

} // namespace

bool BaseChainWalk::seenBeforeInTable(const ModelDeclaration* model) {
    // Grows when one more entry would pass half the table: empty gives 64 slots, 31 entries stay
    // in 64 (64 is not over 64), and 32 entries move to 128.
    if (2 * (m_in_table + 1) > m_table.size()) {
        std::vector<const ModelDeclaration*> previous = std::move(m_table);
        m_table.assign(previous.empty() ? 64 : 2 * previous.size(), nullptr);
        for (const ModelDeclaration* kept : previous)
            if (kept)
                place(m_table, kept);
    }
    if (place(m_table, model))
        return true;
    // Counts only models that were newly placed.
    ++m_in_table;
    return false;
}

} // namespace Tamble
