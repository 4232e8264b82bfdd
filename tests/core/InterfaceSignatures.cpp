// The signatures hosts compile against, checked at compile time: a change of
// return type, parameter type, reference kind, const-ness or static-ness in
// any operation below fails the build of this suite. The library's own extra
// accessors (name(), value(), owningModel(), ...) are deliberately absent.

#include <DriveTrain/DriveTrainForward.h>
#include <Math/MathForward.h>
#include <Math/Matrix3x3.h>
#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Utils.h>
#include <Math/Vec3.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics3D/Inertia.h>
#include <Physics3D/MateAxisData.h>
#include <Physics3D/Physics3DForward.h>
#include <Simulation/RealInputSignal.h>
#include <Simulation/RealOutputSignal.h>
#include <Simulation/SimulationForward.h>
#include <Simulation/Vec3OutputSignal.h>
#include <tamble/Annotation.h>
#include <tamble/Any.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Error.h>
#include <tamble/ErrorReporter.h>
#include <tamble/Evaluator.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Expression.h>
#include <tamble/ExpressionEvaluator.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Node.h>
#include <tamble/NodeType.h>
#include <tamble/NodeVisitor.h>
#include <tamble/Object.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Token.h>
#include <tamble/Type.h>
#include <tamble/Types.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The entry points keep C linkage: redeclaring one with C linkage does not
// compile once its header gives it C++ linkage.
extern "C" void Math_register_factories(void* p);
extern "C" void Physics_register_factories(void* p);
extern "C" void Physics1D_register_factories(void* p);
extern "C" void Physics3D_register_factories(void* p);
extern "C" void DriveTrain_register_factories(void* p);
extern "C" void Simulation_register_factories(void* p);

namespace signatures {

// A function type, written as in a declaration (`double() const`), as the
// type of a pointer to a member of C.
template <class C, class F>
struct Member;
// Chosen for a function type without const; R and A... are rebuilt as a pointer to a non-const
// member of C.
template <class C, class R, class... A>
struct Member<C, R(A...)> {
    using type = R (C::*)(A...);
};
// Chosen when the function type carries const. For example, MemberPointer<Any, bool() const> is
// bool (Any::*)() const. A type with volatile or a ref-qualifier matches neither specialization
// and fails to compile.
template <class C, class R, class... A>
struct Member<C, R(A...) const> {
    using type = R (C::*)(A...) const;
};
// MEMBER_SIG and OVERRIDE_SIG use this to turn the written signature into the member pointer type
// to compare against.
template <class C, class F>
using MemberPointer = typename Member<C, F>::type;

// For operations whose const-ness is not fixed: either form passes.
template <class Pointer, class C, class R, class... A>
inline constexpr bool eitherConst =
    std::is_same_v<Pointer, R (C::*)(A...)> || std::is_same_v<Pointer, R (C::*)(A...) const>;
// Left undefined, so a signature that is not a plain function type fails to compile.
template <class Pointer, class C, class F>
struct EitherConst;
// Splits the written signature into R and A... and is true when Pointer is either the const or the
// non-const member pointer with those parts.
template <class Pointer, class C, class R, class... A>
struct EitherConst<Pointer, C, R(A...)> : std::bool_constant<eitherConst<Pointer, C, R, A...>> {};

} // namespace signatures

// One row per operation. The cast selects the overload of exactly the given
// type and does not compile when there is none, so it also tells overloads
// apart (a static and a member of one name, operator* on scalars and
// vectors).

