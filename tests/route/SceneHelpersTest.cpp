// Water hazard, timed hide and timed destroy.
#include "RouteFixture.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/camera/DestroyObject.h"
#include "game/camera/objdisable.h"
#include "game/camera/waterScript.h"
#include "game/taxi/GamePlayScript.h"

namespace {

using SceneHelpers = RouteFixture;

int FailEvents() {
    int n = 0;
    for (const auto& e : engine::Analytics::Events())
        n += e.kind == "progression" && e.status == static_cast<int>(engine::ProgressionStatus::Fail);
    return n;
}

TEST_F(SceneHelpers, WaterEndsTheRideOnceAndOnlyForThePlayer) {
    auto* water = Place("River", {})->AddComponent<waterScript>();
    engine::GameObject* taxi = Place("Taxi", {});
    taxi->SetTag("Player");
    auto* taxiCollider = taxi->AddComponent<engine::BoxCollider>();
    auto* carCollider = Place("TrafficCar", {})->AddComponent<engine::BoxCollider>();

    // No gameplay controller (a level scene): the water is scenery.
    water->OnTriggerEnter(taxiCollider);
    water->OnTriggerEnter(nullptr);
    EXPECT_TRUE(engine::Debug::Contains("no gameplay controller"));

    auto* controller = Place("GamePlay", {})->AddComponent<GamePlayScript>();
    water->OnTriggerEnter(carCollider);
    EXPECT_FALSE(controller->failedShown()) << "traffic in the water is not the taxi";
    water->OnTriggerEnter(taxiCollider);
    water->OnTriggerEnter(taxiCollider);
    EXPECT_TRUE(controller->failedShown());
    Run(1.2);
    EXPECT_EQ(FailEvents(), 1);

    // A real taxi: its colliders sit on untagged parts under the tagged car, which owns the body.
    controller->gameObject()->SetActive(false);
    auto* second = Place("GamePlay2", {})->AddComponent<GamePlayScript>();
    engine::GameObject* cab = engine::Instantiate(content::TaxiTemplates::Get(0));
    ASSERT_NE(cab, nullptr);
    engine::Transform* body = cab->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    water->OnTriggerEnter(body->gameObject()->GetComponent<engine::Collider>());
    EXPECT_TRUE(second->failedShown()) << "the taxi's body part counts as the taxi";
    engine::Destroy(second->gameObject());
    controller->gameObject()->SetActive(true);

    // A destroyed controller reads null rather than dangling.
    engine::Destroy(controller->gameObject());
    Frames(1);
    water->OnTriggerEnter(taxiCollider);
    EXPECT_EQ(FailEvents(), 1);
}

TEST_F(SceneHelpers, ObjDisableHidesTimeSecondsAfterEveryEnabling) {
    engine::GameObject* hint = Place("Hint", {});
    hint->AddComponent<objdisable>()->time = 2;
    Run(1.9);
    EXPECT_TRUE(hint->activeSelf());
    Run(0.2);
    EXPECT_FALSE(hint->activeSelf());

    // Shown again, it hides again after the full time.
    hint->SetActive(true);
    Run(1.9);
    EXPECT_TRUE(hint->activeSelf());
    Run(0.2);
    EXPECT_FALSE(hint->activeSelf());

    // Hidden early and shown again: the hide still pending from the first
    // showing must not cut the second one short.
    hint->SetActive(true);
    Run(1.0);
    hint->SetActive(false);
    hint->SetActive(true);
    Run(1.5);
    EXPECT_TRUE(hint->activeSelf());
    Run(0.6);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(SceneHelpers, DestroyObjectRemovesItsObjectAfterTime) {
    engine::GameObject* debris = Place("Debris", {});
    debris->AddComponent<DestroyObject>()->time = 1.0f;
    engine::Ref<engine::GameObject> ref = debris;
    Run(0.9);
    EXPECT_TRUE(ref);
    Run(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace
