// Test module: the Probe bundles wrapped with the same runtime rules as the
// library's own modules, so those rules can be tested without a real bundle.
%module ProbeWrap

%include "TambleRuntime.i"

%{
#include <tamble/Any.h>
#include <tamble/Object.h>
%}

%import(module="TambleCore") "TambleCoreTypes.i"

%include "ProbeBase.i"
%include "Probe.i"

// How many shared pointers own an object, for the lifetime tests. The
// argument itself, converted through an up-cast, adds one.
%inline %{
long tamble_use_count(const std::shared_ptr<Tamble::Core::Object> &object) { return object.use_count(); }
%}
