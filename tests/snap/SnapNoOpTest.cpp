// Runs that place nothing, and mates that cannot be applied.
#include "AssemblyFixtures.h"

#include <tamble/Any.h>

using namespace SnapTest;
using Strings = std::vector<std::string>;

namespace {

bool startsWithAny(const std::string& text, const Strings& prefixes) {
    for (const auto& prefix : prefixes)
        if (text.rfind(prefix, 0) == 0)
            return true;
    return false;
}

Strings only(const Strings& lines, const Strings& prefixes) {
    Strings out;
    for (const auto& line : lines)
        if (startsWithAny(line, prefixes))
            out.push_back(line);
    return out;
}

// The placements of these objects, to compare before and after a run
// (objects without one read as empty).
std::vector<std::shared_ptr<Tamble::Core::Object>> placementObjects(const std::vector<ObjectPtr>& objects) {
    std::vector<std::shared_ptr<Tamble::Core::Object>> out;
    for (const ObjectPtr& object : objects) {
        auto t = object ? placementOf(object) : nullptr;
        out.push_back(t ? t->position() : nullptr);
        out.push_back(t ? t->rotation() : nullptr);
    }
    return out;
}

} // namespace

class SnapNoOp : public Assembly {
protected:
    // A Part whose kinematics field is given an object of another model,
    // which the body keeps as an empty pointer: it has no placement. (Emptying
    // it after a Kinematics was made would orphan that object and its
    // transform, which hold each other.)
    ModelDeclPtr bodyWithoutKinematics() {
        ModelDeclPtr bare = t.model(doc, "Bare", part);
        t.field(bare, "kinematics", lib.vec3, lib.vector(0, 0, 0));
        return bare;
    }
};

TEST_F(SnapNoOp, ASystemWithAnOwnerLeavesTheAssemblyToTheTopWhichRunsOnce) {
    ModelDeclPtr sub = t.model(doc, "Sub", lib.system);
    t.field(sub, "a", part);
    t.field(sub, "b", part);
    t.field(sub, "m", lib.hinge);
    ModelDeclPtr root = system();
    t.field(root, "s", sub);
    connector(root, "s.a.p", {1, 0, 0}, {0, 0, 1}, {1, 0, 0});
    connector(root, "s.b.q", {0, 1, 0}, {0, 0, 1}, {0, 1, 0});
    t.assign(root, "s.m.charges", lib.connectors(root, "s.a.p", "s.b.q"));
    SystemPtr cell = evaluate(root);
    ObjectPtr s = at(cell, "s");
    auto before = placementObjects({at(cell, "s.a"), at(cell, "s.b")});

    TambleTest::LogCapture log;
    s->triggerOnInit();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(placementObjects({at(cell, "s.a"), at(cell, "s.b")}), before);

    cell->triggerOnInit();
    EXPECT_EQ(only(traces(log), {"snap: Snapping", "constrain:"}),
              (Strings{"snap: Snapping Root 0 0 0",
                       "constrain: Constraining from Root.s.b.q to Root.s.a.p by Root.s.b.kinematics.local_transform"}));
    log.clear();
    cell->triggerOnInit();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SnapNoOp, ARootWithoutMatesChangesNothing) {
    ModelDeclPtr root = system();
    t.field(root, "a", part);
    t.field(root, "b", part);
    SystemPtr cell = evaluate(root);
    auto before = placementObjects({cell, at(cell, "a"), at(cell, "b")});
    TambleTest::LogCapture log;
    cell->triggerOnInit();
    EXPECT_EQ(traces(log), (Strings{"snap: Snapping Root 0 0 0", "snap: Collection counts: 0, 3, 0"}));
    EXPECT_EQ(placementObjects({cell, at(cell, "a"), at(cell, "b")}), before);
}

