// Frames without a solver: parents set by hand.
#include "SnapFixtures.h"

#include "support/LogCapture.h"

#include <Math/Quat.h>

using namespace SnapTest;

namespace {

std::shared_ptr<SnapFrame> frame(Vec3Ptr position, QuatPtr rotation, std::shared_ptr<SnapFrame> parent = nullptr) {
    auto f = std::make_shared<SnapFrame>(transform(std::move(position), std::move(rotation)));
    f->setParent(std::move(parent));
    return f;
}

// Placement of a frame in an ancestor's coordinates, built point by point:
// a point of the frame carried by its own placement, then by each parent's,
// up to (not including) the ancestor.
Vec3Ptr carryUp(const std::shared_ptr<SnapFrame>& f, const std::shared_ptr<SnapFrame>& ancestor, Vec3Ptr p) {
    for (auto level = f; level && level != ancestor; level = level->getParent())
        p = carry(AffineTransform(level->getTransform()->position(), level->getTransform()->rotation()), p);
    return p;
}

} // namespace

TEST(SnapFrame, DefaultTestOfAPlacement) {
    struct Case {
        const char* what;
        Vec3Ptr position;
        QuatPtr rotation;
        bool isDefault;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"both empty", nullptr, nullptr, true},
        {"zero and identity", vec(0, 0, 0), quat(0, 0, 0, 1), true},
        {"negative zeros", vec(-0.0, -0.0, -0.0), quat(-0.0, 0, -0.0, 1), true},
        {"empty position, identity", nullptr, quat(0, 0, 0, 1), true},
        {"zero position, empty rotation", vec(0, 0, 0), nullptr, true},
        {"tiny offset", vec(0, 0, 1e-300), quat(0, 0, 0, 1), false},
        {"identity written negated", vec(0, 0, 0), quat(0, 0, 0, -1), false},
        {"empty position, quarter turn", nullptr, Math::Quat::angleAxis(Pi / 2, vec(0, 0, 1)), false},
        {"offset, empty rotation", vec(1, 0, 0), nullptr, false},
        {"NaN position", vec(nan, 0, 0), nullptr, false},
        {"NaN rotation", nullptr, quat(0, 0, 0, nan), false},
        {"non-unit identity", nullptr, quat(0, 0, 0, 2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapFrame(transform(c.position, c.rotation)).isDefault(), c.isDefault) << c.what;
}

TEST(SnapFrame, DefaultIsJudgedWhenTheFrameIsMade) {
    auto t = transform(nullptr, nullptr);
    SnapFrame f(t);
    t->setDynamic("position", obj(vec(1, 0, 0)));
    EXPECT_TRUE(f.isDefault());
    EXPECT_EQ(f.getTransform(), t);
}

TEST(SnapFrame, DepthCountsTheAncestors) {
    auto root = frame(nullptr, nullptr);
    auto body = frame(nullptr, nullptr, root);
    auto subsystem = frame(nullptr, nullptr, root);
    auto inner = frame(nullptr, nullptr, subsystem);
    auto innermost = frame(nullptr, nullptr, inner);
    // Any order of the calls gives the same depths, and a second call adds nothing.
    for (const auto& f : {innermost, body, root, inner, subsystem, innermost})
        f->calculateDepth();
    EXPECT_EQ(root->getDepth(), 0);
    EXPECT_EQ(body->getDepth(), 1);
    EXPECT_EQ(subsystem->getDepth(), 1);
    EXPECT_EQ(inner->getDepth(), 2);
    EXPECT_EQ(innermost->getDepth(), 3);
}

TEST(SnapFrame, KinematicControlIsSetOnly) {
    SnapFrame f(transform(nullptr, nullptr));
    EXPECT_FALSE(f.isKinematicallyControlled());
    f.setIsKinematicallyControlled();
    f.setIsKinematicallyControlled();
    EXPECT_TRUE(f.isKinematicallyControlled());
}

TEST(SnapFrame, ReductionsToItselfAndToItsParent) {
    auto parent = frame(vec(5, 0, 0), Math::Quat::angleAxis(1.0, vec(1, 0, 0)));
    auto child = frame(vec(1, 2, 3), Math::Quat::angleAxis(Pi / 2, vec(0, 0, 1)), parent);
    EXPECT_TRUE(samePlacement(child->reduceTo(child), AffineTransform(), 0));
    EXPECT_TRUE(samePlacement(child->reduceInverseTo(child), AffineTransform(), 0));

    AffineTransform own(child->getTransform()->position(), child->getTransform()->rotation());
    AffineTransform toParent = child->reduceTo(parent);
    EXPECT_EQ(toParent.getPosition(), own.getPosition()); // the Transform's own objects
    EXPECT_EQ(toParent.getRotation(), own.getRotation());
    EXPECT_TRUE(samePlacement(child->reduceInverseTo(parent), own.invert(), 0));
}

TEST(SnapFrame, ReductionsReadEmptyComponentsAsIdentity) {
    auto parent = frame(nullptr, Math::Quat::angleAxis(Pi / 2, vec(0, 0, 1)));
    auto child = frame(vec(1, 0, 0), nullptr, parent);
    // Up to the top (an empty ancestor): the child's point (0, 0, 0) sits at
    // (1, 0, 0) in the parent, turned to (0, 1, 0).
    EXPECT_TRUE(near(components(carry(child->reduceTo(nullptr), vec(0, 0, 0))), {0, 1, 0}));
}

// Tree order: the placement of a frame in an ancestor X is the frame's own
// placement followed by those of its ancestors below X.
TEST(SnapFrame, ReductionsComposeInTreeOrderOverRandomTrees) {
    RandomPlacements random;
    for (int round = 0; round < 200; ++round) {
        // A chain of up to six frames, with a random ancestor taken as X.
        int length = 2 + round % 5;
        std::vector<std::shared_ptr<SnapFrame>> chain;
        for (int i = 0; i < length; ++i)
            chain.push_back(frame(random.vector(), random.rotation(), i ? chain.back() : nullptr));
        const auto& leaf = chain.back();
        for (int x = -1; x < length; ++x) {
            std::shared_ptr<SnapFrame> ancestor = x < 0 ? nullptr : chain[x];
            AffineTransform up = leaf->reduceTo(ancestor);
            AffineTransform down = leaf->reduceInverseTo(ancestor);
            ASSERT_TRUE(samePlacement(down * up, AffineTransform(), 1e-9)) << "round " << round << " x " << x;
            ASSERT_TRUE(samePlacement(up * down, AffineTransform(), 1e-9)) << "round " << round << " x " << x;
            Vec3Ptr p = random.vector();
            ASSERT_TRUE(near(components(carry(up, p)), components(carryUp(leaf, ancestor, p)), 1e-9))
                << "round " << round << " x " << x;
        }
    }
}

// A stranger as X: the path runs to the top of the tree, as for an empty X.
TEST(SnapFrame, ReductionToAFrameOutsideThePathRunsToTheTop) {
    auto top = frame(vec(0, 0, 7), nullptr);
    auto child = frame(vec(1, 0, 0), nullptr, top);
    auto stranger = frame(nullptr, nullptr);
    EXPECT_TRUE(near(components(carry(child->reduceTo(stranger), vec(0, 0, 0))), {1, 0, 7}));
    EXPECT_TRUE(samePlacement(child->reduceTo(stranger), child->reduceTo(nullptr), 0));
}

TEST(SnapFrame, UpdateTransformStoresTheObjectsThenTracesOnce) {
    auto t = transform(vec(9, 9, 9), nullptr);
    SnapFrame f(t);
    Vec3Ptr position = vec(1, 2, 3);
    QuatPtr rotation = quat(0, 0, 0.7071067811865475, 0.7071067811865476);
    TambleTest::LogCapture log;
    f.updateTransform(AffineTransform(position, rotation));
    EXPECT_EQ(t->getDynamic("position"), obj(position));
    EXPECT_EQ(t->getDynamic("rotation"), obj(rotation));
    EXPECT_EQ(t->position(), position);
    EXPECT_EQ(t->rotation(), rotation);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, spdlog::level::trace);
    // A Transform without an owner is named "".
    EXPECT_EQ(log.lines()[0].text, "Updating transform of : 1 2 3 0 0 0.7071067811865475 0.7071067811865476");
    EXPECT_EQ(log.lines()[0].function, "updateTransform");
}
