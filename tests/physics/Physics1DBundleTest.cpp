/*
 * Checks the Physics1D bundle: its fourteen factory keys, the type list each class reports, field
 * shapes, init hook order, and how the 1D bodies and mates narrow members inherited from Physics.
 * The fixture registers Physics before Physics1D so that Physics keys such as Physics::Body can
 * also be made. The registration test shows that Physics1D on its own does not add them. Several
 * tests read the same field through a narrowed accessor and through the base-level getDynamic,
 * setDynamic or accessor, to show that both views share one stored value.
 */
#include "support/ModelShape.h"

#include <Physics/Geometry.h>
#include <Physics/Inertia.h>
#include <Physics/PhysicsForward.h>
#include <Physics1D/Inertia.h>
#include <Physics1D/Interaction.h>
#include <Physics1D/LinearBody.h>
#include <Physics1D/LinearConnector.h>
#include <Physics1D/LinearKinematics.h>
#include <Physics1D/Mate.h>
#include <Physics1D/MateConnector.h>
#include <Physics1D/Physics1DForward.h>
#include <Physics1D/RotationalBody.h>
#include <Physics1D/RotationalConnector.h>
#include <Physics1D/RotationalKinematics.h>
#include <Physics1D/RotationalVelocityMotor.h>

#include <gtest/gtest.h>

using namespace TambleTest;

namespace {

struct Physics1DBundle : ::testing::Test {
    void SetUp() override {
        Physics_register_factories(&context);
        Physics1D_register_factories(&context);
    }
    EvaluatorContext context;
};

} // namespace

TEST(Physics1DRegistration, FourteenFactoriesInOrderAndNothingElse) {
    // The keys are sorted by name, so VelocityMotor comes after RotationalVelocityMotor.
    const Strings expected{
        "factory Physics1D::Body",
        "factory Physics1D::Inertia",
        "factory Physics1D::Interaction",
        "factory Physics1D::Kinematics",
        "factory Physics1D::LinearBody",
        "factory Physics1D::LinearConnector",
        "factory Physics1D::LinearKinematics",
        "factory Physics1D::Mate",
        "factory Physics1D::MateConnector",
        "factory Physics1D::RotationalBody",
        "factory Physics1D::RotationalConnector",
        "factory Physics1D::RotationalKinematics",
        "factory Physics1D::RotationalVelocityMotor",
        "factory Physics1D::VelocityMotor",
    };
    EXPECT_EQ(registeredKeys(Physics1D_register_factories), expected);

    EvaluatorContext context; // none of the Physics factories
    Physics1D_register_factories(&context);
    // Looking up a Physics key finds nothing, so Physics1D registration does not pull in its base
    // bundle.
    EXPECT_FALSE(context.lookup("Physics::Body").has_value());
}

