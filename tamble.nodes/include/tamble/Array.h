#pragma once

#include <tamble/Expression.h>
#include <tamble/NodeType.h>
#include <tamble/Token.h>

#include <memory>
#include <vector>

namespace Tamble {

// An array literal: its element expressions in order.
class Array : public Expression, public std::enable_shared_from_this<Array> {
public:
    // Starts at the left bracket and ends at the right one.
    static ArrayPtr create(const std::vector<ExprPtr>& elements, const Token& left_bracket,
                           const Token& right_bracket);

    const std::vector<ExprPtr>& getElements() const { return m_elements; }
    void appendToElements(ExprPtr element);

    ArrayPtr asArray() override;
    void accept(NodeVisitor& visitor) override;

    ~Array() override;

protected:
    void moveHeldNodesTo(std::vector<NodePtr>& held) override;

private:
    Array();

    std::vector<ExprPtr> m_elements;
};

} // namespace Tamble
