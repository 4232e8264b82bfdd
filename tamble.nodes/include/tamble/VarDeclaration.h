#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A field of a model, or a variable at document level (no owning model).
class VarDeclaration : public Node, public std::enable_shared_from_this<VarDeclaration> {
public:
    static VarDeclPtr create(const Token& name_token, const Token& type_modifier,
                             const std::vector<Token>& type_segments, ExprPtr value);

    Token getNameToken() const { return m_name_token; }
    std::string getName() const { return m_name_token.lexeme; }
    // Replaces the lexeme only; the token keeps its kind and position.
    void setName(const std::string& name);
    Token getTypeModifier() const { return m_type_modifier; }
    const std::vector<Token>& getTypeSegments() const { return m_type_segments; }
    std::string typeSegmentsAsString() const;
    TypePtr getType() const { return m_type; }
    void setType(TypePtr type) { m_type = std::move(type); }
    ExprPtr getValue() const { return m_value; }
    void setValue(ExprPtr value) { m_value = std::move(value); }
    ModelDeclPtr getOwningModel() const { return m_owning_model; }
    void setOwningModel(ModelDeclPtr model) { m_owning_model = std::move(model); }
    DocPtr getOwningDocument() const { return m_owning_document; }
    void setOwningDocument(DocPtr document) { m_owning_document = std::move(document); }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const std::string& name() const { return m_name_token.lexeme; }
    const TypePtr& type() const { return m_type; }
    const ExprPtr& value() const { return m_value; }
    const ModelDeclPtr& owningModel() const { return m_owning_model; }

    VarDeclPtr asVarDeclaration() override;
    void accept(NodeVisitor& visitor) override;

    ~VarDeclaration() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    VarDeclaration();

    Token m_name_token;
    Token m_type_modifier;
    std::vector<Token> m_type_segments;
    ExprPtr m_value;
    TypePtr m_type;
    ModelDeclPtr m_owning_model;
    DocPtr m_owning_document;
};

} // namespace Tamble
