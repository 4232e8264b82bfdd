// The snap assembly run on evaluated models: who is fixed, who is moved,
// in which order, and where the connectors end up.
#include "AssemblyFixtures.h"

#include <Physics3D/Cylindrical.h>
#include <Physics3D/Hinge.h>
#include <Physics3D/Prismatic.h>

#include <algorithm>

using namespace SnapTest;
using Strings = std::vector<std::string>;

namespace {

// Connector positions and directions that the tests use most.
const Direction AtP{1, 0, 0}, AtQ{0, 1, 0}, AlongX{1, 0, 0}, AlongY{0, 1, 0}, AlongZ{0, 0, 1};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The lines that start with one of the prefixes (the numbers of a placement
// are checked through the geometry).
Strings withPrefixes(const Strings& lines, const Strings& prefixes) {
    Strings out;
    for (const auto& line : lines)
        for (const auto& prefix : prefixes)
            if (startsWith(line, prefix))
                out.push_back(line);
    return out;
}

// The same position and rotation objects as before: the solver left it alone.
struct Untouched {
    explicit Untouched(const ObjectPtr& object)
        : transform(placementOf(object)), position(transform->position()), rotation(transform->rotation()) {}
    bool operator()() const { return transform->position() == position && transform->rotation() == rotation; }
    std::shared_ptr<Physics3D::Transform> transform;
    std::shared_ptr<Math::Vec3> position;
    std::shared_ptr<Math::Quat> rotation;
};

} // namespace

class SnapRun : public Assembly {};

TEST_F(SnapRun, HingeBetweenTwoDefaultBodiesForcesTheFirstAndPlacesTheSecond) {
    ModelDeclPtr root = twoBodies(lib.hinge);
    SystemPtr cell = evaluate(root);
    Untouched a(at(cell, "a"));

    TambleTest::LogCapture log;
    cell->triggerOnInit();
    Strings lines = traces(log);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 7),
              (Strings{
                  "snap: Snapping Root 0 0 0",
                  "snap: Common ancestor of Root.a.kinematics and Root.b.kinematics is Root",
                  "snap: Collection counts: 1, 3, 0",
                  "snap: Candidates for Root.m: 1 1",
                  "snap: Forcing Root.a.kinematics",
                  "snap: Candidates for Root.m: 0 1",
                  "constrain: Constraining from Root.b.q to Root.a.p by Root.b.kinematics.local_transform",
              }));
    EXPECT_TRUE(startsWith(lines[7], "updateTransform: Updating transform of Root.b.kinematics: ")) << lines[7];
    for (const auto& line : log.lines())
        EXPECT_TRUE(line.file.find("Physics3D/src/") != std::string::npos) << line.file;

    EXPECT_TRUE(a());
    // b turned by -90 degrees about z brings its normal y onto a's x, and
    // its connector (0, 1, 0) onto a's (1, 0, 0).
    EXPECT_TRUE(samePlacement(placementValue(at(cell, "b")),
                              placement(vec(0, 0, 0), Math::Quat::angleAxis(-Pi / 2, vec(0, 0, 1)))));
    EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0, 1e-12));
}

TEST_F(SnapRun, ARootWithoutAPlacementStillAssemblesItsBodies) {
    ModelDeclPtr root = twoBodies(lib.hinge);
    // A value of another model leaves the root's placement field empty.
    t.field(root, "local_transform", lib.vec3, lib.vector(0, 0, 0));
    SystemPtr cell = evaluate(root);
    ASSERT_EQ(cell->local_transform(), nullptr);
    cell->triggerOnInit();
    EXPECT_EQ(cell->local_transform(), nullptr); // nothing is written into the model for it
    EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0, 1e-12));
}

