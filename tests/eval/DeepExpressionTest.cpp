// Expressions nested far deeper than any stack holds are refused with
// ExpressionTooDeep instead of overflowing the stack, on the main thread and on
// a thread with a small stack; shallow ones of the same shapes still evaluate.
#include "EvalFixtures.h"

#include <tamble/Evaluator.h>
#include <tamble/ExpressionEvaluator.h>
#include <tamble/ExpressionTooDeep.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using namespace Tamble;
using namespace EvalTest;
using Tamble::Core::ExpressionEvaluator;
using Tamble::Core::ExpressionTooDeep;

namespace {

// Far past the depth the evaluator accepts, so every shape must be refused with ExpressionTooDeep.
constexpr size_t kDeep = 100000;
// Shallow enough to evaluate normally; the expected values use it too, for example the left-nested
// sum gives 1 + 40 = 41.
constexpr size_t kShallow = 40;
// One MiB, given to pthread_attr_setstacksize; the deep trees must still be refused on a stack
// this size, so the refusal has to come before the recursion uses up that much stack.
constexpr size_t kSmallStack = 1024 * 1024;

// Registered as the static method called by the call shape; it returns its first argument, and
// at() throws if none is given.
Any identity(std::vector<Any> args) { return args.at(0); }

// Runs `job` on a new thread with a stack of `bytes` and waits for it.
void onThreadWithStack(size_t bytes, const std::function<void()>& job) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create needs;
    // the job arrives through the void* argument.
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // pthread_create takes a non-const void*, and run casts it straight back to a const pointer,
    // so the job itself is never modified.
    int created = pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&job));
    // The attributes are needed only while the thread is being created, so they are destroyed
    // whether or not creation succeeded.
    pthread_attr_destroy(&attributes);
    // ASSERT in a void function returns early, so a failed create skips the join on a thread that
    // was never started.
    ASSERT_EQ(created, 0);
    // The join blocks until the job ends, which keeps everything the caller's job captured by
    // reference alive while the job runs.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// The nodes of deep chains, bottom first. Destroying the top of a 100,000-deep
// chain would destroy every level below it recursively, so they are released
// from the top down, each level while the one below is still held here.
class DeepNodes {
public:
    DeepNodes() = default;
    DeepNodes(const DeepNodes&) = delete;
    DeepNodes& operator=(const DeepNodes&) = delete;
    ~DeepNodes() { release(); }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node) {
        // Holds a second reference and returns the node, so add() can wrap a create call inline.
        m_levels.push_back(node);
        return node;
    }

    // Popping one element at a time fixes the order to top first. When each top level is
    // destroyed, the level below it is still held here, so its destruction frees that one level
    // only.
    void release() {
        while (!m_levels.empty())
            m_levels.pop_back();
    }

private:
    // Levels in the order add() received them, so a chain built by nest() runs from bottom to top.
    std::vector<NodePtr> m_levels;
};

// One shape of nesting: `build` nests `depth` levels; `expected` is the value
// of a shallow one.
struct Shape {
    std::string name;
    std::function<ExprPtr(size_t depth)> build;
    // Used only for shallow depths; deep trees are compared with an empty Any and expected to be
    // refused before any value exists.
    std::function<Any(size_t depth)> expected;
};

class DeepEval : public EvalFixture {
protected:
    void SetUp() override {
        // The call shape's identityMethod is declared in model Util of document Deep, and it is
        // registered under that name.
        context->registerStaticMethod("Deep::Util::identity", identity);
        ev.setCurrentDocument(doc);
        // "this" holds itself as "next" (cut in TearDown).
        self->setDynamic("next", Any::fromObject(self));
        ev.setThis(self);
    }

    void TearDown() override {
        // Clearing next breaks the self cycle so that self can be freed.
        self->setDynamic("next", Any());
        // The builder's field values may hold the top of a chain.
        t.release();
        // Releases the chains top first before the base TearDown runs, rather than leaving them to
        // member destruction.
        deep.release();
        EvalFixture::TearDown();
    }

    Token token(TokenType type, const std::string& lexeme) { return t.token(type, lexeme); }

    // Every literal is held in deep and typed Real, so every shape's operands are Real.
    ConstantPtr one() {
        ConstantPtr literal = deep.add(Constant::create(token(TokenType::Number, "1.0")));
        literal->setType(real);
        return literal;
    }

    template <class Wrap>
    ExprPtr nest(size_t depth, ExprPtr bottom, Wrap wrap) {
        ExprPtr expression = std::move(bottom);
        for (size_t i = 0; i < depth; ++i)
            expression = deep.add(wrap(expression));
        return expression;
    }

