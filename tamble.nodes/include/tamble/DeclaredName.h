#pragma once

#include <tamble/NodeType.h>

#include <string>

namespace Tamble {

// The name a declaration is known by, read by the node's kind: a field's, a
// model's, a method's or a parameter's name token. Empty for any other kind.
// Which kinds a lookup accepts (fields and models in a path or a document,
// fields and methods among a model's members) stays with the lookup.
std::string declaredName(const Node& node);

} // namespace Tamble
