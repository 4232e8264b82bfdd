/*
 * Tests the Tamble declaration nodes: Document member lists and namespaces, ModelDeclaration
 * lookups along a chain of base models, qualified names and keys, PrimitiveType names and
 * assignability, and OperatorOverload keys. Nodes are built directly by the helpers in the
 * anonymous namespace. They are linked by hand through setExtends and setOwningDocument, since the
 * tests show create linking nothing. Lookups are compared by pointer, so each case checks which
 * node object is found, not just its name.
 */
#include <tamble/Annotation.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tamble;

namespace {

Token id(std::string lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 1, 1); }

VarDeclPtr field(const std::string& name) { return VarDeclaration::create(id(name), {}, {}, nullptr); }
MethodDeclPtr method(const std::string& name) { return MethodDeclaration::create({}, id(name), {}, {}); }
// Builds a dotted assignment target such as wheel.speed from its segments, with no value.
VarAssignPtr assignment(const std::vector<std::string>& path) {
    std::vector<Token> segments;
    for (const std::string& segment : path)
        segments.push_back(id(segment));
    return VarAssignment::create(segments, nullptr);
}
// The base is set after create, because create leaves the base link empty.
ModelDeclPtr model(const std::string& name, const std::vector<NodePtr>& members = {}, ModelDeclPtr base = nullptr) {
    ModelDeclPtr m = ModelDeclaration::create({}, id(name), {}, {}, members);
    m->setExtends(std::move(base));
    return m;
}
// Appends each segment in turn, so {"A", "B"} gives the namespace A, then B.
DocPtr document(const std::vector<std::string>& segments) {
    DocPtr doc = Document::create("src", {});
    for (const std::string& segment : segments)
        doc->appendToNamespace(segment);
    return doc;
}
PrimitiveTypePtr primitive(PrimitiveTypeType type) { return PrimitiveType::create(type); }
// Every parameter is named p. Its type is bound after create, and OperatorOverload keys read this
// bound type.
ParamPtr param(const TypePtr& type) {
    ParamPtr p = Parameter::create(id("p"), {});
    p->setType(type);
    return p;
}

} // namespace

// ---- Document ----

TEST(Document, NamespaceJoins) {
    struct Case {
        std::vector<std::string> segments;
        std::string separator, joined, skipFirst;
    };
    // skipFirst drops the first segment: A::B::C becomes B::C, and one segment or none gives an
    // empty string.
    const Case cases[] = {
        {{}, "::", "", ""},
        {{"Math"}, "::", "Math", ""},
        {{"A", "B", "C"}, "::", "A::B::C", "B::C"},
        {{"A", "B"}, ".", "A.B", "B"},
    };
    for (const Case& c : cases) {
        DocPtr doc = document(c.segments);
        EXPECT_EQ(doc->getNamespace(), c.segments);
        EXPECT_EQ(doc->joinNamespace(c.separator), c.joined);
        EXPECT_EQ(doc->joinNamespaceSkipFirst(c.separator), c.skipFirst);
    }
}

TEST(Document, CreateKeepsMembersAndLinksNothing) {
    VarDeclPtr g = field("g");
    ModelDeclPtr m = model("M");
    DocPtr doc = Document::create("file.tam", {g, m});
    EXPECT_EQ(doc->getSourceId(), "file.tam");
    EXPECT_EQ(doc->getMembers(), (std::vector<NodePtr>{g, m}));
    EXPECT_TRUE(doc->getNamespace().empty());
    EXPECT_EQ(g->getOwningDocument(), nullptr);
    EXPECT_EQ(m->getOwningDocument(), nullptr);
    // An empty source id is accepted and returned unchanged.
    doc->setSourceId("");
    EXPECT_EQ(doc->getSourceId(), "");
}

TEST(Document, RemoveMembersByIdentityAndValidity) {
    VarDeclPtr a = field("a"), b = field("b"), twin = field("a");
    DocPtr doc = Document::create("s", {a, b, a, twin});
    doc->removeMember(field("b")); // an equally named stranger
    EXPECT_EQ(doc->getMembers().size(), 4u);
    // Removing a drops both of its entries but keeps twin, which only shares its name.
    doc->removeMember(a);
    EXPECT_EQ(doc->getMembers(), (std::vector<NodePtr>{b, twin}));

    doc->appendToMembers(a);
    b->setValid(false);
    // b is dropped as invalid, and a, appended after the removal, stays at the end.
    doc->removeInvalidMembers();
    EXPECT_EQ(doc->getMembers(), (std::vector<NodePtr>{twin, a}));
}