    std::vector<Shape> shapes() {
        return {
            {"left-nested Real +",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& inner) {
                     // The inner expression becomes the left operand, so depth 3 gives ((1+1)+1)+1
                     // = 4, which is 1 + depth.
                     BinaryOpPtr sum = BinaryOp::create(inner, one(), token(TokenType::Operator, "+"));
                     sum->setType(real);
                     // Every level takes its first token from the innermost literal;
                     // RefusalNamesTheFirstTokenOfTheNodeRefused relies on this to know where the
                     // refusal points.
                     sum->setFirstToken(inner->getFirstToken());
                     return sum;
                 });
             },
             [](size_t depth) { return Any(1.0 + static_cast<double>(depth)); }},
            {"right-nested Real *",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& inner) {
                     // 1*(1*(...)) is 1 at any depth.
                     BinaryOpPtr product = BinaryOp::create(one(), inner, token(TokenType::Operator, "*"));
                     product->setType(real);
                     return product;
                 });
             },
             [](size_t) { return Any(1.0); }},
            {"unary minus",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& inner) {
                     // Each level flips the sign, so an even depth gives 1.0 and an odd depth
                     // gives -1.0; at 40 the result is 1.0.
                     UnaryPtr negation = Unary::create(token(TokenType::Operator, "-"), inner);
                     negation->setType(real);
                     return negation;
                 });
             },
             [](size_t depth) { return Any(depth % 2 == 0 ? 1.0 : -1.0); }},
            {"member path this.next.next...",
             [&](size_t depth) {
                 // The bottom is this, and each level reads next, typed Node; because next is
                 // self, every level yields self.
                 return nest(depth, deep.add(t.thisRef()), [&](const ExprPtr& receiver) {
                     MemberAccessPtr access = MemberAccess::create(receiver, token(TokenType::Identifier, "next"));
                     access->setMember(next);
                     access->setType(node);
                     return access;
                 });
             },
             [&](size_t) { return Any::fromObject(self); }},
            {"call arguments identity(identity(...))",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& argument) {
                     CallPtr call = Call::create(callee, {argument});
                     call->setMethod(identityMethod);
                     call->setType(real);
                     return call;
                 });
             },
             [](size_t) { return Any(1.0); }},
            {"array elements [[[...]]]",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& element) {
                     // The expected value wraps 1.0 in one vector per level, so depth 2 gives
                     // [[1.0]].
                     return Array::create({element}, token(TokenType::LeftBracket, "["),
                                          token(TokenType::RightBracket, "]"));
                 });
             },
             [](size_t depth) {
                 Any value(1.0);
                 for (size_t i = 0; i < depth; ++i)
                     value = Any(std::vector<Any>{value});
                 return value;
             }},
            {"index [0][[0][...]]",
             [&](size_t depth) {
                 ConstantPtr zero = deep.add(t.intLit("0"));
                 // zeros is the one-element array [0], and each level indexes it with the previous
                 // level. Every index is therefore 0, and every result is the Int 0.
                 return nest(depth, zero, [&](const ExprPtr& index) {
                     IndexingPtr indexing = Indexing::create(zeros, index);
                     indexing->setType(t.intType());
                     return indexing;
                 });
             },
             [](size_t) { return Any(int64_t{0}); }},
            {"globals, each the previous one",
             [&](size_t depth) {
                 return nest(depth, one(), [&](const ExprPtr& value) {
                     // Each level declares a global g whose value is the previous level, and
                     // returns a name bound to that declaration. Evaluating the name evaluates the
                     // declaration's value, so the chain continues through the names.
                     VarDeclPtr global = deep.add(
                         VarDeclaration::create(token(TokenType::Identifier, "g"), Token(), {}, value));
                     global->setType(real);
                     ConstantPtr name = Constant::create(token(TokenType::Identifier, "g"));
                     name->setBoundNode(global);
                     name->setType(real);
                     return name;
                 });
             },
             [](size_t) { return Any(1.0); }},
        };
    }

    // "value" and whether it is the expected one, or "too deep".
    std::string outcome(ExpressionEvaluator& evaluator, const ExprPtr& expression, const Any& expected) {
        // Returns strings rather than asserting, so the same helper also works on the thread,
        // where outcomes are collected and checked after the join.
        try {
            Any value = evaluator.evalDynamic(expression);
            return value == expected ? "value" : "wrong value";
        } catch (const ExpressionTooDeep& refused) {
            // rfind from position 0 is a prefix test, so the message must begin with this text.
            return std::string(refused.what()).rfind("Expression nested too deeply at line ", 0) == 0
                ? "too deep"
                : "too deep, other message";
        }
    }

    // Fields are initialised in declaration order after the base fixture's members, so t, context
    // and reporter are already usable here.
    DocPtr doc = t.document("Deep");
    PrimitiveTypePtr real = t.realType();
    ModelDeclPtr node = t.model(doc, "Node");
    VarDeclPtr next = t.field(node, "next", node);
    ModelDeclPtr util = t.model(doc, "Util");
    MethodDeclPtr identityMethod = t.staticMethod(util, "identity", real, {real});
    ConstantPtr callee = t.name("identity", identityMethod, identityMethod);
    ExprPtr zeros = t.array({t.intLit("0")});
    // Handed to keep(), so the base TearDown breaks the tree rooted at self as well.
    ObjectPtr self = keep(std::make_shared<Object>());
    DeepNodes deep;
    ExpressionEvaluator ev{context, reporter};
};

} // namespace

