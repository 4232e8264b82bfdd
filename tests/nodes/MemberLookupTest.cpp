// Member lookups by name along a model and its bases, answered by each
// model's member index and one base-chain walk, checked against the plain
// scans they replaced on random models: random bases (cycles included),
// repeated names, fields, methods, assignments and other nodes, and changes
// to the tree after lookups have been made.
#include <tamble/BaseChain.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Parameter.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Tamble;

namespace {

Token id(std::string lexeme) { return Token(TokenType::Identifier, std::move(lexeme), 1, 1); }

// ---- the scans the index replaced ----

std::vector<const ModelDeclaration*> scanChain(const ModelDeclaration* model) {
    std::vector<const ModelDeclaration*> chain;
    while (model && std::find(chain.begin(), chain.end(), model) == chain.end()) {
        chain.push_back(model);
        model = model->getExtends().get();
    }
    return chain;
}

bool namedFieldOrMethod(const NodePtr& member, const std::string& name) {
    if (member->isVarDeclaration())
        return member->asVarDeclaration()->getName() == name;
    if (member->isMethodDeclaration())
        return member->asMethodDeclaration()->getName() == name;
    return false;
}

bool matchesFirst(const NodePtr& member, const std::string& name) {
    if (member->isVarAssignment()) {
        const std::vector<Token>& segments = member->asVarAssignment()->getTargetSegments();
        return !segments.empty() && segments.back().lexeme == name;
    }
    return namedFieldOrMethod(member, name);
}

template <typename Test>
NodePtr scanFirst(const ModelDeclaration* model, const std::string& name, Test test) {
    for (const ModelDeclaration* level : scanChain(model))
        for (const NodePtr& member : level->getMembers())
            if (member && test(member) && matchesFirst(member, name))
                return member;
    return nullptr;
}

std::vector<NodePtr> scanMembers(const ModelDeclaration* model, const std::string& name) {
    std::vector<const ModelDeclaration*> chain = scanChain(model);
    std::vector<NodePtr> found;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
        for (const NodePtr& member : (*level)->getMembers())
            if (member && namedFieldOrMethod(member, name))
                found.push_back(member);
    return found;
}

std::vector<NodePtr> scanOuterMembers(const ModelDeclaration* model) {
    std::map<std::string, NodePtr> members;
    for (const ModelDeclaration* level : scanChain(model))
        for (const NodePtr& member : level->getMembers()) {
            if (!member)
                continue;
            if (member->isVarDeclaration())
                members.emplace(member->asVarDeclaration()->getName(), member);
            else if (member->isMethodDeclaration())
                members.emplace(member->asMethodDeclaration()->getName(), member);
        }
    std::vector<NodePtr> outer;
    for (auto& entry : members)
        outer.push_back(entry.second);
    return outer;
}

size_t scanCount(const ModelDeclaration* model) {
    size_t count = 0;
    for (const ModelDeclaration* level : scanChain(model))
        count += level->getMembers().size();
    return count;
}

// ---- random models ----

const std::vector<std::string> kNames = {"a", "b", "c", "d"};
const std::vector<NodeType> kKinds = {NodeType::VarDeclaration, NodeType::MethodDeclaration, NodeType::VarAssignment,
                                      NodeType::Parameter, NodeType::ModelDeclaration};

class RandomModels {
public:
    explicit RandomModels(unsigned seed) : m_random(seed) {
        size_t count = 1 + pick(6);
        for (size_t i = 0; i < count; ++i) {
            std::vector<NodePtr> members;
            for (size_t k = pick(9); k > 0; --k)
                members.push_back(member());
            models.push_back(ModelDeclaration::create({}, id("M" + std::to_string(i)), {}, {}, members));
        }
        for (const ModelDeclPtr& model : models)
            model->setExtends(base());
    }

    ~RandomModels() {
        for (const ModelDeclPtr& model : models)
            model->setExtends(nullptr);
    }

