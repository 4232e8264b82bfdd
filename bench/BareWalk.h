#pragma once

#include <tamble/NodeType.h>

#include <cstdint>

namespace TambleBench {

// Visits everything the model evaluator reads of a model's sorted
// assignments (the paths' segments, every expression node with its token,
// type and bindings) through the nodes' const-reference accessors, without
// evaluating anything: the floor under the evaluator's cost of walking the
// same tree. Returns a checksum of what it read, so that nothing is skipped.
uint64_t bareWalk(const Tamble::ModelDeclaration& model);

} // namespace TambleBench
