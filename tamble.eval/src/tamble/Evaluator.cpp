#include <tamble/Evaluator.h>

#include "ObjectValue.h"

#include <tamble/ExpressionEvaluator.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/SortedAssignment.h>
#include <tamble/VarDeclaration.h>

#include <spdlog/spdlog.h>

#include <utility>

namespace Tamble::Core {

namespace {

// Logged for an assignment that is skipped: its value was not computed, or
// an instance on its path was not made.
constexpr char kSkipped[] = "Failed to evaluate value of assignment to {}";

// The declared model of the nearest field of that name along the object's
// model and its bases; empty when that field is not of a model type or no
// model declares it. Assignments among the members do not count.
ModelDeclPtr findTypeOfMember(const ObjectPtr& object, const std::string& name) {
    ModelDeclPtr model = object->getType();
    NodePtr field = model ? model->findFirstMemberOfType(name, NodeType::VarDeclaration) : nullptr;
    if (!field)
        return nullptr;
    TypePtr type = static_cast<const VarDeclaration&>(*field).getType();
    return type ? type->asModelDeclaration() : nullptr;
}

// Whether `object` is `target` or one of its owners: such an object must not
// become owned by `target`, for an owner chain that comes round again never
// ends for whoever walks it up.
bool ownsOrIs(const Object* object, const ObjectPtr& target) {
    for (ObjectPtr level = target; level; level = level->getOwner())
        if (level.get() == object)
            return true;
    return false;
}

// Runs a function when the scope ends, also when an exception leaves it.
template <class F>
class AtScopeExit {
public:
    explicit AtScopeExit(F f) : m_f(std::move(f)) {}
    ~AtScopeExit() { m_f(); }
    AtScopeExit(const AtScopeExit&) = delete;
    AtScopeExit& operator=(const AtScopeExit&) = delete;

private:
    F m_f;
};

} // namespace

Evaluator::Evaluator(std::shared_ptr<EvaluatorContext> context, std::shared_ptr<Tamble::ErrorReporter> error_reporter)
    : m_context(std::move(context)), m_error_reporter(std::move(error_reporter)),
      m_expr_evaluator(std::make_shared<ExpressionEvaluator>(m_context, m_error_reporter)) {}

Evaluator::~Evaluator() = default;

ObjectPtr Evaluator::evalModel(const ModelDeclPtr& model_decl) {
    if (!model_decl)
        return nullptr;
    // The tree does not change while it is evaluated.
    const std::vector<SortedAssignmentPtr>& assignments = model_decl->topologicalSort();
    // Set even when empty, so that no report names the document of an
    // earlier evaluation.
    m_expr_evaluator->setCurrentDocument(model_decl->getOwningDocument());

    // Neither the tree nor the registry changes while one model is
    // evaluated, so its keys and factories are looked up once.
    m_expr_evaluator->keepLookups(true);
    AtScopeExit forget([this] { m_expr_evaluator->keepLookups(false); });

    ObjectPtr root = m_expr_evaluator->createInstance(model_decl, nullptr);
    // A factory that made nothing was logged; there is no tree to build.
    if (!root)
        return nullptr;
    root->setName(model_decl->getName());
    // A tree given up half made (no root returned, or an exception) is
    // dropped whole, not kept alive by its owner links.
    bool complete = false;
    AtScopeExit dropUnlessComplete([&] {
        if (!complete)
            releaseOwners(root);
    });

    // The model whose document is current: the document changes only with
    // the model that an assignment's source stands in.
    ModelDeclPtr documentModel;
    for (const SortedAssignmentPtr& assignment : assignments) {
        if (!assignment || !assignment->isValid())
            continue;

        const std::vector<NodePtr>& thisPath = assignment->getThisPath();
        if (thisPath.empty()) {
            m_expr_evaluator->setThis(root);
        } else {
            ObjectPtr self = getOrCreateTargetInstance(root, thisPath, 0);
            if (!self) {
                if (!std::exchange(m_instance_not_made, false))
                    return nullptr;
                SPDLOG_DEBUG(kSkipped, assignment->targetPathAsString());
                continue;
            }
            m_expr_evaluator->setThis(self);
        }
        const ModelDeclPtr& source = SortedAssignment::owningModelOf(assignment->source());
        if (source && source != documentModel) {
            m_expr_evaluator->setCurrentDocument(source->getOwningDocument());
            documentModel = source;
        }

        const std::vector<NodePtr>& targetPath = assignment->getTargetPath();
        ObjectPtr target = getOrCreateTargetInstance(root, targetPath, 1);
        if (!target) {
            if (!std::exchange(m_instance_not_made, false))
                return nullptr;
            SPDLOG_DEBUG(kSkipped, assignment->targetPathAsString());
            continue;
        }
        const NodePtr& field = targetPath.back();

        Any value = valueOf(*assignment, field, target);

        const std::string& name = SortedAssignment::pathSegmentName(field);
        if (value.isObject())
            adopt(value.asObject(), target, name);
        if (value.isUndefined()) {
            // The path is joined only for a line that is written.
            if (spdlog::should_log(spdlog::level::debug))
                SPDLOG_DEBUG(kSkipped, assignment->targetPathAsString());
            continue;
        }
        target->setDynamic(name, std::move(value));
    }
    complete = true;
    return root;
}

void Evaluator::releaseOwners(const ObjectPtr& root) {
    // Only the links of objects owned along the way down from the root: a
    // shared constant instance or an object of an earlier tree keeps its owner.
    std::vector<ObjectPtr> pending{root};
    std::vector<std::pair<std::string, Any>> entries;
    std::vector<Any> values;
    while (!pending.empty()) {
        ObjectPtr parent = std::move(pending.back());
        pending.pop_back();
        entries.clear();
        parent->extractEntriesTo(entries);
        for (auto& entry : entries)
            values.push_back(std::move(entry.second));
        while (!values.empty()) {
            Any value = std::move(values.back());
            values.pop_back();
            if (value.isArray()) {
                for (const Any& element : value.asArray())
                    values.push_back(element);
                continue;
            }
            ObjectPtr child = value.isObject() ? value.asObject() : nullptr;
            if (child && child->m_owner == parent) {
                child->m_owner = nullptr;
                pending.push_back(std::move(child));
            }
        }
    }
}

Any Evaluator::valueOf(const SortedAssignment& assignment, const NodePtr& field, const ObjectPtr& target) {
    if (const ExprPtr& expression = assignment.value())
        return m_expr_evaluator->evalDynamic(expression);
    // No expression: a fresh instance of the field's declared model.
    TypePtr type = SortedAssignment::resolveTypeOrNull(field);
    ModelDeclPtr model = type ? type->asModelDeclaration() : nullptr;
    return model ? Any::fromObject(m_expr_evaluator->createInstance(model, target)) : Any();
}

void Evaluator::adopt(const ObjectPtr& value, const ObjectPtr& target, const std::string& field) {
    // An object made by native code and never tagged has no model; it is
    // treated as the value of a model that is not constant.
    if (!value || (value->m_model_decl && value->m_model_decl->isConst()))
        return;
    if (value->m_name.empty())
        value->setName(target->m_name + "." + field);
    if (!value->m_owner && !ownsOrIs(value.get(), target))
        value->m_owner = target;
}

ObjectPtr Evaluator::instanceNotMade() {
    m_instance_not_made = true;
    return nullptr;
}

ObjectPtr Evaluator::getOrCreateTargetInstance(const ObjectPtr& object, const std::vector<NodePtr>& target,
                                               size_t offset) {
    if (target.empty())
        return nullptr;

    // The path starts at a constant model's shared instance or at the root.
    const NodePtr& start = target.front();
    bool startsAtConstant =
        start && start->isModelDeclaration() && static_cast<const ModelDeclaration&>(*start).isConst();
    ObjectPtr current = startsAtConstant
        ? m_expr_evaluator->createInstance(std::static_pointer_cast<ModelDeclaration>(start), nullptr)
        : object;
    if (!current)
        return instanceNotMade();

    size_t end = target.size() > offset ? target.size() - offset : 0;
    for (size_t i = 1; i < end; ++i) {
        const std::string& segment = SortedAssignment::pathSegmentName(target[i]);
        Any value = current->getDynamic(segment);
        if (!value.isUndefined()) {
            current = objectOf(value);
            continue;
        }

        ModelDeclPtr model = findTypeOfMember(current, segment);
        if (!model) {
            SPDLOG_ERROR("target type not found");
            return nullptr;
        }
        ObjectPtr child = m_expr_evaluator->createInstance(model, current);
        if (!child)
            return instanceNotMade();
        if (!model->isConst()) {
            // Named by the walk's dotted path, built only when something is made.
            ModelDeclPtr startModel =
                startsAtConstant ? std::static_pointer_cast<ModelDeclaration>(start) : object->getType();
            std::string name = startModel ? startModel->getName() : std::string();
            for (size_t k = 1; k <= i; ++k)
                name += "." + SortedAssignment::pathSegmentName(target[k]);
            child->setName(name);
        }
        current->setDynamic(segment, Any::fromObject(child));
        // Continues from the child even when the parent's field narrowed it away.
        current = std::move(child);
    }
    return current;
}

} // namespace Tamble::Core
