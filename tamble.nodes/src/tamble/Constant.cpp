/*
 * Implements the constant node, a literal made from one token that is both its first and its last
 * token. It can give a string literal's text without its delimiters. It may also hold a bound
 * node, which is released through Node's held-node list.
 */
#include <tamble/Constant.h>

#include <tamble/NodeVisitor.h>

namespace Tamble {

namespace {

// The lexeme without `width` characters at each end; a lexeme too short to
// hold both delimiters gives the empty string.
std::string stripDelimiters(const std::string& lexeme, size_t width) {
    // For example, "ab" with width 1 gives ab; a five-character lexeme with width 3 is too short
    // and gives the empty string.
    if (lexeme.size() < 2 * width)
        return std::string();
    return lexeme.substr(width, lexeme.size() - 2 * width);
}

} // namespace

Constant::Constant() : Expression(NodeType::Constant) {}

ConstantPtr Constant::create(const Token& token) {
    ConstantPtr constant(new Constant());
    constant->m_token = token;
    constant->setFirstToken(token);
    constant->setLastToken(token);
    return constant;
}

std::string Constant::asString() const {
    // One quote is stripped from each end of a String, three from each end of a MultiLineString;
    // any other constant, such as a number, gives the empty string.
    switch (m_token.type) {
    case TokenType::String:
        return stripDelimiters(m_token.lexeme, 1);
    case TokenType::MultiLineString:
        return stripDelimiters(m_token.lexeme, 3);
    default:
        return std::string();
    }
}

ConstantPtr Constant::asConstant() { return shared_from_this(); }

void Constant::accept(NodeVisitor& visitor) {
    ConstantPtr self = shared_from_this();
    visitor.visitConstant(self);
}

Constant::~Constant() { releaseHeldNodes(); }

void Constant::moveHeldNodesTo(std::vector<NodePtr>& held) {
    Expression::moveHeldNodesTo(held);
    // The bound node is released with the expression's own held nodes.
    hold(held, std::move(m_bound_node));
}

} // namespace Tamble
