#pragma once

#include <tamble/NodeType.h>
#include <tamble/Type.h>

#include <memory>
#include <string>

namespace Tamble {

enum class PrimitiveTypeType : int {
    Real = 0,
    Int = 1,
    Bool = 2,
    String = 3,
};

// One of the built-in types; every create makes a distinct node.
class PrimitiveType : public Type, public std::enable_shared_from_this<PrimitiveType> {
public:
    static PrimitiveTypePtr create(PrimitiveTypeType type_type);

    PrimitiveTypeType getTypeType() const { return m_type_type; }

    // "Real", "Int", "Bool" or "String".
    std::string toString() override;
    std::string toKey() override;
    // Same primitive, or Int where Real is expected.
    bool isAssignableTo(const TypePtr& other) override;

    PrimitiveTypePtr asPrimitiveType() override;
    TypePtr asType() override;
    void accept(NodeVisitor& visitor) override;

private:
    explicit PrimitiveType(PrimitiveTypeType type_type);

    PrimitiveTypeType m_type_type;
};

} // namespace Tamble