// At document level only variables and models are found by name. The method and the operator
// overload are skipped, even by findFirstMemberOfType, and findFirstMember returns the first match
// in member order.
TEST(Document, LookupsMatchOnlyVariablesAndModels) {
    VarDeclPtr varG = field("g");
    ModelDeclPtr modelG = model("g");
    MethodDeclPtr methodM = method("m");
    OpOverloadPtr plus = OperatorOverload::create(Token(TokenType::Plus, "+", 1, 1), {}, {});
    DocPtr doc = Document::create("s", {methodM, plus, varG, modelG});

    EXPECT_EQ(doc->findMembers("g"), (std::vector<NodePtr>{varG, modelG}));
    EXPECT_EQ(doc->findFirstMember("g"), varG);
    EXPECT_EQ(doc->findFirstMemberOfType("g", NodeType::ModelDeclaration), modelG);
    EXPECT_EQ(doc->findFirstMemberOfType("g", NodeType::VarDeclaration), varG);
    EXPECT_EQ(doc->findFirstMemberOfType("m", NodeType::MethodDeclaration), nullptr);
    EXPECT_EQ(doc->findFirstMember("m"), nullptr);
    EXPECT_EQ(doc->findFirstMember("+"), nullptr);
    EXPECT_TRUE(doc->findMembers("absent").empty());
}

TEST(Document, EmptyMemberPointersAreSkipped) {
    VarDeclPtr g = field("g");
    DocPtr doc = Document::create("s", {nullptr, g});
    EXPECT_EQ(doc->findFirstMember("g"), g);
    EXPECT_EQ(doc->findMembers("g").size(), 1u);
    EXPECT_EQ(doc->findFirstMemberOfType("g", NodeType::VarDeclaration), g);
    // removeInvalidMembers keeps the null entry; lookups merely step over it.
    doc->removeInvalidMembers();
    EXPECT_EQ(doc->getMembers().size(), 2u);
}

// ---- ModelDeclaration: lookups ----

namespace {

// Base:    Zeta, x, speed, run()
// Derived: x, wheel.speed = ..., dup, dup()
struct Hierarchy {
    // Members are initialized in declaration order, so base is built before derived, which takes
    // it as its base. Moving derived above base would pass base before it is constructed.
    VarDeclPtr baseZeta = field("Zeta"), baseX = field("x"), baseSpeed = field("speed");
    MethodDeclPtr baseRun = method("run");
    VarDeclPtr derivedX = field("x");
    VarAssignPtr wheelSpeed = assignment({"wheel", "speed"});
    VarDeclPtr dupField = field("dup");
    MethodDeclPtr dupMethod = method("dup");
    ModelDeclPtr base = model("Base", {baseZeta, baseX, baseSpeed, baseRun});
    ModelDeclPtr derived = model("Derived", {derivedX, wheelSpeed, dupField, dupMethod}, base);
};

} // namespace

