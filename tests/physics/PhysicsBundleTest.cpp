/*
 * Checks the base Physics bundle that the Physics3D bundle builds on: its fifteen factories, the
 * type list of each class, the entries and object fields of the classes that have them, and how
 * typed fields convert or refuse values. Most of it concerns
 * ElasticNormalCoulombFrictionSurfaceContactDefinition, which narrows the normal and friction
 * fields of SurfaceContactDefinition. A wider model written through the narrowed setter leaves the
 * field empty, a base-level write can store it anyway, and initialisation visits each filled field
 * once.
 */
#include "support/ModelShape.h"

#include <Physics/ContactAdhesionDefinition.h>
#include <Physics/ContactFrictionDefinition.h>
#include <Physics/ContactNormalDefinition.h>
#include <Physics/CoulombFriction.h>
#include <Physics/ElasticContactNormalDefinition.h>
#include <Physics/ElasticNormalCoulombFrictionSurfaceContactDefinition.h>
#include <Physics/Geometry.h>
#include <Physics/Interaction.h>
#include <Physics/Kinematics.h>
#include <Physics/Material.h>
#include <Physics/PhysicsForward.h>
#include <Physics/SurfaceContactDefinition.h>

#include <gtest/gtest.h>

using namespace TambleTest;

namespace {

// Each TEST_F gets a fresh context with only the Physics bundle registered.
struct PhysicsBundle : ::testing::Test {
    void SetUp() override { Physics_register_factories(&context); }
    EvaluatorContext context;
};

} // namespace

// Fifteen factory keys in sorted order and no static, unlike the Physics3D bundle.
TEST(PhysicsRegistration, FifteenFactoriesInOrderAndNothingElse) {
    const Strings expected{
        "factory Physics::Body",
        "factory Physics::Charge",
        "factory Physics::ContactAdhesionDefinition",
        "factory Physics::ContactFrictionDefinition",
        "factory Physics::ContactNormalDefinition",
        "factory Physics::CoulombFriction",
        "factory Physics::ElasticContactNormalDefinition",
        "factory Physics::ElasticNormalCoulombFrictionSurfaceContactDefinition",
        "factory Physics::Geometry",
        "factory Physics::Inertia",
        "factory Physics::Interaction",
        "factory Physics::Kinematics",
        "factory Physics::Material",
        "factory Physics::SurfaceContactDefinition",
        "factory Physics::System",
    };
    EXPECT_EQ(registeredKeys(Physics_register_factories), expected);

    EvaluatorContext context; // a second call replaces each entry with the same factory
    Physics_register_factories(&context);
    Physics_register_factories(&context);
    EXPECT_EQ(context.registrationLog().size(), 2 * expected.size());
    // After two registrations make still builds a Geometry whose most derived type is
    // Physics::Geometry.
    EXPECT_EQ(make(context, "Physics::Geometry")->getTypeList().back(), "Physics::Geometry");
}

TEST_F(PhysicsBundle, TypeListsFollowTheBases) {
    // Each list names the bases before the type derived from them; Geometry's list shows it
    // derives from Charge, and no class here has more than one base.
    const std::pair<const char*, Strings> cases[] = {
        {"Physics::Body", {"Physics::Body"}},
        {"Physics::Charge", {"Physics::Charge"}},
        {"Physics::ContactAdhesionDefinition", {"Physics::ContactAdhesionDefinition"}},
        {"Physics::ContactFrictionDefinition", {"Physics::ContactFrictionDefinition"}},
        {"Physics::ContactNormalDefinition", {"Physics::ContactNormalDefinition"}},
        {"Physics::CoulombFriction", {"Physics::ContactFrictionDefinition", "Physics::CoulombFriction"}},
        {"Physics::ElasticContactNormalDefinition",
         {"Physics::ContactNormalDefinition", "Physics::ElasticContactNormalDefinition"}},
        {"Physics::ElasticNormalCoulombFrictionSurfaceContactDefinition",
         {"Physics::SurfaceContactDefinition", "Physics::ElasticNormalCoulombFrictionSurfaceContactDefinition"}},
        {"Physics::Geometry", {"Physics::Charge", "Physics::Geometry"}},
        {"Physics::Inertia", {"Physics::Inertia"}},
        {"Physics::Interaction", {"Physics::Interaction"}},
        {"Physics::Kinematics", {"Physics::Kinematics"}},
        {"Physics::Material", {"Physics::Material"}},
        {"Physics::SurfaceContactDefinition", {"Physics::SurfaceContactDefinition"}},
        {"Physics::System", {"Physics::System"}},
    };
    for (const auto& [key, after] : cases) {
        // Every type list starts with Tamble::Core::Object, so the cases only list what follows
        // it.
        Strings types{"Tamble::Core::Object"};
        types.insert(types.end(), after.begin(), after.end());
        EXPECT_EQ(make(context, key)->getTypeList(), types) << key;
    }
}