// A static member or a free function: a plain function pointer.
#define FUNCTION_SIG(address, ...)                                                                        \
    static_assert(std::is_same_v<decltype(static_cast<std::add_pointer_t<__VA_ARGS__>>(address)),       \
                                 std::add_pointer_t<__VA_ARGS__>>,                                       \
                  #address)
// A member function, const when the type says so; inherited members count.
#define MEMBER_SIG(Class, name, ...)                                                                       \
    static_assert(std::is_same_v<decltype(static_cast<signatures::MemberPointer<Class, __VA_ARGS__>>(   \
                                     &Class::name)),                                                     \
                                 signatures::MemberPointer<Class, __VA_ARGS__>>,                         \
                  #Class "::" #name)
// A member whose const-ness is left open (the one member of that name).
#define MEMBER_SIG_ANY_CONST(Class, name, ...) \
    static_assert(signatures::EitherConst<decltype(&Class::name), Class, __VA_ARGS__>::value, #Class "::" #name)
// Declared by the class itself with this type: with the base's version
// virtual (checked by the Overrides structs below), an override.
#define OVERRIDE_SIG(Class, name, ...) \
    static_assert(std::is_same_v<decltype(&Class::name), signatures::MemberPointer<Class, __VA_ARGS__>>, #Class "::" #name)
// Tests exact type identity, so an alias changed to another type of the same size, or to a
// convertible type, still fails.
#define ALIAS_SIG(Alias, ...) static_assert(std::is_same_v<Alias, __VA_ARGS__>, #Alias)

namespace signatures {

using namespace Tamble;
using namespace Tamble::Core;

// Scalar aliases, the token and the pointer aliases every signature uses.
ALIAS_SIG(line_t, uint64_t);
// line_t, col_t and error_code_t must stay uint64_t, the types the Token and Error rows below use.
ALIAS_SIG(col_t, uint64_t);
ALIAS_SIG(error_code_t, uint64_t);
// decltype on a member named through its class gives the field's declared type, so these rows fix
// the types of the Token fields.
ALIAS_SIG(decltype(Token::type), TokenType);
// The lexeme is a std::string field, while line and column use the scalar aliases above.
ALIAS_SIG(decltype(Token::lexeme), std::string);
ALIAS_SIG(decltype(Token::line), line_t);
ALIAS_SIG(decltype(Token::column), col_t);
static_assert(std::is_default_constructible_v<Token>);
// Construction from an rvalue lexeme passes with a parameter of type std::string, const
// std::string& or std::string&&, but not with a non-const lvalue reference.
static_assert(std::is_constructible_v<Token, TokenType, std::string&&, line_t, col_t>);
// The named Tokens are static functions taking nothing and returning a Token by value, so none of
// them can become a static Token object without failing here.
FUNCTION_SIG(&Token::Uninitialized, Token());
FUNCTION_SIG(&Token::Invalid, Token());
FUNCTION_SIG(&Token::None, Token());
// Takes the lexeme "by move": by value or by rvalue reference.
static_assert(std::is_same_v<decltype(&Token::Identifier), Token (*)(std::string&&)> ||
              std::is_same_v<decltype(&Token::Identifier), Token (*)(std::string)>);
// Comparing two const Tokens must yield bool itself, not a type that only converts to it.
static_assert(std::is_same_v<decltype(std::declval<const Token&>() == std::declval<const Token&>()), bool>);
// Each pointer alias must be exactly shared_ptr of its class, so a pointer from make_shared of
// that class passes as the alias with no conversion.
ALIAS_SIG(NodePtr, std::shared_ptr<Node>);
ALIAS_SIG(DocPtr, std::shared_ptr<Document>);
ALIAS_SIG(ModelDeclPtr, std::shared_ptr<ModelDeclaration>);
ALIAS_SIG(VarDeclPtr, std::shared_ptr<VarDeclaration>);
ALIAS_SIG(VarAssignPtr, std::shared_ptr<VarAssignment>);
ALIAS_SIG(MethodDeclPtr, std::shared_ptr<MethodDeclaration>);
ALIAS_SIG(ParamPtr, std::shared_ptr<Parameter>);
ALIAS_SIG(ModelInitPtr, std::shared_ptr<ModelInitializer>);
ALIAS_SIG(ArrayTypePtr, std::shared_ptr<ArrayType>);
ALIAS_SIG(PrimitiveTypePtr, std::shared_ptr<PrimitiveType>);
ALIAS_SIG(OpOverloadPtr, std::shared_ptr<OperatorOverload>);
ALIAS_SIG(AnnotationPtr, std::shared_ptr<Annotation>);
ALIAS_SIG(TypePtr, std::shared_ptr<Type>);
ALIAS_SIG(ExprPtr, std::shared_ptr<Expression>);
ALIAS_SIG(ConstantPtr, std::shared_ptr<Constant>);
ALIAS_SIG(CallPtr, std::shared_ptr<Call>);
ALIAS_SIG(MemberAccessPtr, std::shared_ptr<MemberAccess>);
ALIAS_SIG(ArrayPtr, std::shared_ptr<Tamble::Array>);
ALIAS_SIG(UnaryPtr, std::shared_ptr<Unary>);
ALIAS_SIG(BinaryOpPtr, std::shared_ptr<BinaryOp>);
ALIAS_SIG(IndexingPtr, std::shared_ptr<Indexing>);
ALIAS_SIG(SortedAssignmentPtr, std::shared_ptr<SortedAssignment>);
ALIAS_SIG(ObjectPtr, std::shared_ptr<Object>);
// Errors is the vector type that the ErrorReporter rows below return and iterate.
ALIAS_SIG(Errors, std::vector<std::shared_ptr<Error>>);

// Any: explicit value constructors, the rvalue ones refusing lvalues.
static_assert(std::is_default_constructible_v<Any>);
// Each value constructor exists but is explicit: Any(2.5) compiles, while Any a = 2.5 does not.
static_assert(std::is_constructible_v<Any, double> && !std::is_convertible_v<double, Any>);
static_assert(std::is_constructible_v<Any, int64_t> && !std::is_convertible_v<int64_t, Any>);
static_assert(std::is_constructible_v<Any, bool> && !std::is_convertible_v<bool, Any>);
static_assert(std::is_constructible_v<Any, std::string&&> && !std::is_convertible_v<std::string&&, Any>);
// The string and vector constructors take rvalues only, so a named variable must be moved in.
// fromString and fromArray take their argument by value, so they accept an lvalue by copying it.
static_assert(!std::is_constructible_v<Any, std::string&>);
static_assert(std::is_constructible_v<Any, std::vector<Any>&&> && !std::is_convertible_v<std::vector<Any>&&, Any>);
static_assert(!std::is_constructible_v<Any, std::vector<Any>&>);
static_assert(std::is_constructible_v<Any, std::shared_ptr<Object>&&> &&
              !std::is_convertible_v<std::shared_ptr<Object>&&, Any>);
// An lvalue shared_ptr cannot be passed to the constructor either; fromObject, taking the pointer
// by value, accepts it.
static_assert(!std::is_constructible_v<Any, std::shared_ptr<Object>&>);
// Copy and move construction both exist, and the Any tests use both.
static_assert(std::is_copy_constructible_v<Any> && std::is_move_constructible_v<Any>);
// The cast selects the copy or the move overload of operator= by its exact type; both must return
// Any&.
MEMBER_SIG(Any, operator=, Any&(const Any&));
MEMBER_SIG(Any, operator=, Any&(Any&&));
FUNCTION_SIG(&Any::fromString, Any(std::string));
FUNCTION_SIG(&Any::fromArray, Any(std::vector<Any>));
// Because fromObject takes the pointer by value, both a named pointer and nullptr can be passed,
// as the Any tests do.
FUNCTION_SIG(&Any::fromObject, Any(std::shared_ptr<Object>));
MEMBER_SIG(Any, getType, AnyType() const);
MEMBER_SIG(Any, isInt, bool() const);
MEMBER_SIG(Any, isReal, bool() const);
MEMBER_SIG(Any, isBool, bool() const);
MEMBER_SIG(Any, isString, bool() const);
MEMBER_SIG(Any, isObject, bool() const);
MEMBER_SIG(Any, isArray, bool() const);
MEMBER_SIG(Any, isUndefined, bool() const);
MEMBER_SIG(Any, asReal, double() const);
MEMBER_SIG(Any, asInt, int64_t() const);
MEMBER_SIG(Any, asBool, bool() const);
// asString returns a copy of the text, while asArray returns a const reference into the value,
// which is what lets the Any tests compare array addresses.
MEMBER_SIG(Any, asString, std::string() const);
MEMBER_SIG(Any, asObject, std::shared_ptr<Object>() const);
MEMBER_SIG(Any, asArray, const std::vector<Any>&() const);
// typeToString is static, takes the kind by const reference and returns a C string.
FUNCTION_SIG(&Any::typeToString, const char*(const AnyType&));
MEMBER_SIG(Any, typeAsString, const char*() const);
MEMBER_SIG(Any, operator==, bool(const Any&) const);
MEMBER_SIG(Any, operator!=, bool(const Any&) const);
// The stream operator is a free function in Tamble::Core, found from a host's output expression by
// argument-dependent lookup.
FUNCTION_SIG(&Tamble::Core::operator<<, std::ostream&(std::ostream&, const Any&));

// Object: construction, non-virtual operations and the typed getters.
static_assert(std::is_default_constructible_v<Object>);
// The name constructor is explicit, so a string does not convert to Object implicitly.
static_assert(std::is_constructible_v<Object, std::string> && !std::is_convertible_v<std::string, Object>);
// Objects cannot be copied; they are handled through ObjectPtr.
static_assert(!std::is_copy_constructible_v<Object>);
static_assert(std::has_virtual_destructor_v<Object>);
MEMBER_SIG(Object, getType, ModelDeclPtr() const);
MEMBER_SIG(Object, getTypeList, const std::vector<std::string>&() const);
MEMBER_SIG(Object, getName, std::string() const);
MEMBER_SIG(Object, getOwner, ObjectPtr() const);
// Each instantiation of the get template is checked on its own: the requested type is the return
// type, and the field name comes as a const string reference.
MEMBER_SIG(Object, get<double>, double(const std::string&) const);
MEMBER_SIG(Object, get<int64_t>, int64_t(const std::string&) const);
MEMBER_SIG(Object, get<std::string>, std::string(const std::string&) const);
MEMBER_SIG(Object, get<bool>, bool(const std::string&) const);
// getValues is checked only for Math::Vec3, returning a vector of shared pointers by value.
MEMBER_SIG(Object, getValues<Math::Vec3>, std::vector<std::shared_ptr<Math::Vec3>>() const);
// internal_get is a template on the kind; each instance is a static function taking the Object and
// the name and returning an Any.
FUNCTION_SIG(&ObjectInternal::internal_get<AnyType::Real>, Any(const Object&, const std::string&));
FUNCTION_SIG(&ObjectInternal::internal_get<AnyType::Int>, Any(const Object&, const std::string&));
FUNCTION_SIG(&ObjectInternal::internal_get<AnyType::String>, Any(const Object&, const std::string&));
FUNCTION_SIG(&ObjectInternal::internal_get<AnyType::Bool>, Any(const Object&, const std::string&));

// Object: the virtual operations (the struct compiles only while each is
// virtual with exactly this signature), then each as a member pointer.
struct ObjectOverrides final : Object {
    // Each override keyword fails to compile unless Object declares a virtual with exactly this
    // type, including const-ness and reference kind, so this struct is what proves each operation
    // virtual.
    void onInit() override;
    // setDynamic takes the value as an rvalue, so callers move the Any in.
    void setDynamic(const std::string& name, Any&& value) override;
    // Both extract operations are const and fill a vector the caller passes in, rather than
    // returning one.
    void extractObjectFieldsTo(std::vector<ObjectPtr>& out) const override;
    void extractEntriesTo(std::vector<std::pair<std::string, Any>>& out) const override;
    Any getDynamic(const std::string& name) const override;
    // callDynamic is non-const, unlike getDynamic above.
    Any callDynamic(const std::string& name, const std::vector<Any>& args) override;
    // triggerOnInit is virtual alongside onInit, with the same signature: no arguments and no
    // result.
    void triggerOnInit() override;
};
// These rows check the same seven operations through Object's own member pointers, and a failure
// names the member in its assertion text.
MEMBER_SIG(Object, onInit, void());
MEMBER_SIG(Object, setDynamic, void(const std::string&, Any&&));
MEMBER_SIG(Object, extractObjectFieldsTo, void(std::vector<ObjectPtr>&) const);
MEMBER_SIG(Object, extractEntriesTo, void(std::vector<std::pair<std::string, Any>>&) const);
MEMBER_SIG(Object, getDynamic, Any(const std::string&) const);
MEMBER_SIG(Object, callDynamic, Any(const std::string&, const std::vector<Any>&));
MEMBER_SIG(Object, triggerOnInit, void());

// The registry: its function-pointer types and operations.
ALIAS_SIG(FactoryMethod, std::shared_ptr<Object> (*)());
// Registered functions are plain function pointers: a non-capturing lambda converts to one, but a
// capturing lambda or a functor does not.
ALIAS_SIG(StaticMethod, Any (*)(std::vector<Any>));
// Operators take and return Any by value; the EvaluatorContext tests show the two operands
// arriving in call order.
ALIAS_SIG(BinaryOperatorMethod, Any (*)(Any, Any));
ALIAS_SIG(UnaryOperatorMethod, Any (*)(Any));
// Not polymorphic: EvaluatorContext has no virtual functions, declared or inherited.
static_assert(std::is_default_constructible_v<EvaluatorContext> && !std::is_polymorphic_v<EvaluatorContext>);
// Names arrive as const char*; the EvaluatorContext tests show that a null name is ignored.
MEMBER_SIG(EvaluatorContext, registerFactory, void(const char*, FactoryMethod));
MEMBER_SIG(EvaluatorContext, registerStaticMethod, void(const char*, StaticMethod));
MEMBER_SIG(EvaluatorContext, registerBinaryOperatorMethod, void(const char*, BinaryOperatorMethod));
MEMBER_SIG(EvaluatorContext, registerUnaryOperatorMethod, void(const char*, UnaryOperatorMethod));
// Queries take the key as std::string by value, and either const-ness passes; lookup gives an
// empty optional for an unknown key.
MEMBER_SIG_ANY_CONST(EvaluatorContext, lookup, std::optional<FactoryMethod>(std::string));
// callStaticMethod takes the arguments as a vector by value and returns Any, the same form
// StaticMethod has.
MEMBER_SIG_ANY_CONST(EvaluatorContext, callStaticMethod, Any(std::string, std::vector<Any>));
MEMBER_SIG_ANY_CONST(EvaluatorContext, callBinaryOperator, Any(std::string, Any, Any));
MEMBER_SIG_ANY_CONST(EvaluatorContext, callUnaryOperator, Any(std::string, Any));

// The six registration entry points: one untyped pointer, nothing returned.
ALIAS_SIG(decltype(Math_register_factories), void(void*));
// decltype of a declared function name is its plain function type, so these rows compare exact
// types with no pointer conversion in between.
ALIAS_SIG(decltype(Physics_register_factories), void(void*));
ALIAS_SIG(decltype(Physics1D_register_factories), void(void*));
ALIAS_SIG(decltype(Physics3D_register_factories), void(void*));
ALIAS_SIG(decltype(DriveTrain_register_factories), void(void*));
ALIAS_SIG(decltype(Simulation_register_factories), void(void*));

// Node: the kind, the validity flag, the kind tests and segmentsAsString.
static_assert(std::is_abstract_v<Node> && std::has_virtual_destructor_v<Node>);
// MEMBER_SIG checks only the member pointer type, so these Node rows would also pass if the
// operations were virtual.
MEMBER_SIG(Node, getNodeType, NodeType() const);
MEMBER_SIG(Node, isValid, bool() const);
// setValid takes the flag by value and is non-const, so validity is changed on the node itself.
MEMBER_SIG(Node, setValid, void(bool));
MEMBER_SIG(Node, isDocument, bool() const);
MEMBER_SIG(Node, isModelDeclaration, bool() const);
MEMBER_SIG(Node, isVarDeclaration, bool() const);
MEMBER_SIG(Node, isVarAssignment, bool() const);
MEMBER_SIG(Node, isMethodDeclaration, bool() const);
MEMBER_SIG(Node, isParameter, bool() const);
MEMBER_SIG(Node, isConstant, bool() const);
MEMBER_SIG(Node, isBinaryOp, bool() const);
MEMBER_SIG(Node, isModelInitializer, bool() const);
MEMBER_SIG(Node, isArray, bool() const);
MEMBER_SIG(Node, isArrayType, bool() const);
MEMBER_SIG(Node, isUnary, bool() const);
MEMBER_SIG(Node, isMemberAccess, bool() const);
MEMBER_SIG(Node, isCall, bool() const);
MEMBER_SIG(Node, isPrimitiveType, bool() const);
MEMBER_SIG(Node, isIndexing, bool() const);
MEMBER_SIG(Node, isOperatorOverload, bool() const);
MEMBER_SIG(Node, isAnnotation, bool() const);
// isType stands beside the per-kind tests, while its matching cast asType is checked among the
// virtual casts below.
MEMBER_SIG(Node, isType, bool() const);
// segmentsAsString is static, taking a token list and returning a string, so calling it needs no
// node.
FUNCTION_SIG(&Node::segmentsAsString, std::string(const std::vector<Token>&));

// Node: the virtual casts and accept, all non-const.
struct NodeOverrides final : Node {
    // Each cast is virtual and non-const, so calling one through a const Node does not compile.
    DocPtr asDocument() override;
    ModelDeclPtr asModelDeclaration() override;
    VarDeclPtr asVarDeclaration() override;
    VarAssignPtr asVarAssignment() override;
    MethodDeclPtr asMethodDeclaration() override;
    ParamPtr asParameter() override;
    ConstantPtr asConstant() override;
    BinaryOpPtr asBinaryOp() override;
    ModelInitPtr asModelInitializer() override;
    UnaryPtr asUnary() override;
    ArrayPtr asArray() override;
    ArrayTypePtr asArrayType() override;
    MemberAccessPtr asMemberAccess() override;
    CallPtr asCall() override;
    PrimitiveTypePtr asPrimitiveType() override;
    // asType is among the casts, so a node that is a Type can be reached from a NodePtr.
    TypePtr asType() override;
    IndexingPtr asIndexing() override;
    OpOverloadPtr asOperatorOverload() override;
    AnnotationPtr asAnnotation() override;
    // accept takes the visitor by non-const reference, so a visitor can change its own state
    // during the walk.
    void accept(NodeVisitor& visitor) override;
};

// Type: three pure virtual operations, none const. Each struct overrides all
// but one and stays abstract only while that one is pure.
struct TypeOverrides final : Type {
    // Checks that Type's three operations are virtual with these types; TypeOverrides itself is
    // not asserted to be concrete.
    std::string toString() override;
    std::string toKey() override;
    bool isAssignableTo(const TypePtr& other) override;
};
// accept is overridden too, so the only thing that can keep this struct abstract is the omitted
// toString staying pure.
struct TypeWithoutToString : Type {
    void accept(NodeVisitor& visitor) override;
    std::string toKey() override;
    bool isAssignableTo(const TypePtr& other) override;
};
// Same scheme with toKey omitted.
struct TypeWithoutToKey : Type {
    void accept(NodeVisitor& visitor) override;
    std::string toString() override;
    bool isAssignableTo(const TypePtr& other) override;
};
// Same scheme with isAssignableTo omitted; isAssignableTo takes the other type as a const TypePtr
// reference.
struct TypeWithoutIsAssignableTo : Type {
    void accept(NodeVisitor& visitor) override;
    std::string toString() override;
    std::string toKey() override;
};
// If an omitted operation gets a body in Type, its struct becomes concrete and the matching
// assertion fails.
static_assert(std::is_abstract_v<TypeWithoutToString>);
static_assert(std::is_abstract_v<TypeWithoutToKey>);
static_assert(std::is_abstract_v<TypeWithoutIsAssignableTo>);

// NodeVisitor: a public default constructor and eighteen virtual visits.
static_assert(std::is_default_constructible_v<NodeVisitor> && std::has_virtual_destructor_v<NodeVisitor>);
// Every visit takes its node as a const reference to that node's pointer alias; a visit that is
// renamed, retyped or made non-virtual fails to compile.
struct VisitorOverrides final : NodeVisitor {
    void visitDocument(const DocPtr& node) override;
    void visitModelDeclaration(const ModelDeclPtr& node) override;
    void visitVarDeclaration(const VarDeclPtr& node) override;
    void visitVarAssignment(const VarAssignPtr& node) override;
    void visitMethodDeclaration(const MethodDeclPtr& node) override;
    void visitConstant(const ConstantPtr& node) override;
    void visitCall(const CallPtr& node) override;
    void visitMemberAccess(const MemberAccessPtr& node) override;
    void visitArray(const ArrayPtr& node) override;
    void visitUnary(const UnaryPtr& node) override;
    void visitBinaryOp(const BinaryOpPtr& node) override;
    void visitPrimitiveType(const PrimitiveTypePtr& node) override;
    void visitArrayType(const ArrayTypePtr& node) override;
    void visitParameter(const ParamPtr& node) override;
    void visitModelInitializer(const ModelInitPtr& node) override;
    void visitIndexing(const IndexingPtr& node) override;
    void visitOperatorOverload(const OpOverloadPtr& node) override;
    void visitAnnotation(const AnnotationPtr& node) override;
};

// Document: made only by create.
static_assert(!std::is_default_constructible_v<Document>);
// create takes a string and the initial members; Document has no public default construction.
FUNCTION_SIG(&Document::create, DocPtr(const std::string&, const std::vector<NodePtr>&));
// appendToNamespace takes its segment as a std::string by value.
MEMBER_SIG(Document, appendToNamespace, void(std::string));
MEMBER_SIG(Document, getNamespace, const std::vector<std::string>&() const);
// Both join operations are non-const, unlike getNamespace.
MEMBER_SIG(Document, joinNamespace, std::string(const std::string&));
MEMBER_SIG(Document, joinNamespaceSkipFirst, std::string(const std::string&));
MEMBER_SIG(Document, appendToMembers, void(NodePtr));
MEMBER_SIG(Document, getMembers, const std::vector<NodePtr>&() const);
// removeMember takes the member by const reference, while removeInvalidMembers takes nothing.
MEMBER_SIG(Document, removeMember, void(const NodePtr&));
MEMBER_SIG(Document, removeInvalidMembers, void());
// findMembers is non-const on Document but const on ModelDeclaration.
MEMBER_SIG(Document, findMembers, std::vector<NodePtr>(const std::string&));
// The typed search takes a NodeType beside the name and is const, as is findFirstMember.
MEMBER_SIG(Document, findFirstMemberOfType, NodePtr(const std::string&, NodeType) const);
MEMBER_SIG(Document, findFirstMember, NodePtr(const std::string&) const);
MEMBER_SIG(Document, getSourceId, std::string() const);
MEMBER_SIG(Document, setSourceId, void(const std::string&));
// OVERRIDE_SIG takes &Document::asDocument without a cast, so the pointer's class must be Document
// itself. A version only inherited from Node would have class Node and fail, unlike the MEMBER_SIG
// rows, where the cast converts an inherited member pointer.
OVERRIDE_SIG(Document, asDocument, DocPtr());
OVERRIDE_SIG(Document, accept, void(NodeVisitor&));

// ModelDeclaration: made only by create.
static_assert(!std::is_default_constructible_v<ModelDeclaration>);
// create takes two tokens, a token list, the annotations and the members, each by const reference.
FUNCTION_SIG(&ModelDeclaration::create, ModelDeclPtr(const Token&, const Token&, const std::vector<Token>&,
                                                     const std::vector<AnnotationPtr>&, const std::vector<NodePtr>&));
MEMBER_SIG(ModelDeclaration, getQualifierToken, Token() const);
MEMBER_SIG(ModelDeclaration, isConst, bool() const);
MEMBER_SIG(ModelDeclaration, getNameToken, Token() const);
MEMBER_SIG(ModelDeclaration, getName, std::string() const);
// Both namespace-qualified name forms are const and take the namespace as a const string
// reference.
MEMBER_SIG(ModelDeclaration, getNameWithNamespace, std::string(const std::string&) const);
MEMBER_SIG(ModelDeclaration, getNameWithNamespaceSkipFirst, std::string(const std::string&) const);
MEMBER_SIG(ModelDeclaration, extendsSegmentsAsString, std::string() const);
MEMBER_SIG(ModelDeclaration, getExtendsSegments, const std::vector<Token>&() const);
// The extends clause is reachable both as tokens through getExtendsSegments and as a ModelDeclPtr
// with its own setter.
MEMBER_SIG(ModelDeclaration, getExtends, ModelDeclPtr() const);
MEMBER_SIG(ModelDeclaration, setExtends, void(ModelDeclPtr));
MEMBER_SIG(ModelDeclaration, appendToAnnotations, void(AnnotationPtr));
MEMBER_SIG(ModelDeclaration, getAnnotations, const std::vector<AnnotationPtr>&() const);
MEMBER_SIG(ModelDeclaration, findAnnotations, std::vector<AnnotationPtr>(const std::string&) const);
MEMBER_SIG(ModelDeclaration, appendToMembers, void(NodePtr));
MEMBER_SIG(ModelDeclaration, getMembers, const std::vector<NodePtr>&() const);
// getOuterMembers returns a vector by value, while getMembers returns a reference to the stored
// one.
MEMBER_SIG(ModelDeclaration, getOuterMembers, std::vector<NodePtr>() const);
MEMBER_SIG(ModelDeclaration, removeMember, void(const NodePtr&));
MEMBER_SIG(ModelDeclaration, removeInvalidMembers, void());
MEMBER_SIG(ModelDeclaration, findMembers, std::vector<NodePtr>(const std::string&) const);
MEMBER_SIG(ModelDeclaration, findFirstMemberOfType, NodePtr(const std::string&, NodeType) const);
// findFirstMemberExcludeType takes the same arguments as findFirstMemberOfType.
MEMBER_SIG(ModelDeclaration, findFirstMemberExcludeType, NodePtr(const std::string&, NodeType) const);
MEMBER_SIG(ModelDeclaration, findFirstMember, NodePtr(const std::string&) const);
// countMembers returns the count as size_t.
MEMBER_SIG(ModelDeclaration, countMembers, size_t() const);
MEMBER_SIG(ModelDeclaration, getOwningDocument, DocPtr() const);
MEMBER_SIG(ModelDeclaration, setOwningDocument, void(DocPtr));
MEMBER_SIG(ModelDeclaration, getSourceIdOrDefault, std::string() const);
// The topological sort is read by value and set from a const vector reference.
MEMBER_SIG(ModelDeclaration, getTopologicalSort, std::vector<SortedAssignmentPtr>() const);
MEMBER_SIG(ModelDeclaration, setTopologicalSort, void(const std::vector<SortedAssignmentPtr>&));
// ModelDeclaration declares Type's three operations and asType itself, each with the non-const
// type Type gives it.
OVERRIDE_SIG(ModelDeclaration, toString, std::string());
OVERRIDE_SIG(ModelDeclaration, toKey, std::string());
OVERRIDE_SIG(ModelDeclaration, isAssignableTo, bool(const TypePtr&));
OVERRIDE_SIG(ModelDeclaration, asModelDeclaration, ModelDeclPtr());
OVERRIDE_SIG(ModelDeclaration, asType, TypePtr());
OVERRIDE_SIG(ModelDeclaration, accept, void(NodeVisitor&));

// OperatorOverload: made only by create.
static_assert(!std::is_default_constructible_v<OperatorOverload>);
// create takes the operator token, the parameters and the return-type segments.
FUNCTION_SIG(&OperatorOverload::create,
             OpOverloadPtr(const Token&, const std::vector<ParamPtr>&, const std::vector<Token>&));
MEMBER_SIG(OperatorOverload, getOpToken, Token() const);
MEMBER_SIG(OperatorOverload, getParameters, const std::vector<ParamPtr>&() const);
MEMBER_SIG(OperatorOverload, appendToParameters, void(ParamPtr));
MEMBER_SIG(OperatorOverload, getReturnTypeSegments, const std::vector<Token>&() const);
MEMBER_SIG(OperatorOverload, getReturnType, TypePtr() const);
MEMBER_SIG(OperatorOverload, setReturnType, void(TypePtr));
MEMBER_SIG(OperatorOverload, getOwningDocument, DocPtr() const);
MEMBER_SIG(OperatorOverload, setOwningDocument, void(DocPtr));
// toKey here is const and checked with MEMBER_SIG, so it is a different signature from Type's
// non-const toKey.
MEMBER_SIG(OperatorOverload, toKey, std::string() const);
OVERRIDE_SIG(OperatorOverload, asOperatorOverload, OpOverloadPtr());
OVERRIDE_SIG(OperatorOverload, accept, void(NodeVisitor&));

// PrimitiveType: made only by create.
static_assert(!std::is_constructible_v<PrimitiveType, PrimitiveTypeType>);
// create takes the PrimitiveTypeType by value, and no public constructor accepts that enum.
FUNCTION_SIG(&PrimitiveType::create, PrimitiveTypePtr(PrimitiveTypeType));
MEMBER_SIG(PrimitiveType, getTypeType, PrimitiveTypeType() const);
OVERRIDE_SIG(PrimitiveType, toString, std::string());
OVERRIDE_SIG(PrimitiveType, toKey, std::string());
OVERRIDE_SIG(PrimitiveType, isAssignableTo, bool(const TypePtr&));
OVERRIDE_SIG(PrimitiveType, asPrimitiveType, PrimitiveTypePtr());
OVERRIDE_SIG(PrimitiveType, asType, TypePtr());
OVERRIDE_SIG(PrimitiveType, accept, void(NodeVisitor&));

// Expression: the abstract base's tokens and type.
static_assert(std::is_abstract_v<Expression>);
// getFirstToken is non-const while getLastToken is const; the rows keep that difference.
MEMBER_SIG(Expression, getFirstToken, Token());
MEMBER_SIG(Expression, setFirstToken, void(const Token&));
MEMBER_SIG(Expression, getLastToken, Token() const);
MEMBER_SIG(Expression, setLastToken, void(const Token&));
// getType and setType are available on the abstract Expression itself.
MEMBER_SIG(Expression, getType, TypePtr() const);
MEMBER_SIG(Expression, setType, void(TypePtr));

// Constant: made only by create.
static_assert(!std::is_default_constructible_v<Constant>);
FUNCTION_SIG(&Constant::create, ConstantPtr(const Token&));
MEMBER_SIG(Constant, getToken, Token() const);
// The bound node is a NodePtr with its own setter.
MEMBER_SIG(Constant, getBoundNode, NodePtr() const);
MEMBER_SIG(Constant, setBoundNode, void(NodePtr));
// Constant::asString returns text by value and is unrelated to Any::asString.
MEMBER_SIG(Constant, asString, std::string() const);
OVERRIDE_SIG(Constant, asConstant, ConstantPtr());
OVERRIDE_SIG(Constant, accept, void(NodeVisitor&));

// BinaryOp: made only by create; no operand setters.
static_assert(!std::is_default_constructible_v<BinaryOp>);
FUNCTION_SIG(&BinaryOp::create, BinaryOpPtr(ExprPtr, ExprPtr, const Token&));
// The operator token can be read as a Token or as a string through getOpStr.
MEMBER_SIG(BinaryOp, getOperatorToken, Token() const);
MEMBER_SIG(BinaryOp, getOpStr, std::string() const);
MEMBER_SIG(BinaryOp, getLhs, ExprPtr() const);
MEMBER_SIG(BinaryOp, getRhs, ExprPtr() const);
// The overloaded operator is a separate OpOverloadPtr that can be set after create; BinaryOp and
// Unary both have this pair.
MEMBER_SIG(BinaryOp, getOverloadedOperator, OpOverloadPtr() const);
MEMBER_SIG(BinaryOp, setOverloadedOperator, void(OpOverloadPtr));
OVERRIDE_SIG(BinaryOp, asBinaryOp, BinaryOpPtr());
OVERRIDE_SIG(BinaryOp, accept, void(NodeVisitor&));

// Unary: made only by create.
static_assert(!std::is_default_constructible_v<Unary>);
FUNCTION_SIG(&Unary::create, UnaryPtr(const Token&, ExprPtr));
MEMBER_SIG(Unary, getOperatorToken, Token() const);
MEMBER_SIG(Unary, getOpStr, std::string() const);
MEMBER_SIG(Unary, getOperand, ExprPtr() const);
// Unlike BinaryOp, Unary has a setter for its operand.
MEMBER_SIG(Unary, setOperand, void(ExprPtr));
MEMBER_SIG(Unary, getOverloadedOperator, OpOverloadPtr() const);
MEMBER_SIG(Unary, setOverloadedOperator, void(OpOverloadPtr));
OVERRIDE_SIG(Unary, asUnary, UnaryPtr());
OVERRIDE_SIG(Unary, accept, void(NodeVisitor&));

// Array: made only by create.
static_assert(!std::is_default_constructible_v<Tamble::Array>);
// create takes the element expressions and two tokens.
FUNCTION_SIG(&Tamble::Array::create, ArrayPtr(const std::vector<ExprPtr>&, const Token&, const Token&));
MEMBER_SIG(Tamble::Array, getElements, const std::vector<ExprPtr>&() const);
MEMBER_SIG(Tamble::Array, appendToElements, void(ExprPtr));
OVERRIDE_SIG(Tamble::Array, asArray, ArrayPtr());
OVERRIDE_SIG(Tamble::Array, accept, void(NodeVisitor&));

// MemberAccess: made only by create.
static_assert(!std::is_default_constructible_v<MemberAccess>);
FUNCTION_SIG(&MemberAccess::create, MemberAccessPtr(ExprPtr, const Token&));
MEMBER_SIG(MemberAccess, getMemberToken, Token() const);
MEMBER_SIG(MemberAccess, getMember, NodePtr() const);
// The member node and the receiver each have a setter, and isConst is a const query.
MEMBER_SIG(MemberAccess, setMember, void(NodePtr));
MEMBER_SIG(MemberAccess, getReceiver, ExprPtr() const);
MEMBER_SIG(MemberAccess, setReceiver, void(ExprPtr));
MEMBER_SIG(MemberAccess, isConst, bool() const);
OVERRIDE_SIG(MemberAccess, asMemberAccess, MemberAccessPtr());
OVERRIDE_SIG(MemberAccess, accept, void(NodeVisitor&));

// Call: made only by create.
static_assert(!std::is_default_constructible_v<Call>);
// create takes the receiver and the argument expressions; the MethodDeclPtr is set separately
// through setMethod.
FUNCTION_SIG(&Call::create, CallPtr(ExprPtr, const std::vector<ExprPtr>&));
MEMBER_SIG(Call, getReceiver, ExprPtr() const);
MEMBER_SIG(Call, setReceiver, void(ExprPtr));
MEMBER_SIG(Call, getMethod, MethodDeclPtr() const);
MEMBER_SIG(Call, setMethod, void(MethodDeclPtr));
MEMBER_SIG(Call, getArguments, const std::vector<ExprPtr>&() const);
MEMBER_SIG(Call, appendToArguments, void(ExprPtr));
OVERRIDE_SIG(Call, asCall, CallPtr());
OVERRIDE_SIG(Call, accept, void(NodeVisitor&));

// Indexing: made only by create; both getters non-const.
static_assert(!std::is_constructible_v<Indexing, ExprPtr, ExprPtr>);
// create takes the receiver and the index, since two ExprPtr values cannot construct an Indexing
// directly.
FUNCTION_SIG(&Indexing::create, IndexingPtr(ExprPtr, ExprPtr));
MEMBER_SIG(Indexing, getReceiver, ExprPtr());
MEMBER_SIG(Indexing, getIndex, ExprPtr());
OVERRIDE_SIG(Indexing, asIndexing, IndexingPtr());
OVERRIDE_SIG(Indexing, accept, void(NodeVisitor&));

// SortedAssignment: made only by create; the statics the evaluator calls and
// the host's member operations.
static_assert(!std::is_default_constructible_v<SortedAssignment>);
// create takes two node paths, three int64_t values, a flag, the value expression and the source
// node.
FUNCTION_SIG(&SortedAssignment::create, SortedAssignmentPtr(const std::vector<NodePtr>&, const std::vector<NodePtr>&,
                                                            int64_t, int64_t, int64_t, bool, ExprPtr, NodePtr));
// samePathAs, shadows and shadowedBy each exist twice: static with two paths here and a member
// with one path below. The FUNCTION_SIG and MEMBER_SIG casts each select one of the pair.
FUNCTION_SIG(&SortedAssignment::samePathAs, bool(const std::vector<NodePtr>&, const std::vector<NodePtr>&));
FUNCTION_SIG(&SortedAssignment::shadows, bool(const std::vector<NodePtr>&, const std::vector<NodePtr>&));
FUNCTION_SIG(&SortedAssignment::shadowedBy, bool(const std::vector<NodePtr>&, const std::vector<NodePtr>&));
FUNCTION_SIG(&SortedAssignment::resolveTypeOrNull, TypePtr(const NodePtr&));
FUNCTION_SIG(&SortedAssignment::resolveName, std::string(const NodePtr&));
// targetPathAsString likewise has a static form taking a path and a const member form taking none.
FUNCTION_SIG(&SortedAssignment::targetPathAsString, std::string(const std::vector<NodePtr>&));
MEMBER_SIG(SortedAssignment, getThisPath, const std::vector<NodePtr>&() const);
MEMBER_SIG(SortedAssignment, getTargetPath, const std::vector<NodePtr>&() const);
MEMBER_SIG(SortedAssignment, getDegree, int64_t() const);
// The degree changes through updateDegree, while depth and depthOfFirstBecomes have plain setters.
MEMBER_SIG(SortedAssignment, updateDegree, void(int64_t));
MEMBER_SIG(SortedAssignment, getDepth, int64_t() const);
MEMBER_SIG(SortedAssignment, setDepth, void(int64_t));
MEMBER_SIG(SortedAssignment, getDepthOfFirstBecomes, int64_t() const);
MEMBER_SIG(SortedAssignment, setDepthOfFirstBecomes, void(int64_t));
MEMBER_SIG(SortedAssignment, isValid, bool() const);
MEMBER_SIG(SortedAssignment, setValid, void(bool));
MEMBER_SIG(SortedAssignment, getValue, ExprPtr() const);
MEMBER_SIG(SortedAssignment, setValue, void(ExprPtr));
MEMBER_SIG(SortedAssignment, getSource, NodePtr() const);
MEMBER_SIG(SortedAssignment, setSource, void(NodePtr));
// getOwningModel is non-const on SortedAssignment but const on VarDeclaration, VarAssignment,
// MethodDeclaration and Annotation.
MEMBER_SIG(SortedAssignment, getOwningModel, ModelDeclPtr());
MEMBER_SIG(SortedAssignment, samePathAs, bool(const std::vector<NodePtr>&));
MEMBER_SIG(SortedAssignment, shadows, bool(const std::vector<NodePtr>&));
MEMBER_SIG(SortedAssignment, shadowedBy, bool(const std::vector<NodePtr>&));
MEMBER_SIG(SortedAssignment, targetPathAsString, std::string() const);
MEMBER_SIG(SortedAssignment, getLastType, TypePtr() const);
// getType takes a size_t, while getLastType takes nothing.
MEMBER_SIG(SortedAssignment, getType, TypePtr(size_t) const);

// VarDeclaration: made only by create.
static_assert(!std::is_default_constructible_v<VarDeclaration>);
// create takes two tokens, the type segments and the value expression.
FUNCTION_SIG(&VarDeclaration::create, VarDeclPtr(const Token&, const Token&, const std::vector<Token>&, ExprPtr));
MEMBER_SIG(VarDeclaration, getNameToken, Token() const);
MEMBER_SIG(VarDeclaration, getName, std::string() const);
MEMBER_SIG(VarDeclaration, setName, void(const std::string&));
MEMBER_SIG(VarDeclaration, getTypeModifier, Token() const);
MEMBER_SIG(VarDeclaration, getTypeSegments, const std::vector<Token>&() const);
MEMBER_SIG(VarDeclaration, typeSegmentsAsString, std::string() const);
MEMBER_SIG(VarDeclaration, getType, TypePtr() const);
MEMBER_SIG(VarDeclaration, setType, void(TypePtr));
MEMBER_SIG(VarDeclaration, getValue, ExprPtr() const);
MEMBER_SIG(VarDeclaration, setValue, void(ExprPtr));
// The owning model and document each have a setter taking the pointer by value.
MEMBER_SIG(VarDeclaration, getOwningModel, ModelDeclPtr() const);
MEMBER_SIG(VarDeclaration, setOwningModel, void(ModelDeclPtr));
MEMBER_SIG(VarDeclaration, getOwningDocument, DocPtr() const);
MEMBER_SIG(VarDeclaration, setOwningDocument, void(DocPtr));
OVERRIDE_SIG(VarDeclaration, asVarDeclaration, VarDeclPtr());
OVERRIDE_SIG(VarDeclaration, accept, void(NodeVisitor&));

// VarAssignment: made only by create; no setter for the value.
static_assert(!std::is_default_constructible_v<VarAssignment>);
// create takes the target segments and the value.
FUNCTION_SIG(&VarAssignment::create, VarAssignPtr(const std::vector<Token>&, ExprPtr));
MEMBER_SIG(VarAssignment, getTargetSegments, const std::vector<Token>&() const);
MEMBER_SIG(VarAssignment, targetSegmentsAsString, std::string() const);
// getType returns a list of VarDeclPtr rather than a TypePtr, and setType takes the same list.
MEMBER_SIG(VarAssignment, getType, const std::vector<VarDeclPtr>&() const);
MEMBER_SIG(VarAssignment, setType, void(const std::vector<VarDeclPtr>&));
MEMBER_SIG(VarAssignment, getValue, ExprPtr() const);
MEMBER_SIG(VarAssignment, getOwningModel, ModelDeclPtr() const);
MEMBER_SIG(VarAssignment, setOwningModel, void(ModelDeclPtr));
OVERRIDE_SIG(VarAssignment, asVarAssignment, VarAssignPtr());
OVERRIDE_SIG(VarAssignment, accept, void(NodeVisitor&));

// MethodDeclaration: made only by create.
static_assert(!std::is_default_constructible_v<MethodDeclaration>);
// create takes two tokens, the parameters and the return-type segments.
FUNCTION_SIG(&MethodDeclaration::create,
             MethodDeclPtr(const Token&, const Token&, const std::vector<ParamPtr>&, const std::vector<Token>&));
MEMBER_SIG(MethodDeclaration, getQualifierToken, Token() const);
// isStatic is a const query, and the qualifier is also available as its token.
MEMBER_SIG(MethodDeclaration, isStatic, bool() const);
MEMBER_SIG(MethodDeclaration, getNameToken, Token() const);
MEMBER_SIG(MethodDeclaration, getName, std::string() const);
MEMBER_SIG(MethodDeclaration, getParameters, const std::vector<ParamPtr>&() const);
MEMBER_SIG(MethodDeclaration, appendToParameters, void(ParamPtr));
MEMBER_SIG(MethodDeclaration, getReturnTypeSegments, const std::vector<Token>&() const);
MEMBER_SIG(MethodDeclaration, getReturnType, TypePtr() const);
MEMBER_SIG(MethodDeclaration, setReturnType, void(TypePtr));
MEMBER_SIG(MethodDeclaration, getOwningModel, ModelDeclPtr() const);
MEMBER_SIG(MethodDeclaration, setOwningModel, void(ModelDeclPtr));
// Like ModelDeclaration, MethodDeclaration declares Type's three operations itself.
OVERRIDE_SIG(MethodDeclaration, toString, std::string());
OVERRIDE_SIG(MethodDeclaration, toKey, std::string());
OVERRIDE_SIG(MethodDeclaration, isAssignableTo, bool(const TypePtr&));
OVERRIDE_SIG(MethodDeclaration, asMethodDeclaration, MethodDeclPtr());
OVERRIDE_SIG(MethodDeclaration, accept, void(NodeVisitor&));

// Parameter: made only by create.
static_assert(!std::is_default_constructible_v<Parameter>);
// create takes the name token and the type segments.
FUNCTION_SIG(&Parameter::create, ParamPtr(const Token&, const std::vector<Token>&));
MEMBER_SIG(Parameter, getNameToken, Token() const);
MEMBER_SIG(Parameter, getName, std::string() const);
MEMBER_SIG(Parameter, getTypeSegments, const std::vector<Token>&() const);
MEMBER_SIG(Parameter, getType, TypePtr() const);
MEMBER_SIG(Parameter, setType, void(TypePtr));
OVERRIDE_SIG(Parameter, asParameter, ParamPtr());
OVERRIDE_SIG(Parameter, accept, void(NodeVisitor&));

// Annotation: made only by create, the identifier taken by value.
static_assert(!std::is_default_constructible_v<Annotation>);
// create takes the identifier Token by value and the value expression.
FUNCTION_SIG(&Annotation::create, AnnotationPtr(Token, ExprPtr));
MEMBER_SIG(Annotation, getIdentifier, Token() const);
MEMBER_SIG(Annotation, getValue, ExprPtr() const);
MEMBER_SIG(Annotation, getOwningModel, ModelDeclPtr() const);
MEMBER_SIG(Annotation, setOwningModel, void(ModelDeclPtr));
// The four tests are const, and the two string tests take the compared string by const reference.
MEMBER_SIG(Annotation, isTrue, bool() const);
MEMBER_SIG(Annotation, isFalse, bool() const);
MEMBER_SIG(Annotation, isString, bool(const std::string&) const);
MEMBER_SIG(Annotation, isStringCaseInsensitive, bool(const std::string&) const);
OVERRIDE_SIG(Annotation, asAnnotation, AnnotationPtr());
OVERRIDE_SIG(Annotation, accept, void(NodeVisitor&));

// Error: a protected constructor, create, the getters and four virtual casts.
static_assert(!std::is_constructible_v<Error, error_code_t, line_t, col_t, const std::string&>);
// Error has a virtual destructor, and the four kind casts below are virtual in it.
static_assert(std::has_virtual_destructor_v<Error>);
// How create takes the source identifier is left open.
static_assert(std::is_same_v<decltype(&Error::create),
                             std::shared_ptr<Error> (*)(error_code_t, line_t, col_t, const std::string&)> ||
              std::is_same_v<decltype(&Error::create), std::shared_ptr<Error> (*)(error_code_t, line_t, col_t, std::string)>);
// The getters are const and return the code, line, column and source id by value.
MEMBER_SIG(Error, getErrorCode, error_code_t() const);
MEMBER_SIG(Error, getLine, line_t() const);
MEMBER_SIG(Error, getColumn, col_t() const);
MEMBER_SIG(Error, getSourceId, std::string() const);
// Each kind cast is virtual in Error with this exact type; the third is named
// asCircularDependencyError but returns CircularDependency.
struct ErrorOverrides final : Error {
    std::shared_ptr<CycleFoundError> asCycleFoundError() override;
    std::shared_ptr<MissingAssignmentError> asMissingAssignmentError() override;
    std::shared_ptr<CircularDependency> asCircularDependencyError() override;
    std::shared_ptr<ModelDeclarationNotFound> asModelDeclarationNotFound() override;
};

// The four error kinds: protected constructors, create and their own cast.
static_assert(!std::is_constructible_v<CycleFoundError, line_t, col_t, const std::string&, const std::string&,
                                       const std::string&>);
// create returns a pointer to the derived type, not to Error.
FUNCTION_SIG(&CycleFoundError::create, std::shared_ptr<CycleFoundError>(line_t, col_t, const std::string&,
                                                                         const std::string&, const std::string&));
// The model name and the cyclic nodes come back as strings by value.
MEMBER_SIG(CycleFoundError, getModelName, std::string() const);
MEMBER_SIG(CycleFoundError, getCyclicNodesAsString, std::string() const);
OVERRIDE_SIG(CycleFoundError, asCycleFoundError, std::shared_ptr<CycleFoundError>());
// Direct construction is refused, so create is the way to make one; the next two kinds follow the
// same pattern.
static_assert(!std::is_constructible_v<MissingAssignmentError, line_t, col_t, const std::string&, const std::string&>);
FUNCTION_SIG(&MissingAssignmentError::create,
             std::shared_ptr<MissingAssignmentError>(line_t, col_t, const std::string&, const std::string&));
MEMBER_SIG(MissingAssignmentError, getVarDeclarationPath, std::string() const);
OVERRIDE_SIG(MissingAssignmentError, asMissingAssignmentError, std::shared_ptr<MissingAssignmentError>());
static_assert(!std::is_constructible_v<CircularDependency, line_t, col_t, const std::string&, const std::string&>);
FUNCTION_SIG(&CircularDependency::create,
             std::shared_ptr<CircularDependency>(line_t, col_t, const std::string&, const std::string&));
MEMBER_SIG(CircularDependency, getCycleAsString, std::string() const);
OVERRIDE_SIG(CircularDependency, asCircularDependencyError, std::shared_ptr<CircularDependency>());
static_assert(!std::is_constructible_v<ModelDeclarationNotFound, line_t, col_t, const std::string&, const std::string&>);
FUNCTION_SIG(&ModelDeclarationNotFound::create,
             std::shared_ptr<ModelDeclarationNotFound>(line_t, col_t, const std::string&, const std::string&));
MEMBER_SIG(ModelDeclarationNotFound, getModelName, std::string() const);
OVERRIDE_SIG(ModelDeclarationNotFound, asModelDeclarationNotFound, std::shared_ptr<ModelDeclarationNotFound>());

// ErrorReporter: a new one is empty; it can be walked directly.
static_assert(std::is_default_constructible_v<ErrorReporter>);
// reportError takes the error pointer by value.
MEMBER_SIG(ErrorReporter, reportError, void(std::shared_ptr<Error>));
// getErrorCount returns size_t, and getErrors returns a const reference to the stored Errors.
MEMBER_SIG(ErrorReporter, getErrorCount, size_t() const);
MEMBER_SIG(ErrorReporter, getErrors, const Errors&() const);
// begin and end return const iterators over Errors, so a range-based for loop works directly on a
// const ErrorReporter.
MEMBER_SIG(ErrorReporter, begin, Errors::const_iterator() const);
MEMBER_SIG(ErrorReporter, end, Errors::const_iterator() const);

// Evaluator: made from the registry and the reporter; const-ness of evalModel left open.
static_assert(std::is_constructible_v<Evaluator, std::shared_ptr<EvaluatorContext>, std::shared_ptr<ErrorReporter>>);
// Shared pointers held in named variables can be passed without moving them.
static_assert(
    std::is_constructible_v<Evaluator, std::shared_ptr<EvaluatorContext>&, std::shared_ptr<ErrorReporter>&>);
static_assert(std::has_virtual_destructor_v<Evaluator>);
// evalModel takes the model declaration by const reference and returns an ObjectPtr.
MEMBER_SIG_ANY_CONST(Evaluator, evalModel, ObjectPtr(const ModelDeclPtr&));

// ExpressionEvaluator: a public NodeVisitor; const-ness of evalDynamic and
// createInstance left open, the two setters replace a member.
static_assert(std::is_convertible_v<ExpressionEvaluator*, NodeVisitor*>);
// Construction takes the same two shared pointers as Evaluator.
static_assert(
    std::is_constructible_v<ExpressionEvaluator, std::shared_ptr<EvaluatorContext>, std::shared_ptr<ErrorReporter>>);
static_assert(std::has_virtual_destructor_v<ExpressionEvaluator>);
MEMBER_SIG_ANY_CONST(ExpressionEvaluator, evalDynamic, Any(const ExprPtr&));
// Both setters are non-const and take their pointers by const reference.
MEMBER_SIG(ExpressionEvaluator, setThis, void(const ObjectPtr&));
MEMBER_SIG(ExpressionEvaluator, setCurrentDocument, void(const DocPtr&));
// createInstance takes the model declaration and a second ObjectPtr by value.
MEMBER_SIG_ANY_CONST(ExpressionEvaluator, createInstance, ObjectPtr(const ModelDeclPtr&, ObjectPtr));

} // namespace signatures

namespace bundle_signatures {

using Math::Matrix3x3;
using Math::Matrix4x4;
using Math::Quat;
using Math::Utils;
using Math::Vec3;
using Vec3Ptr = std::shared_ptr<Vec3>;
using QuatPtr = std::shared_ptr<Quat>;
using Matrix3x3Ptr = std::shared_ptr<Matrix3x3>;
using Matrix4x4Ptr = std::shared_ptr<Matrix4x4>;
using Reals = std::vector<double>;

// Math::Vec3: statics, const members, and the free operators in the global
// namespace on const references.
FUNCTION_SIG(&Vec3::fromXYZ, Vec3Ptr(double, double, double));
// The axes are static functions returning a Vec3Ptr, not data members.
FUNCTION_SIG(&Vec3::X_AXIS, Vec3Ptr());
FUNCTION_SIG(&Vec3::Y_AXIS, Vec3Ptr());
FUNCTION_SIG(&Vec3::Z_AXIS, Vec3Ptr());
MEMBER_SIG(Vec3, length, double() const);
MEMBER_SIG(Vec3, normal, Vec3Ptr() const);
// dot and cross take the other vector by value as a Vec3Ptr.
MEMBER_SIG(Vec3, dot, double(Vec3Ptr) const);
MEMBER_SIG(Vec3, cross, Vec3Ptr(Vec3Ptr) const);
MEMBER_SIG(Vec3, getOrthogonalUnitVector, Vec3Ptr() const);
// The free operators are in the global namespace and take shared pointers by const reference.
// &::operator+ names the whole global overload set, and the cast picks out the Vec3 one.
FUNCTION_SIG(&::operator+, Vec3Ptr(const Vec3Ptr&, const Vec3Ptr&));
FUNCTION_SIG(&::operator-, Vec3Ptr(const Vec3Ptr&, const Vec3Ptr&));
// Scalar times vector is checked in both orders.
FUNCTION_SIG(&::operator*, Vec3Ptr(double, const Vec3Ptr&));
FUNCTION_SIG(&::operator*, Vec3Ptr(const Vec3Ptr&, double));
// Vector times vector returns double; the cast's exact type tells it apart from the two scalar
// forms.
FUNCTION_SIG(&::operator*, double(const Vec3Ptr&, const Vec3Ptr&));
FUNCTION_SIG(&::operator/, Vec3Ptr(const Vec3Ptr&, double));
// Unary minus has one parameter, which tells it apart from the binary operator- above.
FUNCTION_SIG(&::operator-, Vec3Ptr(const Vec3Ptr&));

// Math::Utils: statics taking their values by value.
FUNCTION_SIG(&Utils::mean, double(Reals));
// Each Utils statistic takes the Reals vector by value.
FUNCTION_SIG(&Utils::median, double(Reals));
FUNCTION_SIG(&Utils::harmonicMean, double(Reals));
FUNCTION_SIG(&Utils::min, double(Reals));
FUNCTION_SIG(&Utils::max, double(Reals));
FUNCTION_SIG(&Utils::sum, double(Reals));
// equals takes two doubles and returns bool.
FUNCTION_SIG(&Utils::equals, bool(double, double));

// Math::Quat: statics (normal among them), const members, free operators.
FUNCTION_SIG(&Quat::fromXYZW, QuatPtr(double, double, double, double));
// angleAxis takes a double and a Vec3Ptr; fromTo takes two Vec3Ptr values.
FUNCTION_SIG(&Quat::angleAxis, QuatPtr(double, Vec3Ptr));
FUNCTION_SIG(&Quat::fromTo, QuatPtr(Vec3Ptr, Vec3Ptr));
// Quat::normal is static and takes the Quat, while Vec3::normal is a const member taking nothing.
FUNCTION_SIG(&Quat::normal, QuatPtr(QuatPtr));
MEMBER_SIG(Quat, conj, QuatPtr() const);
MEMBER_SIG(Quat, inverse, QuatPtr() const);
MEMBER_SIG(Quat, rotate, Vec3Ptr(Vec3Ptr) const);
// Quat has scalar products in both orders, division by a scalar, and products and quotients of two
// Quats.
FUNCTION_SIG(&::operator*, QuatPtr(const QuatPtr&, double));
FUNCTION_SIG(&::operator*, QuatPtr(double, const QuatPtr&));
FUNCTION_SIG(&::operator/, QuatPtr(const QuatPtr&, double));
FUNCTION_SIG(&::operator*, QuatPtr(const QuatPtr&, const QuatPtr&));
FUNCTION_SIG(&::operator/, QuatPtr(const QuatPtr&, const QuatPtr&));
FUNCTION_SIG(&::operator+, QuatPtr(const QuatPtr&, const QuatPtr&));
FUNCTION_SIG(&::operator-, QuatPtr(const QuatPtr&, const QuatPtr&));
// Unary minus on a Quat is told apart from the binary form by its single parameter.
FUNCTION_SIG(&::operator-, QuatPtr(const QuatPtr&));

// Math::Matrix3x3: statics and free operators (the vector product too).
FUNCTION_SIG(&Matrix3x3::fromRowMajor,
             Matrix3x3Ptr(double, double, double, double, double, double, double, double, double));
// fromRows and fromColumns take each row or column as a Reals vector by value.
FUNCTION_SIG(&Matrix3x3::fromRows, Matrix3x3Ptr(Reals, Reals, Reals));
FUNCTION_SIG(&Matrix3x3::fromColumns, Matrix3x3Ptr(Reals, Reals, Reals));
FUNCTION_SIG(&Matrix3x3::diag, Matrix3x3Ptr(double, double, double));
FUNCTION_SIG(&::operator+, Matrix3x3Ptr(const Matrix3x3Ptr&, const Matrix3x3Ptr&));
FUNCTION_SIG(&::operator-, Matrix3x3Ptr(const Matrix3x3Ptr&, const Matrix3x3Ptr&));
FUNCTION_SIG(&::operator*, Matrix3x3Ptr(const Matrix3x3Ptr&, const Matrix3x3Ptr&));
// Matrix times vector returns a Vec3Ptr; its cast separates it from the matrix product above.
FUNCTION_SIG(&::operator*, Vec3Ptr(const Matrix3x3Ptr&, const Vec3Ptr&));

// Math::Matrix4x4: statics, const members and free operators.
FUNCTION_SIG(&Matrix4x4::fromRowMajor, Matrix4x4Ptr(double, double, double, double, double, double, double, double,
                                                    double, double, double, double, double, double, double, double));
// The 4x4 fromRows and fromColumns take four Reals each.
FUNCTION_SIG(&Matrix4x4::fromRows, Matrix4x4Ptr(Reals, Reals, Reals, Reals));
FUNCTION_SIG(&Matrix4x4::fromColumns, Matrix4x4Ptr(Reals, Reals, Reals, Reals));
// fromVec3Quat takes a Vec3Ptr and a QuatPtr by value.
FUNCTION_SIG(&Matrix4x4::fromVec3Quat, Matrix4x4Ptr(Vec3Ptr, QuatPtr));
// These Matrix4x4 queries are const and return a shared pointer by value.
MEMBER_SIG(Matrix4x4, transpose, Matrix4x4Ptr() const);
MEMBER_SIG(Matrix4x4, copy, Matrix4x4Ptr() const);
MEMBER_SIG(Matrix4x4, getTranslate, Vec3Ptr() const);
MEMBER_SIG(Matrix4x4, getInvTranslate, Vec3Ptr() const);
MEMBER_SIG(Matrix4x4, inverse, Matrix4x4Ptr() const);
MEMBER_SIG(Matrix4x4, getRotate, QuatPtr() const);
// preMult, postMult, transform3x3 and transform3x3inv share one signature, taking and returning a
// Vec3Ptr.
MEMBER_SIG(Matrix4x4, preMult, Vec3Ptr(Vec3Ptr) const);
MEMBER_SIG(Matrix4x4, postMult, Vec3Ptr(Vec3Ptr) const);
MEMBER_SIG(Matrix4x4, transform3x3, Vec3Ptr(Vec3Ptr) const);
MEMBER_SIG(Matrix4x4, transform3x3inv, Vec3Ptr(Vec3Ptr) const);
FUNCTION_SIG(&::operator+, Matrix4x4Ptr(const Matrix4x4Ptr&, const Matrix4x4Ptr&));
FUNCTION_SIG(&::operator-, Matrix4x4Ptr(const Matrix4x4Ptr&, const Matrix4x4Ptr&));
FUNCTION_SIG(&::operator*, Matrix4x4Ptr(const Matrix4x4Ptr&, const Matrix4x4Ptr&));

// Physics3D: the two hand-written statics.
FUNCTION_SIG(&Physics3D::Inertia::symmetric_tensor, Matrix3x3Ptr(Vec3Ptr, double, double, double));
// MateAxisData::create takes a single double.
FUNCTION_SIG(&Physics3D::MateAxisData::create, std::shared_ptr<Physics3D::MateAxisData>(double));

// Simulation: the three create functions, pointers taken by value.
FUNCTION_SIG(&Simulation::RealInputSignal::create,
             std::shared_ptr<Simulation::RealInputSignal>(double, std::shared_ptr<Simulation::Input>));
// The output signal takes a double and an Output pointer by value, matching the input signal's
// form with Output in place of Input.
FUNCTION_SIG(&Simulation::RealOutputSignal::create,
             std::shared_ptr<Simulation::RealOutputSignal>(double, std::shared_ptr<Simulation::Output>));
// Vec3OutputSignal takes a Vec3Ptr where RealOutputSignal takes a double.
FUNCTION_SIG(&Simulation::Vec3OutputSignal::create,
             std::shared_ptr<Simulation::Vec3OutputSignal>(Vec3Ptr, std::shared_ptr<Simulation::Output>));

} // namespace bundle_signatures
