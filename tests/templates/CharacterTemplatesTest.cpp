/*
 * Checks that customer and passenger templates spawn with the parts and animation states they
 * should have. Each test starts its own Engine, takes a template list, instantiates each entry and
 * inspects the live object, so the spawning path is exercised along with the template data.
 * Customers are checked in depth, from head height and child objects to components that must be
 * present but disabled; passengers are checked only for an Animator and their car states.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/templates/CharacterTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBone.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"

namespace {

using namespace engine;
using content::CharacterTemplates;

// ASSERT lines guard pointers that later lines dereference and end the test on failure; EXPECT
// lines record a failure and carry on, so one run can report several wrong customers.
TEST(CharacterTemplates, CustomersStandReadyWithTheirAiSwitchedOff) {
    Engine engine;
    const auto& customers = CharacterTemplates::Customers();
    ASSERT_GE(customers.size(), 10u);
    int women = 0;
    for (size_t i = 0; i < customers.size(); ++i) {
        SCOPED_TRACE("customer " + std::to_string(i));
        // IsFemale takes the index into the customer list, and its bool adds 0 or 1 to the count.
        women += CharacterTemplates::IsFemale(static_cast<int>(i));
        GameObject* c = Instantiate(customers[i], Vector3{i * 3.0f, 0, 0}, Quaternion::identity());
        ASSERT_NE(c, nullptr);

        Transform* model = c->transform()->Find("Character");
        ASSERT_NE(model, nullptr);
        auto* anim = model->gameObject()->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        for (const char* s : {"Wave", "walk", "OpenDoor", "ExitCar"}) EXPECT_TRUE(anim->HasState(s)) << s;
        Transform* head = anim->GetBoneTransform(HumanBone::Head);
        ASSERT_NE(head, nullptr);
        // The root is spawned at y = 0, so the head bone's world height can be read directly as
        // its height above the root.
        EXPECT_GT(head->position().y, 1.3f);
        EXPECT_LT(head->position().y, 1.8f);

        auto* body = c->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        auto* shape = c->GetComponent<CapsuleCollider>();
        ASSERT_NE(shape, nullptr);
        EXPECT_FALSE(shape->isTrigger());
        ASSERT_NE(c->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_TRUE(c->GetComponent<NavMeshAgent>()->enabled());

        Transform* check = c->transform()->Find("CheckPoint");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->gameObject()->tag(), "Customer");
        auto* zone = check->gameObject()->GetComponent<SphereCollider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
        EXPECT_NEAR(zone->radius(), 10.0f, 1e-3f);

        Transform* call = c->transform()->Find("TaxiCall");
        ASSERT_NE(call, nullptr);
        EXPECT_NE(call->gameObject()->GetComponent<AudioSource>(), nullptr);

        ASSERT_NE(c->GetComponent<CharacterAIControl>(), nullptr);
        ASSERT_NE(c->GetComponent<ThirdPersonCharacter>(), nullptr);
        ASSERT_NE(c->GetComponent<DestroyGameObject>(), nullptr);
        EXPECT_FALSE(c->GetComponent<CharacterAIControl>()->enabled());
        EXPECT_FALSE(c->GetComponent<ThirdPersonCharacter>()->enabled());
        EXPECT_FALSE(c->GetComponent<DestroyGameObject>()->enabled());
    }
    EXPECT_GE(women, 3);
    // Customers not counted as women must also number at least three: with ten customers, the
    // count of women has to lie between 3 and 7.
    EXPECT_GE(static_cast<int>(customers.size()) - women, 3);
    // Indices on either side of the list must answer false.
    EXPECT_FALSE(CharacterTemplates::IsFemale(-1));
    EXPECT_FALSE(CharacterTemplates::IsFemale(1000));
}

TEST(CharacterTemplates, PassengersCarryThePassengerStates) {
    Engine engine;
    const auto& passengers = CharacterTemplates::Passengers();
    ASSERT_GE(passengers.size(), 5u);
    for (const TemplateRef& t : passengers) {
        GameObject* p = Instantiate(t);
        auto* anim = p->GetComponentInChildren<Animator>();
        ASSERT_NE(anim, nullptr) << t->name;
        for (const char* s : {"idletocar", "sitCar", "outofcar"})
            EXPECT_TRUE(anim->HasState(s)) << t->name << " " << s;
    }
}

}  // namespace