// a is forced; b is placed: a.p at (1, 0, 0), normal x; b.q at (0, 1, 0) in
// b, normal y; both main axes z.
TEST_F(SnapRun, EachMateKindPlacesTheSecondBody) {
    struct Case {
        const char* kind;
        ModelDeclPtr mate;
        double angle, position;        // the mate's fields
        Direction placedAt;            // b's new position
        double turn;                   // b's new rotation about z
        double closedAngle, closedOffset; // the reading after the run
    };
    const double alpha = 0.4;
    const std::vector<Case> cases = {
        {"hinge", lib.hinge, alpha, 0, {1 - std::cos(alpha), -std::sin(alpha), 0}, alpha - Pi / 2, alpha, 0},
        {"prismatic", lib.prismatic, 0, 2, {0, 0, 2}, -Pi / 2, 0, 2},
        {"cylindrical", lib.cylindrical, alpha, 2, {1 - std::cos(alpha), -std::sin(alpha), 2}, alpha - Pi / 2, alpha, 2},
        // A plain mate aligns positions and axes and leaves the normals as
        // they come: b is only moved, its normal y stays a quarter turn from x.
        {"plain mate", lib.mate, 0, 0, {1, -1, 0}, 0, Pi / 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ModelDeclPtr root = twoBodies(c.mate);
        if (c.mate->findFirstMemberOfType("initial_angle", Tamble::NodeType::VarDeclaration))
            t.assign(root, "m.initial_angle", lib.real(c.angle));
        if (c.mate->findFirstMemberOfType("position", Tamble::NodeType::VarDeclaration))
            t.assign(root, "m.position", lib.real(c.position));
        SystemPtr cell = evaluate(root);
        Untouched a(at(cell, "a"));
        cell->triggerOnInit();

        EXPECT_TRUE(a());
        EXPECT_TRUE(samePlacement(placementValue(at(cell, "b")),
                                  placement(vec(c.placedAt.x, c.placedAt.y, c.placedAt.z),
                                            Math::Quat::angleAxis(c.turn, vec(0, 0, 1)))));
        EXPECT_TRUE(closed(*mateAt(cell, "m"), c.closedAngle, c.closedOffset));
    }
}

// Normals along the main axes leave no perpendicular part to measure: the
// hinge only turns b's axis onto a's and brings the positions together.
TEST_F(SnapRun, NormalsAlongTheMainAxesTurnNothingAboutThem) {
    ModelDeclPtr root = twoBodies(lib.hinge);
    connector(root, "a.p", AtP, AlongZ, AlongZ);
    connector(root, "b.q", AtQ, AlongX, AlongX);
    SystemPtr cell = evaluate(root);
    cell->triggerOnInit();

    // fromTo(x, z) keeps b's (0, 1, 0) where it is.
    EXPECT_TRUE(samePlacement(placementValue(at(cell, "b")),
                              placement(vec(1, -1, 0), Math::Quat::fromTo(vec(1, 0, 0), vec(0, 0, 1)))));
    EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0, 1e-12));
}

// A mate's angle and offset are those of its second connector from its
// first, whichever of the two bodies the solver moves.
TEST_F(SnapRun, AngleAndOffsetComeOutTheSameWhicheverBodyIsFixed) {
    struct Kind {
        const char* name;
        ModelDeclPtr mate;
        bool hasAngle, hasOffset;
    };
    const std::vector<Kind> kinds = {
        {"hinge", lib.hinge, true, false},
        {"prismatic", lib.prismatic, false, true},
        {"cylindrical", lib.cylindrical, true, true},
    };
    const double alpha = 0.6, offset = 0.25;
    for (const Kind& kind : kinds) {
        for (const char* fixed : {"a", "b"}) {
            SCOPED_TRACE(std::string(kind.name) + " with " + fixed + " fixed");
            ModelDeclPtr root = system();
            t.field(root, "a", part);
            t.field(root, "b", part);
            t.field(root, "m", kind.mate);
            // Directions off the axes, normals oblique to their main axes (only
            // their perpendicular parts count), and a fixed body off the identity.
            connector(root, "a.p", {0.3, -0.2, 0.5}, {1, 2, 2}, {1, 1, -1});
            connector(root, "b.q", {-1, 0.5, 0}, {0, 1, 0}, {1, 0.5, 1});
            place(root, std::string(fixed) + ".kinematics.local_transform", {0.5, -2, 1}, 0.3, {1, 1, 0});
            t.assign(root, "m.charges", lib.connectors(root, "a.p", "b.q"));
            if (kind.hasAngle)
                t.assign(root, "m.initial_angle", lib.real(alpha));
            if (kind.hasOffset)
                t.assign(root, "m.position", lib.real(offset));
            SystemPtr cell = evaluate(root);
            Untouched anchor(at(cell, fixed));
            cell->triggerOnInit();

            EXPECT_TRUE(anchor());
            EXPECT_TRUE(closed(*mateAt(cell, "m"), kind.hasAngle ? alpha : 0, kind.hasOffset ? offset : 0));
        }
    }
}

