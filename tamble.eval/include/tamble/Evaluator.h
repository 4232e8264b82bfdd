#pragma once

#include <tamble/EvaluatorContext.h>
#include <tamble/NodeType.h>
#include <tamble/Object.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Tamble {
class ErrorReporter;
}

namespace Tamble::Core {

class ExpressionEvaluator;

// Turns a resolved model declaration into a tree of live objects: creates the
// root, then runs the model's sorted assignments in order, each storing the
// value of its expression in the object at the end of its path. Objects made
// on the way are named after their path and owned by their parent.
//
// An evaluator may evaluate many models; its constant-model instances are
// shared between them. It does not initialise the result: the host calls
// triggerOnInit on the root.
class Evaluator {
public:
    Evaluator(std::shared_ptr<EvaluatorContext> context, std::shared_ptr<Tamble::ErrorReporter> error_reporter);
    virtual ~Evaluator();

    // The root of the evaluated tree, or an empty pointer when the object at
    // an assignment's path cannot be made. A fault inside an expression is
    // reported and skips only that assignment. Conversion failures of Any
    // throw std::runtime_error.
    ObjectPtr evalModel(const ModelDeclPtr& model_decl);

private:
    // The object at the end of `target` (less `offset` segments) below
    // `object`, creating what is missing on the way. Empty when a segment
    // names no field of a model type, or when a factory made no instance
    // (see instanceNotMade).
    ObjectPtr getOrCreateTargetInstance(const ObjectPtr& object, const std::vector<NodePtr>& target, size_t offset);
    // Notes that a factory made no instance along a path, so that only that
    // assignment is skipped, not the whole evaluation. Returns an empty pointer.
    ObjectPtr instanceNotMade();
    // The value the assignment stores into `field` of `target`: its
    // expression's, or without one a new instance of the field's declared
    // model, owned by `target` (Undefined when the field is not of a model
    // type).
    Any valueOf(const SortedAssignment& assignment, const NodePtr& field, const ObjectPtr& target);
    // Names and owns an object value stored into `target` under `field`.
    void adopt(const ObjectPtr& value, const ObjectPtr& target, const std::string& field);
    // Cuts the owner links below `root` that point back up its own tree, so
    // that a tree nobody receives is freed.
    void releaseOwners(const ObjectPtr& root);

    std::shared_ptr<EvaluatorContext> m_context;
    std::shared_ptr<Tamble::ErrorReporter> m_error_reporter;
    std::shared_ptr<ExpressionEvaluator> m_expr_evaluator;
    bool m_instance_not_made = false;
};

} // namespace Tamble::Core