    // One change of the kinds a host can make after building the tree.
    void change() {
        ModelDeclPtr model = models[pick(models.size())];
        std::vector<NodePtr> members = model->getMembers();
        switch (pick(5)) {
        case 0:
            // Now and then a member another model lists too, so that a rename shows in both.
            model->appendToMembers(pick(3) == 0 ? listedElsewhere() : member());
            break;
        case 1:
            if (!members.empty())
                model->removeMember(members[pick(members.size())]);
            break;
        case 2:
            for (const NodePtr& node : members)
                if (node && pick(3) == 0)
                    node->setValid(false);
            model->removeInvalidMembers();
            break;
        case 3:
            for (const NodePtr& node : members)
                if (node && node->isVarDeclaration() && pick(2) == 0)
                    node->asVarDeclaration()->setName(name());
            break;
        default:
            model->setExtends(base());
        }
    }

    std::vector<ModelDeclPtr> models;

private:
    size_t pick(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(m_random); }
    std::string name() { return kNames[pick(kNames.size())]; }

    NodePtr member() {
        switch (pick(7)) {
        case 0:
        case 1:
            return VarDeclaration::create(id(name()), {}, {}, nullptr);
        case 2:
            return MethodDeclaration::create({}, id(name()), {}, {});
        case 3: {
            std::vector<Token> segments;
            for (size_t k = pick(3); k > 0; --k)
                segments.push_back(id(name()));
            return VarAssignment::create(segments, nullptr);
        }
        case 4:
            return Parameter::create(id(name()), {});
        case 5:
            return nullptr;
        default:
            return ModelDeclaration::create({}, id(name()), {}, {}, {});
        }
    }

    ModelDeclPtr base() { return pick(4) == 0 ? nullptr : models[pick(models.size())]; }

    NodePtr listedElsewhere() {
        const std::vector<NodePtr>& members = models[pick(models.size())]->getMembers();
        return members.empty() ? member() : members[pick(members.size())];
    }

    std::mt19937 m_random;
};

void expectSameAsScan(const std::vector<ModelDeclPtr>& models, const std::string& where) {
    for (const ModelDeclPtr& model : models) {
        SCOPED_TRACE(where + " " + model->getName());
        const ModelDeclaration* m = model.get();
        for (std::string name : {"a", "b", "c", "d", "e"}) {
            EXPECT_EQ(model->findFirstMember(name), scanFirst(m, name, [](const NodePtr&) { return true; })) << name;
            for (NodeType kind : kKinds) {
                EXPECT_EQ(model->findFirstMemberOfType(name, kind),
                          scanFirst(m, name, [kind](const NodePtr& n) { return n->getNodeType() == kind; }))
                    << name;
                EXPECT_EQ(model->findFirstMemberExcludeType(name, kind),
                          scanFirst(m, name, [kind](const NodePtr& n) { return n->getNodeType() != kind; }))
                    << name;
            }
            EXPECT_EQ(model->findMembers(name), scanMembers(m, name)) << name;
        }
        EXPECT_EQ(model->getOuterMembers(), scanOuterMembers(m));
        EXPECT_EQ(model->countMembers(), scanCount(m));
        for (const ModelDeclPtr& other : models) {
            std::vector<const ModelDeclaration*> chain = scanChain(m);
            bool inChain = std::find(chain.begin(), chain.end(), other.get()) != chain.end();
            EXPECT_EQ(model->isAssignableTo(other), inChain);
        }
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process holds on the heap (the sanitizers keep their own heap).
long long heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

std::vector<const ModelDeclaration*> walked(const ModelDeclaration* model) {
    std::vector<const ModelDeclaration*> chain;
    for (BaseChainWalk walk(model); const ModelDeclaration* level = walk.next();)
        chain.push_back(level);
    return chain;
}

} // namespace

TEST(MemberLookup, SameAnswersAsTheScanOnRandomModelsAndAfterChanges) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomModels random(seed);
        expectSameAsScan(random.models, "seed " + std::to_string(seed));
        for (int round = 0; round < 8; ++round) {
            random.change();
            expectSameAsScan(random.models, "seed " + std::to_string(seed) + " change " + std::to_string(round));
        }
        if (HasFailure())
            break;
    }
}

