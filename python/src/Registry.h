#pragma once

#include <tamble/Any.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include <string>
#include <vector>

namespace Tamble::Python {

// A registry filled by every bundle of the library, for Python code that
// wants model objects by name ("Physics3D::Hinge") and the bundles' static
// methods. Each instance has its own context.
class Registry {
public:
    Registry();

    // Model names with a factory, in the order the bundles registered them.
    std::vector<std::string> models() const;
    // Keys of the static methods, in registration order.
    std::vector<std::string> staticMethods() const;

    // A new object of the model; throws std::invalid_argument for a name
    // without a factory.
    Core::ObjectPtr make(const std::string& model) const;
    // The static method's result; Undefined for a key that names none.
    Core::Any callStatic(const std::string& key, const std::vector<Core::Any>& args) const;

private:
    std::vector<std::string> keys(Core::EvaluatorContext::Table table) const;

    Core::EvaluatorContext m_context;
};

} // namespace Tamble::Python
