/*
 * Implements the annotation node, which pairs an identifier with a value expression. It adds tests
 * that read that value only when it is a constant, comparing the constant's token kind and its
 * lexeme. Like the other nodes, it is released through Node's held-node list.
 */
#include <tamble/Annotation.h>

#include <tamble/Constant.h>
#include <tamble/Expression.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/NodeCast.h>
#include <tamble/NodeVisitor.h>

#include <cctype>
#include <optional>

namespace Tamble {

namespace {

// The token of the value when the value is a constant, else nothing.
std::optional<Token> constantToken(const ExprPtr& value) {
    // The shared-pointer overload of node_cast also gives null for an empty value, so every test
    // below is false when the annotation has no value.
    if (const auto* constant = node_cast<Constant>(value))
        return constant->getToken();
    return std::nullopt;
}

// Folds through unsigned char: bytes from 0x80 up are valid input here.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

Annotation::Annotation() : Node(NodeType::Annotation) {}

AnnotationPtr Annotation::create(Token identifier, ExprPtr value) {
    // The constructor is private, so std::make_shared cannot reach it and the node is built with
    // new.
    AnnotationPtr annotation(new Annotation());
    annotation->m_identifier = std::move(identifier);
    annotation->m_value = std::move(value);
    return annotation;
}

// Only a literal true token counts; an expression that would evaluate to true is neither true nor
// false here.
bool Annotation::isTrue() const {
    std::optional<Token> found = constantToken(m_value);
    return found && found->type == TokenType::True;
}

bool Annotation::isFalse() const {
    std::optional<Token> found = constantToken(m_value);
    return found && found->type == TokenType::False;
}

// Compares against the token's lexeme as it stands, not against the delimiter-stripped text that
// Constant::asString gives.
bool Annotation::isString(const std::string& text) const {
    std::optional<Token> found = constantToken(m_value);
    return found && found->type == TokenType::String && found->lexeme == text;
}

bool Annotation::isStringCaseInsensitive(const std::string& text) const {
    std::optional<Token> found = constantToken(m_value);
    // The length check comes first, so the loop below can index both strings with the same i.
    if (!found || found->type != TokenType::String || found->lexeme.size() != text.size())
        return false;
    // Folds each byte through the C locale's tolower; for example, "Yes" matches "yES", but
    // multi-byte characters are compared byte by byte.
    for (size_t i = 0; i < text.size(); ++i)
        if (lower(found->lexeme[i]) != lower(text[i]))
            return false;
    return true;
}

AnnotationPtr Annotation::asAnnotation() { return shared_from_this(); }

void Annotation::accept(NodeVisitor& visitor) {
    // The local shared pointer keeps the node alive for the whole visit.
    AnnotationPtr self = shared_from_this();
    visitor.visitAnnotation(self);
}

Annotation::~Annotation() { releaseHeldNodes(); }

// Also gives up the reference to the owning model, so that model is released in the same loop
// rather than from inside this destructor.
void Annotation::moveHeldNodesTo(std::vector<NodePtr>& held) {
    hold(held, std::move(m_value));
    hold(held, std::move(m_owning_model));
}

} // namespace Tamble
