#include <Physics3D/System.h>

#include "Snap.h"

namespace Physics3D {

// A top-level system (one without an owner) assembles itself once everything
// below it has been initialised; systems inside it leave that to the top.
void System::onInit() {
    if (getOwner())
        return;
    Snap snap;
    snap.snap(this);
}

} // namespace Physics3D