TEST_F(Physics1DBundle, TypeListsFollowTheBases) {
    const std::pair<const char*, Strings> cases[] = {
        {"Physics1D::Body", {"Physics::Body", "Physics1D::Body"}},
        {"Physics1D::Inertia", {"Physics::Inertia", "Physics1D::Inertia"}},
        {"Physics1D::Interaction", {"Physics::Interaction", "Physics1D::Interaction"}},
        {"Physics1D::Kinematics", {"Physics::Kinematics", "Physics1D::Kinematics"}},
        {"Physics1D::LinearBody", {"Physics::Body", "Physics1D::Body", "Physics1D::LinearBody"}},
        {"Physics1D::LinearConnector", {"Physics::Charge", "Physics1D::MateConnector", "Physics1D::LinearConnector"}},
        {"Physics1D::LinearKinematics",
         {"Physics::Kinematics", "Physics1D::Kinematics", "Physics1D::LinearKinematics"}},
        {"Physics1D::Mate", {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::Mate"}},
        {"Physics1D::MateConnector", {"Physics::Charge", "Physics1D::MateConnector"}},
        {"Physics1D::RotationalBody", {"Physics::Body", "Physics1D::Body", "Physics1D::RotationalBody"}},
        {"Physics1D::RotationalConnector",
         {"Physics::Charge", "Physics1D::MateConnector", "Physics1D::RotationalConnector"}},
        {"Physics1D::RotationalKinematics",
         {"Physics::Kinematics", "Physics1D::Kinematics", "Physics1D::RotationalKinematics"}},
        {"Physics1D::RotationalVelocityMotor",
         {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::VelocityMotor",
          "Physics1D::RotationalVelocityMotor"}},
        {"Physics1D::VelocityMotor", {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::VelocityMotor"}},
    };
    // The loop prepends Tamble::Core::Object to each listed chain, so LinearBody must report
    // Object, Physics::Body, Physics1D::Body, Physics1D::LinearBody.
    for (const auto& [key, after] : cases) {
        Strings types{"Tamble::Core::Object"};
        types.insert(types.end(), after.begin(), after.end());
        EXPECT_EQ(make(context, key)->getTypeList(), types) << key;
    }
}

TEST_F(Physics1DBundle, ShapesOfTheClasses) {
    using namespace Physics1D;
    const Shape shapes[] = {
        // kinematics is seen from three levels, inertia from two
        {"Physics1D::LinearBody",
         {"Physics::Body", "Physics1D::Body", "Physics1D::LinearBody"},
         {"inertia", "kinematics"},
         {{"inertia", recording<Inertia>}, {"kinematics", recording<LinearKinematics>}},
         {"inertia", "kinematics"},
         {"kinematics", "inertia"}},
        {"Physics1D::RotationalBody",
         {"Physics::Body", "Physics1D::Body", "Physics1D::RotationalBody"},
         {"inertia", "kinematics"},
         {{"kinematics", recording<RotationalKinematics>}, {"inertia", recording<Inertia>}},
         {"inertia", "kinematics"},
         {"kinematics", "inertia"}},
        {"Physics1D::Body",
         {"Physics::Body", "Physics1D::Body"},
         {"inertia", "kinematics"},
         {{"kinematics", recording<RotationalKinematics>}, {"inertia", recording<Inertia>}},
         {"inertia", "kinematics"},
         {"inertia", "kinematics"}},
        {"Physics1D::VelocityMotor",
         {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::VelocityMotor"},
         {"charges", "desired_speed", "enabled", "max_force", "min_force"},
         {},
         {},
         {}},
        {"Physics1D::RotationalVelocityMotor",
         {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::VelocityMotor",
          "Physics1D::RotationalVelocityMotor"},
         {"charges", "desired_speed", "enabled", "max_force", "min_force"},
         {},
         {},
         {}},
        {"Physics1D::Mate",
         {"Physics::Interaction", "Physics1D::Interaction", "Physics1D::Mate"},
         {"charges", "enabled", "max_force", "min_force"},
         {},
         {},
         {}},
        {"Physics1D::LinearConnector",
         {"Physics::Charge", "Physics1D::MateConnector", "Physics1D::LinearConnector"},
         {"position", "value"},
         {},
         {},
         {}},
        {"Physics1D::RotationalKinematics",
         {"Physics::Kinematics", "Physics1D::Kinematics", "Physics1D::RotationalKinematics"},
         {"angle", "velocity"},
         {},
         {},
         {}},
        {"Physics1D::Inertia", {"Physics::Inertia", "Physics1D::Inertia"}, {"inertia"}, {}, {}, {}},
    };
    for (const auto& shape : shapes)
        checkShape(context, shape);
}

// Although inertia is set first, kinematics fires before inertia and the body fires last; the
// second trigger adds nothing, so each hook runs once.
TEST_F(Physics1DBundle, BodyHookRunsAfterThoseOfItsFieldsAndOnlyOnce) {
    auto body = std::make_shared<Recording<Physics1D::LinearBody>>();
    auto inertia = recording<Physics1D::Inertia>();
    auto kinematics = recording<Physics1D::LinearKinematics>();
    body->setDynamic("inertia", obj(inertia));
    body->setDynamic("kinematics", obj(kinematics));
    hookLog().clear();
    body->triggerOnInit();
    body->triggerOnInit();
    const std::vector<const Object*> expected{kinematics.get(), inertia.get(), body.get()};
    EXPECT_EQ(hookLog(), expected);
}

TEST_F(Physics1DBundle, BodiesNarrowTheirKinematicsAndInertia) {
    // Rows on Physics::Body show the unnarrowed base accepting both a plain Physics inertia and
    // rotational kinematics.
    const Acceptance cases[] = {
        {"Physics1D::LinearBody", "kinematics", "Physics1D::LinearKinematics", true},
        {"Physics1D::LinearBody", "kinematics", "Physics1D::RotationalKinematics", false},
        {"Physics1D::LinearBody", "kinematics", "Physics1D::Kinematics", false},
        {"Physics1D::RotationalBody", "kinematics", "Physics1D::RotationalKinematics", true},
        {"Physics1D::RotationalBody", "kinematics", "Physics1D::LinearKinematics", false},
        {"Physics1D::Body", "kinematics", "Physics1D::LinearKinematics", true},
        {"Physics1D::Body", "kinematics", "Physics::Kinematics", false},
        {"Physics1D::RotationalBody", "inertia", "Physics1D::Inertia", true},
        {"Physics1D::RotationalBody", "inertia", "Physics::Inertia", false},
        {"Physics::Body", "inertia", "Physics::Inertia", true},
        {"Physics::Body", "kinematics", "Physics1D::RotationalKinematics", true},
    };
    for (const auto& c : cases) {
        // Copied to a std::string so that the lambda can compare it with a literal using ==.
        const std::string field = c.field;
        // Something was there before; a refused model replaces it with an empty pointer.
        auto [owner, value] = checkAcceptance(context, c, [&](const ObjectPtr& body) {
            // The qualified call skips virtual dispatch and writes at the Physics::Body level. The
            // prior value therefore lands even on a body whose own setter would refuse it, such as
            // linear kinematics on RotationalBody.
            std::static_pointer_cast<Physics::Body>(body)->Physics::Body::setDynamic(
                field, obj(make(context, field == "inertia" ? "Physics1D::Inertia" : "Physics1D::LinearKinematics")));
        });
        // The read is also at the base level, so it sees the stored pointer: the offered object
        // when kept, an empty Any when refused.
        EXPECT_EQ(std::static_pointer_cast<Physics::Body>(owner)->Physics::Body::getDynamic(field),
                  c.kept ? obj(value) : Any())
            << c.owner << " " << c.value;
    }
}

TEST_F(Physics1DBundle, NarrowedAccessorsAreViewsOfThePhysicsMembers) {
    auto body = std::make_shared<Physics1D::RotationalBody>();
    auto inertia = std::make_shared<Physics1D::Inertia>();
    inertia->setDynamic("inertia", Any(2.5));
    body->setDynamic("inertia", obj(inertia));
    EXPECT_EQ(body->inertia(), inertia);
    // The narrowed accessor and the Physics::Body accessor return the same object, so both are
    // views of one stored member.
    EXPECT_EQ(body->Physics::Body::inertia(), inertia);
    EXPECT_EQ(body->inertia()->inertia(), 2.5);

    auto plainKinematics = std::make_shared<Physics1D::Kinematics>();
    // A plain Kinematics written through the base is visible from Physics1D::Body.
    // RotationalBody's narrowed accessor gives nullptr and its getDynamic gives undefined, because
    // the stored object is not rotational.
    body->Physics::Body::setDynamic("kinematics", obj(plainKinematics));
    EXPECT_EQ(body->Physics1D::Body::kinematics(), plainKinematics);
    EXPECT_EQ(body->kinematics(), nullptr);
    EXPECT_TRUE(body->getDynamic("kinematics").isUndefined());
}

TEST_F(Physics1DBundle, MateChargesHoldOnlyOneDimensionalConnectors) {
    auto linear = std::make_shared<Physics1D::LinearConnector>();
    auto geometry = std::make_shared<Physics::Geometry>();
    auto rotational = std::make_shared<Physics1D::RotationalConnector>();
    Any value = Any::fromArray({obj(linear), obj(geometry), obj(rotational)});

    // Geometry is not a 1D connector, so each Mate-derived class replaces it with an undefined
    // slot and keeps the length at three.
    for (const char* key : {"Physics1D::Mate", "Physics1D::VelocityMotor", "Physics1D::RotationalVelocityMotor"}) {
        ObjectPtr mate = make(context, key);
        mate->setDynamic("charges", Any(value));
        EXPECT_EQ(mate->getDynamic("charges"), Any::fromArray({obj(linear), Any(), obj(rotational)})) << key;
    }
    // The typed view and the Physics::Interaction view both give nullptr at that slot, so
    // narrowing changed the stored array itself.
    auto mate = std::make_shared<Physics1D::Mate>();
    mate->setDynamic("charges", Any(value));
    ASSERT_EQ(mate->charges().size(), 3u);
    EXPECT_EQ(mate->charges()[0], linear);
    EXPECT_EQ(mate->charges()[1], nullptr);
    EXPECT_EQ(mate->Physics::Interaction::charges()[1], nullptr);

    auto interaction = make(context, "Physics1D::Interaction"); // does not narrow
    interaction->setDynamic("charges", Any(value));
    EXPECT_EQ(interaction->getDynamic("charges"), value);
}

TEST_F(Physics1DBundle, InheritedFieldsAreAnsweredByTheirLevel) {
    // Fields from several levels are set through the most derived class. int64 3 becomes the Real
    // 3.0, while enabled refuses int64 1 instead of converting it.
    auto motor = make(context, "Physics1D::RotationalVelocityMotor");
    motor->setDynamic("desired_speed", Any(int64_t{3}));
    motor->setDynamic("max_force", Any(9.0));
    motor->setDynamic("enabled", Any(true));
    EXPECT_EQ(messageOf([&] { motor->setDynamic("enabled", Any(int64_t{1})); }), "Any does not represent a Bool");
    auto typed = std::static_pointer_cast<Physics1D::RotationalVelocityMotor>(motor);
    EXPECT_EQ(typed->desired_speed(), 3.0);
    EXPECT_EQ(typed->max_force(), 9.0);
    EXPECT_TRUE(typed->enabled());
    // min_force was never set and reads 0.0.
    EXPECT_EQ(typed->min_force(), 0.0);
    std::vector<std::pair<std::string, Any>> entries;
    motor->extractEntriesTo(entries);
    // Five entries in sorted order; charges comes first as an empty array because it was never
    // set, and desired_speed follows.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].second, Any::fromArray({}));
    EXPECT_EQ(entries[1].second, Any(3.0));
}

TEST(Physics1DMemberMethods, NoClassHasAny) { expectNoMemberMethods(Physics1D_register_factories); }
