// The Python extension module _Veldrun_d: the Simulation bundle's eighteen
// signal classes (constructor, field accessor, create, the six reflective
// operations, delete, register and init) and their eighteen list types
// Simulation_<Class>_Vector.
//
// The other bundles are imported, not wrapped: their classes are in the type
// table so that a pointer to any model converts to the model classes it
// derives from, and their Python classes come from other modules. "Any",
// "AnyVector" and "ObjectVector" come from the core module TambleCore.
%module Veldrun_d

%include "TambleRuntime.i"

%{
#include <tamble/Any.h>
#include <tamble/Object.h>
%}

%import(module="TambleCore") "TambleCoreTypes.i"
%import "Math.i"
%import "Physics.i"
%import "Physics1D.i"
%import "Physics3D.i"
%import "DriveTrain.i"

// The up-casts between the imported classes are compiled here.
%Math_headers
%Physics_headers
%Physics1D_headers
%Physics3D_headers
%DriveTrain_headers

%tamble_syntax_tree_types()

%include "Simulation.i"

// By-value shared pointers of the output signals, with the up-casts of the
// two value signals: no function uses them; they are in the type table so
// that such pointers from other modules are shared by name.
%types(std::shared_ptr< Simulation::OutputSignal >);
%types(std::shared_ptr< Simulation::RealOutputSignal > = std::shared_ptr< Simulation::OutputSignal >) %{
    *newmemory = SWIG_CAST_NEW_MEMORY;
    return (void *) new std::shared_ptr< Simulation::OutputSignal >(*(std::shared_ptr< Simulation::RealOutputSignal > *)$from);
%}
%types(std::shared_ptr< Simulation::Vec3OutputSignal > = std::shared_ptr< Simulation::OutputSignal >) %{
    *newmemory = SWIG_CAST_NEW_MEMORY;
    return (void *) new std::shared_ptr< Simulation::OutputSignal >(*(std::shared_ptr< Simulation::Vec3OutputSignal > *)$from);
%}