// Each shape is evaluated deep and then shallow on the same evaluator, which shows that a refusal
// leaves the evaluator usable.
TEST_F(DeepEval, DeepNestingIsRefusedAndShallowEvaluatesOnTheMainThread) {
    for (const Shape& shape : shapes()) {
        EXPECT_EQ(outcome(ev, shape.build(kDeep), Any()), "too deep") << shape.name;
        // The evaluator is whole again afterwards.
        EXPECT_EQ(outcome(ev, shape.build(kShallow), shape.expected(kShallow)), "value") << shape.name;
    }
    // The refusal is thrown rather than reported, so the reporter stays empty.
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(DeepEval, DeepNestingIsRefusedAndShallowEvaluatesOnAOneMebibyteStack) {
    // The trees are built on the main thread, so only evaluation runs on the small stack.
    std::vector<Shape> all = shapes();
    std::vector<ExprPtr> deepTrees, shallowTrees;
    for (const Shape& shape : all) {
        deepTrees.push_back(shape.build(kDeep));
        shallowTrees.push_back(shape.build(kShallow));
    }
    std::vector<std::string> deepOutcomes, shallowOutcomes;
    onThreadWithStack(kSmallStack, [&] {
        // A separate evaluator, created on the thread itself, shares the fixture's context and
        // reporter; this is set to self for the member path shape.
        ExpressionEvaluator onThread{context, reporter};
        onThread.setThis(self);
        for (size_t i = 0; i < all.size(); ++i) {
            deepOutcomes.push_back(outcome(onThread, deepTrees[i], Any()));
            shallowOutcomes.push_back(outcome(onThread, shallowTrees[i], all[i].expected(kShallow)));
        }
    });
    // If the job ended early, the outcome lists would be short, and the indexing below would run
    // past their end.
    ASSERT_EQ(deepOutcomes.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(deepOutcomes[i], "too deep") << all[i].name;
        EXPECT_EQ(shallowOutcomes[i], "value") << all[i].name;
    }
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}

TEST_F(DeepEval, RefusalNamesTheFirstTokenOfTheNodeRefused) {
    ExprPtr top = shapes()[0].build(kDeep);
    const Expression* level = top.get();
    // Follows left operands down to the innermost literal, whose token the refusal must name.
    while (level->isBinaryOp())
        level = static_cast<const BinaryOp*>(level)->lhs().get();
    const Token& bottom = level->firstToken();
    try {
        ev.evalDynamic(top);
        // This line is reached only if evaluation returned normally instead of throwing.
        ADD_FAILURE() << "not refused";
    } catch (const ExpressionTooDeep& refused) {
        // Every level of a left-nested sum starts at the innermost literal.
        EXPECT_EQ(refused.getLine(), bottom.line);
        EXPECT_EQ(refused.getColumn(), bottom.column);
    }
}

TEST_F(DeepEval, ModelEvaluationThrowsForADeepFieldValueAndWorksAfterwards) {
    ModelDeclPtr plant = t.model(doc, "Plant");
    t.field(plant, "x", real, shapes()[0].build(kDeep));
    t.sortInDeclarationOrder(plant);
    ModelDeclPtr small = t.model(doc, "Small");
    t.field(small, "x", real, shapes()[0].build(kShallow));
    t.sortInDeclarationOrder(small);

    Core::Evaluator evaluator(context, reporter);
    // ExpressionTooDeep leaves evalModel instead of being reported, so the error count stays at
    // zero.
    EXPECT_THROW(evaluator.evalModel(plant), ExpressionTooDeep);
    ObjectPtr root = keep(evaluator.evalModel(small));
    ASSERT_TRUE(root);
    // The same evaluator then evaluates Small's field as 1 + 40 = 41.
    EXPECT_EQ(root->getDynamic("x"), Any(1.0 + kShallow));
    EXPECT_EQ(reporter->getErrorCount(), 0u);
}