TEST_F(PhysicsBundle, ShapesOfTheClasses) {
    using namespace Physics;
    // The narrowed definition fills normal and friction with the elastic and Coulomb models its
    // fields require, while the plain definition fills them with the base models. Body fills only
    // kinematics, so '-' marks the inertia slot in its fifth list. Geometry declares no entries at
    // all, and its Charge base adds none.
    const Shape shapes[] = {
        {"Physics::ElasticNormalCoulombFrictionSurfaceContactDefinition",
         {"Physics::SurfaceContactDefinition", "Physics::ElasticNormalCoulombFrictionSurfaceContactDefinition"},
         {"adhesion", "friction", "material_1", "material_2", "normal", "normal_restitution",
          "tangential_restitution"},
         {{"material_1", recording<Material>},
          {"material_2", recording<Material>},
          {"normal", recording<ElasticContactNormalDefinition>},
          {"friction", recording<CoulombFriction>},
          {"adhesion", recording<ContactAdhesionDefinition>}},
         {"adhesion", "friction", "material_1", "material_2", "normal"},
         // the narrowed pair at its own level first, then the base level
         {"normal", "friction", "material_1", "material_2", "adhesion"}},
        {"Physics::SurfaceContactDefinition",
         {"Physics::SurfaceContactDefinition"},
         {"adhesion", "friction", "material_1", "material_2", "normal", "normal_restitution",
          "tangential_restitution"},
         {{"adhesion", recording<ContactAdhesionDefinition>},
          {"friction", recording<ContactFrictionDefinition>},
          {"normal", recording<ContactNormalDefinition>},
          {"material_2", recording<Material>},
          {"material_1", recording<Material>}},
         {"adhesion", "friction", "material_1", "material_2", "normal"},
         {"material_1", "material_2", "normal", "friction", "adhesion"}},
        {"Physics::Body",
         {"Physics::Body"},
         {"inertia", "kinematics"},
         {{"kinematics", recording<Physics::Kinematics>}},
         {"-", "kinematics"},
         {"kinematics"}},
        {"Physics::CoulombFriction",
         {"Physics::ContactFrictionDefinition", "Physics::CoulombFriction"},
         {"coefficient", "viscosity"},
         {},
         {},
         {}},
        {"Physics::ElasticContactNormalDefinition",
         {"Physics::ContactNormalDefinition", "Physics::ElasticContactNormalDefinition"},
         {"relaxation_time", "stiffness"},
         {},
         {},
         {}},
        {"Physics::Interaction", {"Physics::Interaction"}, {"charges", "enabled"}, {}, {}, {}},
        {"Physics::Material",
         {"Physics::Material"},
         {"damping_capacity", "density", "elastic_limit", "failure_limit", "poissons_ratio", "relaxation_time",
          "youngs_modulus"},
         {},
         {},
         {}},
        {"Physics::Geometry", {"Physics::Charge", "Physics::Geometry"}, {}, {}, {}, {}},
    };
    for (const auto& shape : shapes)
        checkShape(context, shape);
}