// Each case changes the two-body model so that the hinge cannot be applied;
// nothing moves and nothing is forced.
TEST_F(SnapNoOp, MatesThatCannotBeAppliedStayOpen) {
    const std::string common = "snap: Common ancestor of Root.a.kinematics and Root.b.kinematics is Root";
    struct Case {
        const char* what;
        std::function<void(const ModelDeclPtr&)> change;
        Strings lines; // common ancestors, counts, candidates
    };
    const std::vector<Case> cases = {
        {"one connector",
         [&](const ModelDeclPtr& root) { t.assign(root, "m.charges", t.array({lib.reference(root, "a.p")})); },
         {"snap: Collection counts: 0, 3, 0"}},
        {"both bodies placed",
         [&](const ModelDeclPtr& root) {
             place(root, "a.kinematics.local_transform", {0, 0, 1}, 0, {0, 0, 1});
             place(root, "b.kinematics.local_transform", {0, 0, 2}, 0, {0, 0, 1});
         },
         {common, "snap: Collection counts: 1, 3, 0", "snap: Candidates for Root.m: 0 0"}},
        {"both connectors on one body",
         [&](const ModelDeclPtr& root) { t.assign(root, "m.charges", lib.connectors(root, "a.p", "a.q")); },
         {"snap: Common ancestor of Root.a.kinematics and Root.a.kinematics is Root.a.kinematics",
          "snap: Collection counts: 1, 3, 0", "snap: Candidates for Root.m: 0 0"}},
        // A field given an object of another model keeps an empty pointer.
        {"a connector without a main axis",
         [&](const ModelDeclPtr& root) { t.assign(root, "a.p.main_axis", lib.quaternion(0, 0, 0, 1)); },
         {"snap: Collection counts: 1, 3, 0"}},
        {"a connector without a normal",
         [&](const ModelDeclPtr& root) { t.assign(root, "b.q.normal", lib.quaternion(0, 0, 0, 1)); },
         {"snap: Collection counts: 1, 3, 0"}},
        {"a charge of another model",
         [&](const ModelDeclPtr& root) {
             t.assign(root, "m.charges", t.array({lib.reference(root, "a.p"), lib.reference(root, "b")}));
         },
         {"snap: Collection counts: 1, 3, 0"}},
        {"a body without kinematics",
         [&](const ModelDeclPtr& root) {
             t.field(root, "bare", bodyWithoutKinematics());
             connector(root, "bare.q", {0, 1, 0}, {0, 0, 1}, {0, 1, 0});
             t.assign(root, "m.charges", lib.connectors(root, "a.p", "bare.q"));
         },
         {"snap: Collection counts: 1, 3, 0"}},
        {"a connector held by an object that is neither body nor system",
         [&](const ModelDeclPtr& root) {
             ModelDeclPtr holder = t.model(doc, "Holder");
             t.field(holder, "c", lib.connector);
             t.field(root, "holder", holder);
             connector(root, "holder.c", {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
             t.assign(root, "m.charges", lib.connectors(root, "a.p", "holder.c"));
         },
         {"snap: Collection counts: 1, 3, 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelDeclPtr root = twoBodies(lib.hinge);
        c.change(root);
        SystemPtr cell = evaluate(root);
        auto before = placementObjects({at(cell, "a"), at(cell, "b")});
        TambleTest::LogCapture log;
        cell->triggerOnInit();
        EXPECT_EQ(only(traces(log), {"snap: Common", "snap: Collection", "snap: Candidates", "snap: Forcing",
                                     "constrain:"}),
                  c.lines);
        EXPECT_EQ(placementObjects({at(cell, "a"), at(cell, "b")}), before);
    }
}

TEST_F(SnapNoOp, AKinematicallyControlledBodyWithoutAFrameIsSkipped) {
    ModelDeclPtr root = twoBodies(lib.hinge);
    t.field(root, "ghost", bodyWithoutKinematics());
    t.assign(root, "kinematically_controlled", t.array({lib.reference(root, "ghost"), lib.reference(root, "b")}));
    SystemPtr cell = evaluate(root);
    TambleTest::LogCapture log;
    cell->triggerOnInit();
    // b is controlled, so a is placed at once.
    EXPECT_EQ(only(traces(log), {"snap: Collection", "snap: Candidates", "snap: Forcing", "constrain:"}),
              (Strings{"snap: Collection counts: 1, 3, 0", "snap: Candidates for Root.m: 1 0",
                       "constrain: Constraining from Root.a.p to Root.b.q by Root.a.kinematics.local_transform"}));
    EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0));
}

// A body of another tree, handed to this system by the host, gets a frame
// without a parent: a mate to it has no common ancestor and is skipped.
TEST_F(SnapNoOp, ConnectorsInDifferentTreesStayApart) {
    ModelDeclPtr other = system("Other");
    t.field(other, "g", part);
    connector(other, "g.q", {0, 1, 0}, {0, 0, 1}, {0, 1, 0});
    ObjectPtr otherCell = evaluate(other);
    ModelDeclPtr root = twoBodies(lib.hinge);
    SystemPtr cell = evaluate(root);

    ObjectPtr guest = at(otherCell, "g");
    cell->setDynamic("guest", Tamble::Core::Any::fromObject(guest));
    at(cell, "m")->setDynamic("charges", Tamble::Core::Any::fromArray({Tamble::Core::Any::fromObject(at(cell, "a.p")),
                                                                       Tamble::Core::Any::fromObject(at(guest, "q"))}));
    auto before = placementObjects({at(cell, "a"), guest});
    TambleTest::LogCapture log;
    cell->triggerOnInit();
    EXPECT_EQ(only(traces(log), {"snap: Common", "snap: Collection", "snap: Candidates", "constrain:"}),
              Strings{"snap: Collection counts: 1, 4, 0"});
    EXPECT_EQ(placementObjects({at(cell, "a"), guest}), before);
}

// A value that points back up the tree (here set by the host) reaches the
// root system again from inside; it is collected once and the run ends.
TEST_F(SnapNoOp, ASystemReachedAgainIsCollectedOnce) {
    ModelDeclPtr root = bodyAndSubsystem(lib.hinge);
    SystemPtr cell = evaluate(root);
    at(cell, "s")->setDynamic("up", Tamble::Core::Any::fromObject(cell));

    TambleTest::LogCapture log;
    cell->triggerOnInit();
    EXPECT_EQ(only(traces(log), {"snap: Collection"}), Strings{"snap: Collection counts: 1, 4, 0"});
    EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0));
}