TEST(BaseChainWalk, EachModelOnceUpToWhereTheChainComesRoundAgain) {
    // Long enough that most of the chain is kept in the hash set.
    constexpr size_t kLength = 1000;
    std::vector<ModelDeclPtr> chain;
    for (size_t i = 0; i < kLength; ++i)
        chain.push_back(ModelDeclaration::create({}, id("M" + std::to_string(i)), {}, {}, {}));
    for (size_t i = 0; i + 1 < kLength; ++i)
        chain[i]->setExtends(chain[i + 1]);
    std::vector<const ModelDeclaration*> expected;
    for (const ModelDeclPtr& model : chain)
        expected.push_back(model.get());

    EXPECT_EQ(walked(chain[0].get()), expected);
    EXPECT_EQ(walked(nullptr), std::vector<const ModelDeclaration*>{});
    // The last model extends the first, one in the middle, one among the first
    // few, itself.
    for (size_t back : {size_t(0), kLength / 2, size_t(3), kLength - 1}) {
        chain.back()->setExtends(chain[back]);
        EXPECT_EQ(walked(chain[0].get()), expected) << back;
        // Starting inside the cycle walks it once round.
        if (back > 0) {
            std::vector<const ModelDeclaration*> fromBack(expected.begin() + back, expected.end());
            EXPECT_EQ(walked(chain[back].get()), fromBack) << back;
        }
    }
    for (const ModelDeclPtr& model : chain)
        model->setExtends(nullptr);
}

// Hosts read one tree from several threads at once; the first lookups of
// every thread race to build the same indexes, and a rename in between makes
// them build again while others still read the stale one.
TEST(MemberLookup, ThreadsReadingOneTreeGetTheScansAnswers) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomModels random(seed);
        std::vector<std::vector<NodePtr>> expected;
        for (const ModelDeclPtr& model : random.models)
            for (std::string name : {"a", "b", "c", "d", "e"})
                expected.push_back(scanMembers(model.get(), name));
        std::vector<std::thread> threads;
        std::atomic<int> mismatches{0};
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (int round = 0; round < 50; ++round) {
                    size_t at = 0;
                    for (const ModelDeclPtr& model : random.models)
                        for (std::string name : {"a", "b", "c", "d", "e"})
                            if (model->findMembers(name) != expected[at++])
                                ++mismatches;
                    // Makes every index stale without changing an answer.
                    VarDeclaration::create(id("x"), {}, {}, nullptr)->setName("y");
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches.load(), 0) << "seed " << seed;
    }
}

// A field does not know which models list it, so a rename anywhere makes every
// index doubtful; a model whose own names did not change keeps its index
// instead of building (and keeping) another one per lookup.
TEST(MemberLookup, RenamesElsewhereKeepAModelsIndex) {
    std::vector<NodePtr> members;
    for (int i = 0; i < 5000; ++i)
        members.push_back(VarDeclaration::create(id("f" + std::to_string(i)), {}, {}, nullptr));
    ModelDeclPtr model = ModelDeclaration::create({}, id("M"), {}, {}, members);
    VarDeclPtr elsewhere = VarDeclaration::create(id("x"), {}, {}, nullptr);
    ASSERT_EQ(model->findFirstMember("f4999"), members.back());

    long long before = heapInUse();
    for (int round = 0; round < 200; ++round) {
        elsewhere->setName(round % 2 ? "x" : "y");
        ASSERT_EQ(model->findFirstMember("f4999"), members.back());
    }
    // One more index of 5,000 names would take several hundred KiB.
    EXPECT_LT(heapInUse() - before, 64 * 1024);

    // A rename of its own field, or one back to the indexed name, still shows.
    members[0]->asVarDeclaration()->setName("g");
    EXPECT_EQ(model->findFirstMember("g"), members[0]);
    EXPECT_EQ(model->findFirstMember("f0"), nullptr);
    members[0]->asVarDeclaration()->setName("f0");
    EXPECT_EQ(model->findFirstMember("f0"), members[0]);
    EXPECT_EQ(model->findFirstMember("g"), nullptr);
}
