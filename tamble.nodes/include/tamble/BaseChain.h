#pragma once

#include <cstddef>
#include <vector>

namespace Tamble {

class ModelDeclaration;

// Walks a model and its bases, nearest first, each model once: a base that
// comes round again ends the walk, so a host that binds a cycle gets an
// answer instead of a hang. Every lookup along a base chain walks it this
// way; the cost is linear in the chain's length.
//
//   for (BaseChainWalk walk(model); const ModelDeclaration* level = walk.next();)
//       ...
class BaseChainWalk {
public:
    explicit BaseChainWalk(const ModelDeclaration* model) : m_next(model) {}

    // The next model of the chain, or nullptr once it ends.
    const ModelDeclaration* next();

private:
    // Records the model; true if it was recorded before.
    bool seenBefore(const ModelDeclaration* model);
    // Records a model of a long chain; true if it was recorded before.
    bool seenBeforeInTable(const ModelDeclaration* model);

    // Most chains are short: their models are compared in place, and only a
    // longer chain's further models go into a hash table, open addressed so
    // that a step costs no allocation.
    static constexpr size_t kInPlace = 8;

    const ModelDeclaration* m_next;
    const ModelDeclaration* m_first[kInPlace] = {};
    size_t m_count = 0;
    // Empty slots hold nullptr; the size is a power of two, at most half full.
    std::vector<const ModelDeclaration*> m_table;
    size_t m_in_table = 0;
};

} // namespace Tamble
