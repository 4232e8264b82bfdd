#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A parameter of a method or an operand of an operator overload.
class Parameter : public Node, public std::enable_shared_from_this<Parameter> {
public:
    static ParamPtr create(const Token& name_token, const std::vector<Token>& type_segments);

    Token getNameToken() const { return m_name_token; }
    std::string getName() const { return m_name_token.lexeme; }
    // The name without a copy; refers to this node's name token, valid while the node lives.
    const std::string& name() const { return m_name_token.lexeme; }
    const std::vector<Token>& getTypeSegments() const { return m_type_segments; }
    TypePtr getType() const { return m_type; }
    void setType(TypePtr type) { m_type = std::move(type); }

    ParamPtr asParameter() override;
    void accept(NodeVisitor& visitor) override;

    ~Parameter() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Parameter();

    Token m_name_token;
    std::vector<Token> m_type_segments;
    TypePtr m_type;
};

} // namespace Tamble