// findFirstMember searches own members in order, then the base chain. Unlike the Document lookup,
// it also returns methods and assignments.
TEST(ModelDeclaration, FindFirstMemberNearestWins) {
    Hierarchy h;
    struct Case {
        const char* name;
        NodePtr expected;
    };
    const Case cases[] = {
        {"x", h.derivedX},       // own field over the base's
        {"speed", h.wheelSpeed}, // an assignment is found by its last segment
        {"dup", h.dupField},     // the earlier member within a model
        {"run", h.baseRun},      // falls through to the base
        {"wheel", nullptr},      // only the last segment counts
        {"absent", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.derived->findFirstMember(c.name), c.expected) << c.name;
}

TEST(ModelDeclaration, FindFirstMemberOfAndExcludingAKind) {
    Hierarchy h;
    // The VarDeclaration filter passes over wheelSpeed in Derived and reaches Base's speed.
    // Excluding VarDeclaration for x finds nothing, because both x nodes are fields.
    EXPECT_EQ(h.derived->findFirstMemberOfType("speed", NodeType::VarDeclaration), h.baseSpeed);
    EXPECT_EQ(h.derived->findFirstMemberOfType("speed", NodeType::VarAssignment), h.wheelSpeed);
    EXPECT_EQ(h.derived->findFirstMemberOfType("dup", NodeType::MethodDeclaration), h.dupMethod);
    EXPECT_EQ(h.derived->findFirstMemberOfType("run", NodeType::VarDeclaration), nullptr);
    EXPECT_EQ(h.derived->findFirstMemberExcludeType("speed", NodeType::VarAssignment), h.baseSpeed);
    EXPECT_EQ(h.derived->findFirstMemberExcludeType("dup", NodeType::VarDeclaration), h.dupMethod);
    EXPECT_EQ(h.derived->findFirstMemberExcludeType("x", NodeType::VarDeclaration), nullptr);
}

TEST(ModelDeclaration, FindMembersIsBaseFirstAndShadowsNothing) {
    Hierarchy h;
    VarDeclPtr topX = field("x");
    ModelDeclPtr top = model("Top", {topX}, h.derived);
    // The walk from Top gathers base members first, so the nearest model's node comes last.
    EXPECT_EQ(top->findMembers("x"), (std::vector<NodePtr>{h.baseX, h.derivedX, topX}));
    EXPECT_EQ(h.derived->findMembers("dup"), (std::vector<NodePtr>{h.dupField, h.dupMethod}));
    EXPECT_EQ(h.derived->findMembers("speed"), (std::vector<NodePtr>{h.baseSpeed})); // no assignments
    EXPECT_TRUE(h.derived->findMembers("wheel").empty());
}

TEST(ModelDeclaration, OuterMembersOnePerNameNearestFirstInByteOrder) {
    Hierarchy h;
    // One node per name, sorted by name bytes, so uppercase Zeta comes before dup. Each name keeps
    // its nearest node, and within a model the earlier one (dupField over dupMethod). wheelSpeed
    // is not listed, so speed comes from Base.
    EXPECT_EQ(h.derived->getOuterMembers(),
              (std::vector<NodePtr>{h.baseZeta, h.dupField, h.baseRun, h.baseSpeed, h.derivedX}));
    EXPECT_EQ(h.base->getOuterMembers(), (std::vector<NodePtr>{h.baseZeta, h.baseRun, h.baseSpeed, h.baseX}));
}

TEST(ModelDeclaration, OwnMembersCountAndRemoval) {
    Hierarchy h;
    EXPECT_EQ(h.derived->getMembers().size(), 4u);
    // countMembers counts the whole chain, 4 own members plus 4 in Base, while getMembers holds
    // only the own ones.
    EXPECT_EQ(h.derived->countMembers(), 8u);
    h.dupMethod->setValid(false);
    h.derived->removeInvalidMembers();
    h.derived->removeMember(h.baseX); // not an own member: nothing changes
    EXPECT_EQ(h.derived->getMembers(), (std::vector<NodePtr>{h.derivedX, h.wheelSpeed, h.dupField}));
    h.derived->removeMember(h.derivedX);
    EXPECT_EQ(h.derived->findFirstMember("x"), h.baseX);
    // Invalidating and removing Derived's members leaves Base untouched.
    EXPECT_TRUE(h.base->isValid());
}

// A and B name each other as base, yet every walk ends with each model visited once. That gives
// two members in all, and findMembers lists B's node before A's.
TEST(ModelDeclaration, CycleOfBaseModelsEndsTheWalks) {
    VarDeclPtr a1 = field("shared"), b1 = field("shared");
    ModelDeclPtr a = model("A", {a1});
    ModelDeclPtr b = model("B", {b1}, a);
    a->setExtends(b);

    EXPECT_EQ(a->findFirstMember("absent"), nullptr);
    EXPECT_EQ(a->findFirstMemberOfType("absent", NodeType::VarDeclaration), nullptr);
    EXPECT_EQ(a->findFirstMemberExcludeType("absent", NodeType::MethodDeclaration), nullptr);
    EXPECT_EQ(a->findFirstMember("shared"), a1);
    EXPECT_EQ(a->findMembers("shared"), (std::vector<NodePtr>{b1, a1}));
    EXPECT_EQ(a->getOuterMembers(), (std::vector<NodePtr>{a1}));
    EXPECT_EQ(a->countMembers(), 2u);
    EXPECT_TRUE(a->isAssignableTo(b));
    EXPECT_FALSE(a->isAssignableTo(model("C")));

    a->setExtends(nullptr); // let both go
}

TEST(ModelDeclaration, EmptyMemberAndAnnotationPointersAreSkipped) {
    VarDeclPtr x = field("x");
    AnnotationPtr doc = Annotation::create(id("doc"), nullptr);
    ModelDeclPtr base = model("Base", {nullptr, x});
    ModelDeclPtr m = ModelDeclaration::create({}, id("M"), {}, {nullptr, doc}, {nullptr});
    m->setExtends(base);
    EXPECT_EQ(m->findFirstMember("x"), x);
    EXPECT_EQ(m->findFirstMemberOfType("x", NodeType::VarDeclaration), x);
    EXPECT_EQ(m->findMembers("x"), (std::vector<NodePtr>{x}));
    EXPECT_EQ(m->getOuterMembers(), (std::vector<NodePtr>{x}));
    EXPECT_EQ(m->findAnnotations("doc"), (std::vector<AnnotationPtr>{doc}));
    // Null members and annotations are skipped by lookups but not removed: the null member
    // survives removeInvalidMembers.
    m->removeInvalidMembers();
    EXPECT_EQ(m->getMembers().size(), 1u);
}

TEST(ModelDeclaration, AssignmentWithoutSegmentsMatchesNothing) {
    ModelDeclPtr m = model("M", {VarAssignment::create({}, nullptr)});
    // With no segments there is no last segment to compare, so even the empty name finds nothing.
    EXPECT_EQ(m->findFirstMember(""), nullptr);
}

// ---- ModelDeclaration: names, keys and other data ----

TEST(ModelDeclaration, QualifiedNamesAndKeys) {
    struct Case {
        bool hasDocument;
        std::vector<std::string> ns;
        std::string colons, dots, skipFirst, key;
    };
    const Case cases[] = {
        {false, {}, "Vec3", "Vec3", "Vec3", "Vec3"},
        {true, {}, "Vec3", "Vec3", "Vec3", "Vec3"},
        {true, {"Math"}, "Math::Vec3", "Math.Vec3", "Vec3", "Math_Vec3"},
        {true, {"A", "B", "C"}, "A::B::C::Vec3", "A.B.C.Vec3", "B::C::Vec3", "A_B_C_Vec3"},
    };
    // Without a document, or with an empty namespace, every form is the bare name. toString uses
    // dots and toKey uses underscores, for example A_B_C_Vec3.
    for (const Case& c : cases) {
        ModelDeclPtr m = model("Vec3");
        if (c.hasDocument)
            m->setOwningDocument(document(c.ns));
        EXPECT_EQ(m->getNameWithNamespace("::"), c.colons);
        EXPECT_EQ(m->getNameWithNamespace("."), c.dots);
        EXPECT_EQ(m->toString(), c.dots);
        EXPECT_EQ(m->toKey(), c.key);
        EXPECT_EQ(m->getNameWithNamespaceSkipFirst("::"), c.skipFirst);
    }
}

TEST(ModelDeclaration, CreateKeepsTokensAndLinksNothing) {
    Token qualifier(TokenType::Const, "const", 2, 1);
    Token name(TokenType::Identifier, "Gravity", 2, 7);
    std::vector<Token> extends = {id("Physics"), id("Constants")};
    AnnotationPtr note = Annotation::create(id("note"), nullptr);
    VarDeclPtr g = field("g");
    ModelDeclPtr m = ModelDeclaration::create(qualifier, name, extends, {note}, {g});

    // Only a Const qualifier makes isConst true; a Static qualifier does not.
    EXPECT_TRUE(m->isConst());
    EXPECT_EQ(m->getQualifierToken(), qualifier);
    EXPECT_EQ(m->getNameToken(), name);
    EXPECT_EQ(m->getName(), "Gravity");
    EXPECT_EQ(m->getExtendsSegments().size(), 2u);
    // The extends segments are joined with dots but not resolved, so getExtends stays empty until
    // setExtends.
    EXPECT_EQ(m->extendsSegmentsAsString(), "Physics.Constants");
    EXPECT_EQ(m->getExtends(), nullptr);
    EXPECT_EQ(m->getOwningDocument(), nullptr);
    EXPECT_EQ(m->getSourceIdOrDefault(), "");
    EXPECT_TRUE(m->getTopologicalSort().empty());
    // create sets no owning model on its members or annotations.
    EXPECT_EQ(g->getOwningModel(), nullptr);
    EXPECT_EQ(note->getOwningModel(), nullptr);

    // Once a document is set, the source id comes from it.
    m->setOwningDocument(Document::create("gravity.tam", {}));
    EXPECT_EQ(m->getSourceIdOrDefault(), "gravity.tam");
    EXPECT_FALSE(model("Plain")->isConst());
    EXPECT_FALSE(ModelDeclaration::create(Token(TokenType::Static, "static", 1, 1), id("S"), {}, {}, {})->isConst());
}

TEST(ModelDeclaration, FindAnnotationsByIdentifierInOrder) {
    AnnotationPtr first = Annotation::create(id("unit"), nullptr);
    AnnotationPtr other = Annotation::create(id("doc"), nullptr);
    AnnotationPtr second = Annotation::create(id("unit"), nullptr);
    ModelDeclPtr m = ModelDeclaration::create({}, id("M"), {}, {first, other}, {});
    m->appendToAnnotations(second);
    EXPECT_EQ(m->getAnnotations().size(), 3u);
    // Matching is on the exact identifier, so Unit finds nothing, and the appended annotation
    // follows the created ones.
    EXPECT_EQ(m->findAnnotations("unit"), (std::vector<AnnotationPtr>{first, second}));
    EXPECT_TRUE(m->findAnnotations("Unit").empty());
}

TEST(ModelDeclaration, TopologicalSortIsStoredAsACopy) {
    ModelDeclPtr m = model("M");
    std::vector<SortedAssignmentPtr> order = {SortedAssignment::create({}, {}, 0, 0, 0, true, nullptr, nullptr),
                                              SortedAssignment::create({}, {}, 1, 0, 0, false, nullptr, nullptr)};
    m->setTopologicalSort(order);
    // Shrinking the caller's vector leaves the stored order intact, so setTopologicalSort keeps
    // its own copy.
    order.pop_back();
    ASSERT_EQ(m->getTopologicalSort().size(), 2u);
    EXPECT_EQ(m->getTopologicalSort()[1]->getDegree(), 1);
}

TEST(ModelDeclaration, AssignableToItselfAndItsAncestorsByIdentity) {
    ModelDeclPtr root = model("Root");
    ModelDeclPtr mid = model("Mid", {}, root);
    ModelDeclPtr leaf = model("Leaf", {}, mid);
    struct Case {
        ModelDeclPtr from;
        TypePtr to;
        bool expected;
    };
    // Assignability follows the base chain by node identity. A model with the same name elsewhere,
    // a primitive, a method or no type at all each fail.
    const Case cases[] = {
        {leaf, leaf, true},
        {leaf, mid, true},
        {leaf, root, true},
        {root, leaf, false},
        {leaf, model("Root"), false}, // same name, other node
        {leaf, primitive(PrimitiveTypeType::Real), false},
        {leaf, method("Leaf"), false},
        {leaf, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->isAssignableTo(c.to), c.expected)
            << c.from->getName() << " to " << (c.to ? c.to->toString() : "<none>");
}

// ---- PrimitiveType ----

TEST(PrimitiveType, NamesAndKeys) {
    struct Case {
        PrimitiveTypeType type;
        const char* name;
    };
    const Case cases[] = {
        {PrimitiveTypeType::Real, "Real"},
        {PrimitiveTypeType::Int, "Int"},
        {PrimitiveTypeType::Bool, "Bool"},
        {PrimitiveTypeType::String, "String"},
        {static_cast<PrimitiveTypeType>(7), "<Unknown primitive type>"},
    };
    // The value 7 lies outside the four named kinds and falls back to the unknown name in both
    // toString and toKey.
    for (const Case& c : cases) {
        PrimitiveTypePtr type = primitive(c.type);
        EXPECT_EQ(type->getTypeType(), c.type);
        EXPECT_EQ(type->toString(), c.name);
        EXPECT_EQ(type->toKey(), c.name);
    }
    // Each create returns a distinct object, even for the same kind.
    EXPECT_NE(primitive(PrimitiveTypeType::Real), primitive(PrimitiveTypeType::Real));
}

TEST(PrimitiveType, AssignableToSameTypeAndIntToReal) {
    using P = PrimitiveTypeType;
    struct Case {
        P from, to;
        bool expected;
    };
    // Only Int widens to Real; every other pair must match exactly.
    const Case cases[] = {
        {P::Int, P::Real, true},   {P::Real, P::Int, false},   {P::Bool, P::Bool, true},
        {P::Real, P::Real, true},  {P::String, P::Int, false}, {P::Int, P::Bool, false},
        {P::String, P::String, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(primitive(c.from)->isAssignableTo(primitive(c.to)), c.expected)
            << static_cast<int>(c.from) << " to " << static_cast<int>(c.to);
    // A model named Real is not the primitive Real.
    EXPECT_FALSE(primitive(P::Real)->isAssignableTo(model("Real")));
    EXPECT_FALSE(primitive(P::Real)->isAssignableTo(nullptr));
}

// ---- OperatorOverload ----

TEST(OperatorOverload, KeysFromDocumentNamespaceSymbolAndFirstTwoOperands) {
    DocPtr math = document({"Math"});
    ModelDeclPtr vec3 = model("Vec3");
    vec3->setOwningDocument(math);
    ModelDeclPtr quat = model("Quat");
    quat->setOwningDocument(math);
    ModelDeclPtr nested = model("Frame");
    nested->setOwningDocument(document({"A", "B"}));
    TypePtr real = primitive(PrimitiveTypeType::Real);

    struct Case {
        DocPtr document;
        std::string symbol;
        std::vector<TypePtr> operands;
        std::string key;
    };
    // A key is the document namespace joined with ::, then operator_ and the token's symbol, then
    // the dotted names of at most the first two operand types. For example, {real, quat} under
    // Math gives Math::operator_*::Real::Math.Quat. The third operand of / is dropped, an empty
    // namespace leaves a leading ::, an operand's own namespace does not change the prefix, and
    // with no document the key is empty.
    const Case cases[] = {
        {math, "+", {vec3, vec3}, "Math::operator_+::Math.Vec3::Math.Vec3"},
        {math, "*", {real, quat}, "Math::operator_*::Real::Math.Quat"},
        {math, "*", {quat, real}, "Math::operator_*::Math.Quat::Real"},
        {math, "-", {vec3}, "Math::operator_-::Math.Vec3"},
        {math, "/", {vec3, real, quat}, "Math::operator_/::Math.Vec3::Real"},
        {math, "+", {}, "Math::operator_+"},
        {document({}), "+", {real, real}, "::operator_+::Real::Real"},
        {document({"Physics"}), "+", {vec3, vec3}, "Physics::operator_+::Math.Vec3::Math.Vec3"},
        {document({"A", "B"}), "-", {nested}, "A::B::operator_-::A.B.Frame"},
        {nullptr, "+", {vec3, vec3}, ""},
    };
    for (const Case& c : cases) {
        std::vector<ParamPtr> parameters;
        for (const TypePtr& operand : c.operands)
            parameters.push_back(param(operand));
        OpOverloadPtr overload =
            OperatorOverload::create(Token(TokenType::Operator, std::string(c.symbol), 1, 1), parameters, {});
        // Set after create; the key prefix comes from this document alone.
        overload->setOwningDocument(c.document);
        EXPECT_EQ(overload->toKey(), c.key);
    }
}

TEST(OperatorOverload, AccessorsAndIncompleteOperands) {
    DocPtr math = document({"Math"});
    TypePtr real = primitive(PrimitiveTypeType::Real);
    Token plus(TokenType::Plus, "+", 4, 2);
    OpOverloadPtr overload = OperatorOverload::create(plus, {nullptr, param(real)}, {id("Real")});
    overload->setOwningDocument(math);
    overload->setReturnType(real);
    EXPECT_EQ(overload->getOpToken(), plus);
    EXPECT_EQ(overload->getReturnTypeSegments().size(), 1u);
    EXPECT_EQ(overload->getReturnType(), real);
    EXPECT_EQ(overload->getOwningDocument(), math);
    // An empty parameter pointer is passed over.
    EXPECT_EQ(overload->toKey(), "Math::operator_+::Real");
    // An operand without a bound type spells as nothing.
    overload->appendToParameters(Parameter::create(id("q"), {id("Real")}));
    EXPECT_EQ(overload->getParameters().size(), 3u);
    // q has no bound type, so its spelling is empty and the key ends in ::. The null entry still
    // counts in getParameters, which gives three.
    EXPECT_EQ(overload->toKey(), "Math::operator_+::Real::");
}