TEST_F(PhysicsBundle, FreshSurfaceContactDefinitionListsEmptyFieldsAndZeroReals) {
    ObjectPtr definition = make(context, "Physics::SurfaceContactDefinition");
    std::vector<ObjectPtr> objects;
    definition->extractObjectFieldsTo(objects);
    // All five object fields start empty.
    EXPECT_EQ(objects, std::vector<ObjectPtr>(5));
    std::vector<std::pair<std::string, Any>> entries;
    definition->extractEntriesTo(entries);
    // Seven entries: the five object fields, Undefined while empty, followed by two Reals.
    ASSERT_EQ(entries.size(), 7u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(entries[i].second.isUndefined()) << entries[i].first;
    // The two real entries come after the object ones and start at 0.0.
    EXPECT_EQ(entries[5].second, Any(0.0));
    EXPECT_EQ(entries[6].second, Any(0.0));
}

TEST_F(PhysicsBundle, NarrowedPairRefusesTheWiderModelsThatItsBaseAccepts) {
    using namespace Physics;
    auto plainFriction = std::make_shared<ContactFrictionDefinition>();
    auto plainNormal = std::make_shared<ContactNormalDefinition>();
    auto coulomb = std::make_shared<CoulombFriction>();

    auto narrowed = std::make_shared<ElasticNormalCoulombFrictionSurfaceContactDefinition>();
    narrowed->setDynamic("friction", obj(coulomb));
    narrowed->setDynamic("friction", obj(plainFriction)); // replaces with an empty pointer
    // A plain ContactNormalDefinition is refused by the narrowed normal in the same way.
    narrowed->setDynamic("normal", obj(plainNormal));
    EXPECT_TRUE(narrowed->getDynamic("friction").isUndefined());
    EXPECT_TRUE(narrowed->getDynamic("normal").isUndefined());
    // The base accessor reads the same member, so it sees the empty pointer too.
    EXPECT_EQ(narrowed->SurfaceContactDefinition::friction(), nullptr);
    std::vector<ObjectPtr> objects;
    narrowed->extractObjectFieldsTo(objects);
    EXPECT_EQ(objects, std::vector<ObjectPtr>(5)); // friction second, empty

    auto plain = std::make_shared<SurfaceContactDefinition>();
    plain->setDynamic("friction", obj(plainFriction));
    plain->setDynamic("normal", obj(plainNormal));
    // The plain definition keeps the base models that the narrowed one refused.
    EXPECT_EQ(plain->getDynamic("friction"), obj(plainFriction));
    EXPECT_EQ(plain->normal(), plainNormal);
    plain->setDynamic("friction", obj(coulomb)); // a derived model is accepted
    EXPECT_EQ(plain->friction(), coulomb);

    // The narrowed accessor sees a member filled through the base level only
    // when the object is of the narrowed model.
    narrowed->SurfaceContactDefinition::setDynamic("friction", obj(plainFriction));
    EXPECT_EQ(narrowed->SurfaceContactDefinition::friction(), plainFriction);
    EXPECT_EQ(narrowed->friction(), nullptr);
}

TEST_F(PhysicsBundle, NarrowedFieldIsInitialisedOnceFromBothLevelsAndByItsBaseWhenTheViewIsEmpty) {
    using namespace Physics;
    // The definition itself is a Recording, so its own init visit is logged after those of its
    // fields.
    auto definition = std::make_shared<Recording<ElasticNormalCoulombFrictionSurfaceContactDefinition>>();
    auto elastic = recording<ElasticContactNormalDefinition>();
    auto plainFriction = recording<ContactFrictionDefinition>();
    definition->setDynamic("normal", obj(elastic));
    definition->SurfaceContactDefinition::setDynamic("friction", obj(plainFriction)); // not a CoulombFriction
    // Clearing drops any visits made while building.
    hookLog().clear();
    definition->triggerOnInit();
    // Three visits in this order: first the normal set through the narrowed level, then the plain
    // friction, which the base level initialises because the narrowed view of it is empty, and
    // last the definition itself; no field is visited twice.
    const std::vector<const Object*> expected{elastic.get(), plainFriction.get(), definition.get()};
    EXPECT_EQ(hookLog(), expected);
}

TEST_F(PhysicsBundle, InteractionFields) {
    auto interaction = std::make_shared<Physics::Interaction>();
    // enabled starts false.
    EXPECT_EQ(interaction->getDynamic("enabled"), Any(false));
    // An int is not taken as a Bool, not even 1, so enabled stays false.
    EXPECT_EQ(messageOf([&] { interaction->setDynamic("enabled", Any(int64_t{1})); }),
              "Any does not represent a Bool");
    EXPECT_FALSE(interaction->enabled());
    interaction->setDynamic("enabled", Any(true));
    EXPECT_EQ(interaction->getDynamic("enabled"), Any(true));

    auto geometry = std::make_shared<Physics::Geometry>(); // derives from Physics::Charge
    auto material = std::make_shared<Physics::Material>();
    // Geometry is a Charge and stays; Material is not one and becomes null, and the array keeps
    // its two elements.
    interaction->setDynamic("charges", Any::fromArray({obj(geometry), obj(material)}));
    ASSERT_EQ(interaction->charges().size(), 2u);
    EXPECT_EQ(interaction->charges()[1], nullptr);
    EXPECT_EQ(interaction->getDynamic("charges"), Any::fromArray({obj(geometry), Any()}));
    // A failed write leaves the array as it was.
    EXPECT_EQ(messageOf([&] { interaction->setDynamic("charges", Any(1.0)); }), "Any does not represent an Array");
    EXPECT_EQ(interaction->charges().size(), 2u);
}

TEST_F(PhysicsBundle, RealsAcceptIntsAndUndeclaredNamesComeAfterTheFields) {
    auto material = make(context, "Physics::Material");
    // Reals accept ints: 7800 reads back as 7800.0.
    material->setDynamic("density", Any(int64_t{7800}));
    EXPECT_EQ(std::static_pointer_cast<Physics::Material>(material)->density(), 7800.0);
    // A string is refused and the field keeps its Real value.
    EXPECT_EQ(messageOf([&] { material->setDynamic("density", Any::fromString("x")); }),
              "Any does not represent a Real");
    EXPECT_EQ(material->getDynamic("density"), Any(7800.0));

    auto friction = std::make_shared<Physics::CoulombFriction>();
    friction->setDynamic("coefficient", Any(0.4));
    friction->setDynamic("viscosity", Any(int64_t{2}));
    EXPECT_EQ(friction->coefficient(), 0.4);
    EXPECT_EQ(friction->viscosity(), 2.0);

    auto body = make(context, "Physics::Body");
    // mass is no declared field of Body, yet it is stored and read back.
    body->setDynamic("mass", Any(3.0));
    EXPECT_EQ(body->getDynamic("mass"), Any(3.0));
    std::vector<std::pair<std::string, Any>> entries;
    body->extractEntriesTo(entries);
    ASSERT_EQ(entries.size(), 3u);
    // Entries list the two declared fields first and then the undeclared mass.
    EXPECT_EQ(entries[2].first, "mass");
}

// The base bundle registers no statics, and none of its classes may register a member method.
TEST(PhysicsMemberMethods, NoClassHasAny) { expectNoMemberMethods(Physics_register_factories); }
