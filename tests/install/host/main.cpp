// A minimal host: only installed headers and the exported target.
#include <tamble/Any.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Object.h>

#include <iostream>
#include <memory>

namespace {
std::shared_ptr<Tamble::Core::Object> makeObject() { return std::make_shared<Tamble::Core::Object>("made"); }
} // namespace

int main() {
    using Tamble::Core::Any;
    Tamble::Core::EvaluatorContext context;
    context.registerFactory("Host::Thing", makeObject);
    auto factory = context.lookup("Host::Thing");
    if (!factory)
        return 1;
    auto object = (*factory)();
    object->setDynamic("speed", Any(int64_t{3}));
    if (object->get<double>("speed") != 3.0 || object->getName() != "made")
        return 2;
    std::cout << "host ok " << Any::fromArray({object->getDynamic("speed"), Any(2.5)}) << "\n";
    return 0;
}
