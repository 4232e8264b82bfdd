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
