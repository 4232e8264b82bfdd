// A minimal host: only installed headers and the exported target.
#include <tamble/Any.h>
#include <tamble/Document.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Object.h>
#include <tamble/ParserError.h>

#include <iostream>
#include <memory>

namespace {
std::shared_ptr<Tamble::Core::Object> makeObject() { return std::make_shared<Tamble::Core::Object>("made"); }
} // namespace

int main() {
    using Tamble::Core::Any;

    // The factory key comes from the syntax tree the host built.
    auto document = Tamble::Document::create("host.tam", {});
    document->appendToNamespace("Host");
    auto model = Tamble::ModelDeclaration::create({}, Tamble::Token::Identifier("Thing"), {}, {}, {});
    model->setOwningDocument(document);
    // The key joins the document's namespace and the model name with "::". It must equal the
    // string the factory is registered under, "Host::Thing", or lookup fails and main returns 1.
    const std::string key = model->getNameWithNamespace("::");

    Tamble::Core::EvaluatorContext context;
    context.registerFactory("Host::Thing", makeObject);
    auto factory = context.lookup(key);
    if (!factory)
        return 1;
    auto object = (*factory)();
    // An int64 3 stored as a dynamic value must read back through get<double> as 3.0.
    object->setDynamic("speed", Any(int64_t{3}));
    if (object->get<double>("speed") != 3.0 || object->getName() != "made")
        return 2;

    Tamble::ErrorReporter reporter;
    // The error carries the document's source id, so the reporter's first error must report
    // "host.tam".
    reporter.reportError(Tamble::Error::create(Tamble::RuntimeError::DivisionByZero, 1, 2, document->getSourceId()));
    if (reporter.getErrorCount() != 1 || reporter.getErrors()[0]->getSourceId() != "host.tam")
        return 3;

    // The evaluator makes the root of a model through the same registry.
    auto shared = std::make_shared<Tamble::Core::EvaluatorContext>();
    shared->registerFactory("Host::Thing", makeObject);
    Tamble::Core::Evaluator evaluator(shared, std::make_shared<Tamble::ErrorReporter>());
    // The root must come back named after the model, "Thing" rather than the factory's "made", and
    // typed with the model declaration itself.
    auto root = evaluator.evalModel(model);
    if (!root || root->getName() != "Thing" || root->getType() != model)
        return 4;

    std::cout << "host ok " << Any::fromArray({object->getDynamic("speed"), Any(2.5)}) << "\n";
    return 0;
}
