#pragma once

#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

#include <tamble/NodeType.h>

namespace TambleTest {

// Mechanisms stated as resolved trees, sorted and ready to evaluate, for the
// example host, the benchmarks and the tests that run them whole.

// The workcell of the assembly example (examples/assembly/main.cpp shows
// its document): a pillar placed by the model, an arm subsystem of two links
// bent by its own elbow hinge, a shoulder hinge from the pillar to the arm
// and a carriage on a prismatic slide from the arm's far end.
Tamble::ModelDeclPtr workcell(TreeBuilder& t, PhysicsModels& lib);

// Chain: links l0 ... l(links-1), each with a near and a far connector, and
// the hinges h0 ... h(links-2), hinge i joining l(i).far to l(i+1).near at
// 0.1, declared in that order or the reverse one (the last hinge first: the
// order the snap finds slowest). l0 stands off its default placement.
Tamble::ModelDeclPtr hingeChain(TreeBuilder& t, PhysicsModels& lib, int links, bool againstChain);

} // namespace TambleTest
