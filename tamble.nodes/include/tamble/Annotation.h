#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A named value attached to a model. The predicates answer only for a value
// that is a single constant; anything else answers false.
class Annotation : public Node, public std::enable_shared_from_this<Annotation> {
public:
    static AnnotationPtr create(Token identifier, ExprPtr value);

    Token getIdentifier() const { return m_identifier; }
    ExprPtr getValue() const { return m_value; }
    ModelDeclPtr getOwningModel() const { return m_owning_model; }
    void setOwningModel(ModelDeclPtr model) { m_owning_model = std::move(model); }

    bool isTrue() const;
    bool isFalse() const;
    // Compares with the stored lexeme, delimiters included.
    bool isString(const std::string& text) const;
    // The same, with ASCII letters folded to lower case.
    bool isStringCaseInsensitive(const std::string& text) const;

    AnnotationPtr asAnnotation() override;
    void accept(NodeVisitor& visitor) override;

    ~Annotation() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Annotation();

    Token m_identifier;
    ExprPtr m_value;
    ModelDeclPtr m_owning_model;
};

} // namespace Tamble
