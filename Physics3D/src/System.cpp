#include <Physics3D/System.h>

namespace Physics3D {

// The assembly of a top-level system (one without an owner) hooks in here.
void System::onInit() {}

} // namespace Physics3D