// The default test decides which frames are fixed from the start: a placed
// body is never forced and never moves, so the default one is placed in the
// first pass.
TEST_F(SnapRun, APlacedBodyAnchorsTheMate) {
    struct Case {
        const char* what;
        std::function<void(const ModelDeclPtr&)> placeA;
        bool aIsDefault;
    };
    const std::string transform = "a.kinematics.local_transform";
    const std::vector<Case> cases = {
        {"zero position, identity rotation", [&](const ModelDeclPtr&) {}, true},
        {"a tiny offset",
         [&](const ModelDeclPtr& root) { t.assign(root, transform + ".position", lib.vector(0, 0, 1e-300)); }, false},
        {"the identity written negated",
         [&](const ModelDeclPtr& root) { t.assign(root, transform + ".rotation", lib.quaternion(0, 0, 0, -1)); },
         false},
        {"a quarter turn", [&](const ModelDeclPtr& root) { place(root, transform, {0, 0, 0}, Pi / 2, AlongZ); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelDeclPtr root = twoBodies(lib.hinge);
        c.placeA(root);
        SystemPtr cell = evaluate(root);
        Untouched a(at(cell, "a"));
        TambleTest::LogCapture log;
        cell->triggerOnInit();

        Strings expected = {"snap: Candidates for Root.m: 0 1",
                            "constrain: Constraining from Root.b.q to Root.a.p by Root.b.kinematics.local_transform"};
        if (c.aIsDefault)
            expected.insert(expected.begin(), {"snap: Candidates for Root.m: 1 1", "snap: Forcing Root.a.kinematics"});
        EXPECT_EQ(withPrefixes(traces(log), {"snap: Candidates", "snap: Forcing", "constrain:"}), expected);
        EXPECT_EQ(withPrefixes(traces(log), {"snap: Collection"}), Strings{"snap: Collection counts: 1, 3, 0"});
        EXPECT_TRUE(a());
        EXPECT_TRUE(closed(*mateAt(cell, "m"), 0, 0));
    }
}

TEST_F(SnapRun, KinematicallyControlledBodiesNeverMove) {
    for (const auto& order : std::vector<Strings>{{"a.p", "b.q"}, {"b.q", "a.p"}}) {
        SCOPED_TRACE(order[0] + " first");
        ModelDeclPtr root = twoBodies(lib.hinge, order[0], order[1]);
        t.assign(root, "kinematically_controlled", t.array({lib.reference(root, "a")}));
        t.assign(root, "m.initial_angle", lib.real(0.3));
        SystemPtr cell = evaluate(root);
        Untouched a(at(cell, "a"));
        TambleTest::LogCapture log;
        cell->triggerOnInit();

        Strings expected = order[0] == "a.p" ? Strings{"snap: Candidates for Root.m: 0 1"}
                                             : Strings{"snap: Candidates for Root.m: 1 0"};
        EXPECT_EQ(withPrefixes(traces(log), {"snap: Candidates", "snap: Forcing"}), expected);
        EXPECT_TRUE(a());
        EXPECT_TRUE(closed(*mateAt(cell, "m"), 0.3, 0));
    }
}

// A connector of the root system itself: the root's frame is the common
// ancestor and never moves, so the body is placed in the first pass.
TEST_F(SnapRun, ConnectorOfTheRootSystemPlacesTheBody) {
    ModelDeclPtr root = system();
    t.field(root, "anchor", lib.connector);
    t.field(root, "b", part);
    t.field(root, "m", lib.cylindrical);
    connector(root, "anchor", {0, 0, 3}, {0, 0, -1}, AlongX);
    connector(root, "b.q", AtQ, AlongX, AlongY);
    t.assign(root, "m.charges", lib.connectors(root, "anchor", "b.q"));
    t.assign(root, "m.initial_angle", lib.real(-1));
    t.assign(root, "m.position", lib.real(0.5));
    SystemPtr cell = evaluate(root);
    Untouched rootPlacement(cell);
    TambleTest::LogCapture log;
    cell->triggerOnInit();

    EXPECT_EQ(withPrefixes(traces(log), {"snap: Common", "snap: Candidates", "snap: Forcing"}),
              (Strings{"snap: Common ancestor of Root and Root.b.kinematics is Root",
                       "snap: Candidates for Root.m: 0 1"}));
    EXPECT_TRUE(rootPlacement());
    EXPECT_TRUE(closed(*mateAt(cell, "m"), -1, 0.5));
}

// Body a in the root, body b in the default subsystem s: the free frames on
// b's side are b, then s.
TEST_F(SnapRun, BodyInADefaultSubsystemForcingOrderBothWaysRound) {
    struct Case {
        std::string first, second;
        Strings steps;
        bool aPlaced = false;
    };
    const std::vector<Case> cases = {
        // Two free frames on the first side and none on the other: the
        // nearest, b, is forced, and s is placed in the next pass.
        {"s.b.q", "a.p",
         {"snap: Candidates for Root.m: 2 0", "snap: Forcing Root.s.b.kinematics", "snap: Candidates for Root.m: 1 0",
          "constrain: Constraining from Root.s.b.q to Root.a.p by Root.s.local_transform",
          "updateTransform: Updating transform of Root.s: "},
         true},
        {"a.p", "s.b.q",
         {"snap: Candidates for Root.m: 1 2", "snap: Forcing Root.a.kinematics", "snap: Candidates for Root.m: 0 2",
          "snap: Forcing Root.s.b.kinematics", "snap: Candidates for Root.m: 0 1",
          "constrain: Constraining from Root.s.b.q to Root.a.p by Root.s.local_transform",
          "updateTransform: Updating transform of Root.s: "}},
        {"s.b.q", "a.p",
         {"snap: Candidates for Root.m: 2 1", "snap: Forcing Root.s.b.kinematics", "snap: Candidates for Root.m: 1 1",
          "snap: Forcing Root.s", "snap: Candidates for Root.m: 0 1",
          "constrain: Constraining from Root.a.p to Root.s.b.q by Root.a.kinematics.local_transform",
          "updateTransform: Updating transform of Root.a.kinematics: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " first");
        ModelDeclPtr root = bodyAndSubsystem(lib.hinge, c.first, c.second);
        t.assign(root, "m.initial_angle", lib.real(0.2));
        if (c.aPlaced)
            place(root, "a.kinematics.local_transform", {0.5, 0, -1}, 0.4, AlongY);
        SystemPtr cell = evaluate(root);
        Untouched b(at(cell, "s.b"));
        TambleTest::LogCapture log;
        cell->triggerOnInit();

        Strings steps = withPrefixes(traces(log), {"snap: Candidates", "snap: Forcing", "constrain:", "updateTransform:"});
        ASSERT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_TRUE(startsWith(steps[i], c.steps[i])) << steps[i] << "\nexpected " << c.steps[i];
        EXPECT_TRUE(b());
        EXPECT_TRUE(closed(*mateAt(cell, "m"), 0.2, 0));
    }
}

// Frames below placed subsystems and bodies: the connectors meet only when
// placements compose in tree order (a child's own placement first).
TEST_F(SnapRun, NestedFramesOffTheIdentity) {
    struct Case {
        const char* what;
        std::string fixedConnector, movedConnector;
        Strings placed; // of s, s.b, s.u, s.u.c and d
    };
    const Strings allButC = {"s", "s.b", "s.u", "d"};
    const std::vector<Case> cases = {
        // The fixed connector sits two placed levels down (s, then b).
        {"fixed connector deep, moved body in the root", "s.b.q", "a.p", allButC},
        // The moved body sits below two placed subsystems.
        {"moved body deep, fixed body in the root", "d.p", "s.u.c.q", allButC},
        // The moved connector sits two placed levels below s, the only free
        // frame on its side: s is moved, carrying u and c along.
        {"moved subsystem above placed frames", "d.p", "s.u.c.q", {"s.b", "s.u", "s.u.c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelDeclPtr inner = t.model(doc, "Inner", lib.system);
        t.field(inner, "c", part);
        ModelDeclPtr sub = t.model(doc, "Sub", lib.system);
        t.field(sub, "b", part);
        t.field(sub, "u", inner);
        ModelDeclPtr root = system();
        t.field(root, "a", part);
        t.field(root, "d", part);
        t.field(root, "s", sub);
        t.field(root, "m", lib.cylindrical);
        struct Placement {
            std::string object, transform;
            Direction position;
            double angle;
            Direction axis;
        };
        const Placement placements[] = {
            {"s", "s.local_transform", {1, 2, 3}, 0.7, {0, 1, 1}},
            {"s.b", "s.b.kinematics.local_transform", {-2, 0.5, 1}, 1.1, {1, 0, 0}},
            {"s.u", "s.u.local_transform", {0, -1, 2}, -0.4, {1, 1, 1}},
            {"s.u.c", "s.u.c.kinematics.local_transform", {0.4, -0.2, 0.7}, 0.5, {0, 1, 0}},
            {"d", "d.kinematics.local_transform", {3, 0, -1}, 2.0, {0, 0, 1}},
        };
        for (const Placement& p : placements)
            if (std::find(c.placed.begin(), c.placed.end(), p.object) != c.placed.end())
                place(root, p.transform, p.position, p.angle, p.axis);
        connector(root, "a.p", {0.2, 0.1, 0}, {0, 0, 1}, {1, 1, 0});
        connector(root, "s.b.q", {0, 0.4, 0.3}, {1, 0, 0}, {0, 1, 0});
        connector(root, "d.p", {0.5, 0, 0}, {0, 1, 0}, {0, 0, 1});
        connector(root, "s.u.c.q", {-0.3, 0, 0.6}, {1, 1, 0}, {0, 0, 1});
        t.assign(root, "m.charges", lib.connectors(root, c.fixedConnector, c.movedConnector));
        t.assign(root, "m.initial_angle", lib.real(0.9));
        t.assign(root, "m.position", lib.real(-0.35));
        SystemPtr cell = evaluate(root);
        cell->triggerOnInit();

        EXPECT_TRUE(closed(*mateAt(cell, "m"), 0.9, -0.35));
    }
}

// Of two mates that can each place the same frame, the one collected first
// places it; the other is left with no candidates.
TEST_F(SnapRun, MatesAreVisitedInCollectionOrder) {
    for (const bool firstDeclaredFirst : {true, false}) {
        SCOPED_TRACE(firstDeclaredFirst ? "m1 declared first" : "m2 declared first");
        ModelDeclPtr root = system();
        t.field(root, "a", part);
        t.field(root, "b", part);
        t.field(root, "c", part);
        for (const char* mate : firstDeclaredFirst ? std::vector<const char*>{"m1", "m2"}
                                                   : std::vector<const char*>{"m2", "m1"})
            t.field(root, mate, lib.hinge);
        place(root, "a.kinematics.local_transform", {0, 0, 1}, 0, AlongZ);
        place(root, "c.kinematics.local_transform", {0, 5, 0}, 0, AlongZ);
        connector(root, "a.p", AtP, AlongZ, AlongX);
        connector(root, "c.p", AtP, AlongZ, AlongX);
        connector(root, "b.p", AtP, AlongZ, AlongX);
        connector(root, "b.q", AtQ, AlongZ, AlongX);
        t.assign(root, "m1.charges", lib.connectors(root, "a.p", "b.q"));
        t.assign(root, "m2.charges", lib.connectors(root, "c.p", "b.p"));
        SystemPtr cell = evaluate(root);
        TambleTest::LogCapture log;
        cell->triggerOnInit();

        std::string placer = firstDeclaredFirst ? "Root.m1" : "Root.m2";
        std::string other = firstDeclaredFirst ? "Root.m2" : "Root.m1";
        EXPECT_EQ(withPrefixes(traces(log), {"snap: Candidates", "constrain:"}),
                  (Strings{"snap: Candidates for " + placer + ": 0 1",
                           firstDeclaredFirst
                               ? "constrain: Constraining from Root.b.q to Root.a.p by Root.b.kinematics.local_transform"
                               : "constrain: Constraining from Root.b.p to Root.c.p by Root.b.kinematics.local_transform",
                           "snap: Candidates for " + other + ": 0 0", "snap: Candidates for " + other + ": 0 0"}));
        EXPECT_TRUE(closed(*mateAt(cell, placer.substr(5)), 0, 0));
    }
}

// When a pass applies nothing, only the candidate of the first mate that has
// one is forced, though the second mate has one too.
TEST_F(SnapRun, TheForceStepFixesOnlyTheFirstMatesCandidate) {
    ModelDeclPtr root = system();
    for (const char* body : {"a", "b", "c", "d"})
        t.field(root, body, part);
    t.field(root, "m1", lib.hinge);
    t.field(root, "m2", lib.hinge);
    for (const char* body : {"a", "c"})
        connector(root, std::string(body) + ".p", AtP, AlongZ, AlongX);
    for (const char* body : {"b", "d"})
        connector(root, std::string(body) + ".q", AtQ, AlongZ, AlongY);
    t.assign(root, "m1.charges", lib.connectors(root, "a.p", "b.q"));
    t.assign(root, "m2.charges", lib.connectors(root, "c.p", "d.q"));
    SystemPtr cell = evaluate(root);
    TambleTest::LogCapture log;
    cell->triggerOnInit();

    EXPECT_EQ(withPrefixes(traces(log), {"snap: Candidates", "snap: Forcing", "constrain:"}),
              (Strings{"snap: Candidates for Root.m1: 1 1", "snap: Candidates for Root.m2: 1 1",
                       "snap: Forcing Root.a.kinematics",
                       "snap: Candidates for Root.m1: 0 1",
                       "constrain: Constraining from Root.b.q to Root.a.p by Root.b.kinematics.local_transform",
                       "snap: Candidates for Root.m2: 1 1",
                       "snap: Candidates for Root.m2: 1 1",
                       "snap: Forcing Root.c.kinematics",
                       "snap: Candidates for Root.m2: 0 1",
                       "constrain: Constraining from Root.d.q to Root.c.p by Root.d.kinematics.local_transform"}));
    EXPECT_TRUE(closed(*mateAt(cell, "m1"), 0, 0));
    EXPECT_TRUE(closed(*mateAt(cell, "m2"), 0, 0));
}
