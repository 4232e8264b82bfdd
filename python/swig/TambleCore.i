%module(docstring="Tamble core runtime: dynamic values (Any), object and value vectors, and a registry of the library's models.") TambleCore

%include "TambleRuntime.i"

%{
#include <tamble/Any.h>
#include <tamble/Object.h>
#include "Registry.h"
%}

%include <stdint.i>
%include "AnyConversion.i"
%include "TambleCoreTypes.i"

%tamble_syntax_tree_types()

namespace Tamble {
namespace Python {

%feature("docstring") Registry "Every bundle of the library, registered: make(\"Physics3D::Hinge\") gives a new object.";
class Registry {
public:
    Registry();
    std::vector<std::string> models() const;
    std::vector<std::string> staticMethods() const;
    std::shared_ptr<Tamble::Core::Object> make(const std::string &model) const;
    Tamble::Core::Any callStatic(const std::string &key, const std::vector<Tamble::Core::Any> &args) const;
};

} // namespace Python
} // namespace Tamble
