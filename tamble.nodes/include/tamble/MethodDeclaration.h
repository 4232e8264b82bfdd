#pragma once

#include <tamble/NodeType.h>
#include <tamble/Token.h>
#include <tamble/Type.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A static or member method, implemented natively. It is a Type only so that
// the name of a method can be typed; it answers no type cast.
class MethodDeclaration : public Type, public std::enable_shared_from_this<MethodDeclaration> {
public:
    static MethodDeclPtr create(const Token& qualifier_token, const Token& name_token,
                                const std::vector<ParamPtr>& parameters,
                                const std::vector<Token>& return_type_segments);

    Token getQualifierToken() const { return m_qualifier_token; }
    bool isStatic() const { return m_qualifier_token.type == TokenType::Static; }
    Token getNameToken() const { return m_name_token; }
    std::string getName() const { return m_name_token.lexeme; }
    const std::vector<ParamPtr>& getParameters() const { return m_parameters; }
    void appendToParameters(ParamPtr parameter);
    const std::vector<Token>& getReturnTypeSegments() const { return m_return_type_segments; }
    TypePtr getReturnType() const { return m_return_type; }
    void setReturnType(TypePtr type) { m_return_type = std::move(type); }
    ModelDeclPtr getOwningModel() const { return m_owning_model; }
    void setOwningModel(ModelDeclPtr model) { m_owning_model = std::move(model); }

    // The same without a copy, for walks that visit every node.
    // Each refers to this node's own member, valid while the node lives and until that member is set again.
    const std::string& name() const { return m_name_token.lexeme; }
    const TypePtr& returnType() const { return m_return_type; }
    const ModelDeclPtr& owningModel() const { return m_owning_model; }

    // The bare name.
    std::string toString() override;
    // "Math_Vec3_fromXYZ"; the bare name without an owning model.
    std::string toKey() override;
    bool isAssignableTo(const TypePtr& other) override;

    MethodDeclPtr asMethodDeclaration() override;
    void accept(NodeVisitor& visitor) override;

    ~MethodDeclaration() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    MethodDeclaration();

    Token m_qualifier_token;
    Token m_name_token;
    std::vector<ParamPtr> m_parameters;
    std::vector<Token> m_return_type_segments;
    TypePtr m_return_type;
    ModelDeclPtr m_owning_model;
};

} // namespace Tamble
