/*
 * Declares the node for an operator declared at document level. The parser supplies the operator
 * token, the operands and the return type's name segments. The host later binds the return type
 * and the owning document. The key that the evaluator looks up is built from the owning document,
 * so it is empty until that document is set.
 */
#pragma once

#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamble {

// A document-level operator declaration; its key is how the evaluator finds
// the native operator in the registry.
class OperatorOverload : public Node, public std::enable_shared_from_this<OperatorOverload> {
public:
    // The constructor is private, so create is the only way to make one, and the result is always
    // held by a shared pointer, which accept and asOperatorOverload need for shared_from_this.
    static OpOverloadPtr create(const Token& op_token, const std::vector<ParamPtr>& parameters,
                                const std::vector<Token>& return_type_segments);

    Token getOpToken() const { return m_op_token; }
    const std::vector<ParamPtr>& getParameters() const { return m_parameters; }
    void appendToParameters(ParamPtr parameter);
    const std::vector<Token>& getReturnTypeSegments() const { return m_return_type_segments; }
    TypePtr getReturnType() const { return m_return_type; }
    void setReturnType(TypePtr type) { m_return_type = std::move(type); }
    DocPtr getOwningDocument() const { return m_owning_document; }
    void setOwningDocument(DocPtr document) { m_owning_document = std::move(document); }

    // "Math::operator_+::Math.Vec3::Math.Vec3"; empty without a document.
    std::string toKey() const;

    OpOverloadPtr asOperatorOverload() override;
    void accept(NodeVisitor& visitor) override;

    ~OperatorOverload() override;

protected:
    // Hands the parameters and the bound nodes to Node's iterative release, so that destroying a
    // large tree does not recurse.
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    OperatorOverload();

    Token m_op_token;
    std::vector<ParamPtr> m_parameters;
    std::vector<Token> m_return_type_segments;
    TypePtr m_return_type;
    DocPtr m_owning_document;
};

} // namespace Tamble
