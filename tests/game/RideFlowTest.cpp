// One whole ride in the generated day city, driven by moving the taxi as a
// player would stop it: at a spot a customer appears, walks over and boards,
// the request panel is acknowledged, the taxi stops in the reach point, the
// customer gets out and the complete screen pays the fare.
#include "GameFixture.h"
#include "content/city/CityLayout.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

using engine::Prefs;
using engine::Vector3;

class RideFlow : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
    }

    engine::EventSystem* events = nullptr;
};

TEST_F(RideFlow, AFreeModeRideFromSpotToDestinationIsPaidOnTheCompleteScreen) {
    Prefs::SetInt("Coins", 50);
    Prefs::SetInt("First23", 1);
    game->scenes().LoadSceneNow("CityDay");
    ASSERT_TRUE(RunUntil(
        [] { return SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf(); }, 10));
    Run(2.5);  // the gameplay is up
    GamePlayScript* g = GamePlayScript::_instance.get();
    const content::CityLayout* city = content::CityLayout::Current();
    ASSERT_TRUE(g && city && !city->spots.empty());

    // Stop in a spot's bay: its customer appears, walks to the door and sits down.
    const content::CitySpot& spot = city->spots.front();
    const Vector3 along = Vector3::Cross(spot.position - spot.lanePoint, Vector3::up()).normalized();
    Park(spot.lanePoint, along);
    ASSERT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer; }, 5))
        << "picked up after standing still";
    ASSERT_TRUE(RunUntil([g] { return g->clientPanelObject->activeInHierarchy(); }, 30))
        << "the customer boarded";
    ASSERT_TRUE(GamePlayScript::clientRequirement);
    engine::Transform* destination = SpawnHandler::TargetTrans.get();
    ASSERT_NE(destination, nullptr);
    EXPECT_GT(GamePlayScript::TotalDistanceFromFinalPoint, 100);
    EXPECT_TRUE(SpawnHandler::_rigidbody->isKinematic()) << "frozen until the request is acknowledged";
    ASSERT_TRUE(events->ClickByName("ClientPanelOkButton"));
    EXPECT_FALSE(SpawnHandler::_rigidbody->isKinematic());
    EXPECT_TRUE(g->FairObject->activeInHierarchy());

    // Stop in the reach point: the customer gets out and the fare is paid.
    Park(destination->position(), destination->rotation() * Vector3::right());
    ASSERT_TRUE(RunUntil([] { return !PlayerTriggerHandler::pickCustomer; }, 5)) << "dropped off after 2 s";
    ASSERT_TRUE(RunUntil([g] { return g->levelcompleteScreen->activeInHierarchy(); }, 15));
    const int fare = GamePlayScript::TotalFair;
    EXPECT_GT(fare, 0) << "the meter counted the jump to the destination";
    EXPECT_EQ(Prefs::GetInt("Coins"), 50 + fare);
    EXPECT_EQ(Prefs::GetInt("CustomerDrop"), 1);
    EXPECT_GE(Prefs::GetInt("Total_XP"), 100);
    EXPECT_FALSE(GamePlayScript::clientRequirement);

    // Next ride: back to driving.
    ASSERT_TRUE(events->ClickByName("NextButton"));
    Run(3.5);
    EXPECT_FALSE(g->levelcompleteScreen->activeInHierarchy());
    EXPECT_FALSE(g->loading->activeInHierarchy());
    EXPECT_TRUE(g->rccButtons->activeInHierarchy());
    EXPECT_TRUE(SpawnHandler::_carcontroller->enabled());

    // And the next customer can be picked up.
    const content::CitySpot& next = city->spots[city->spots.size() / 2];
    Park(next.lanePoint, Vector3::Cross(next.position - next.lanePoint, Vector3::up()).normalized());
    EXPECT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer; }, 5)) << "a second ride starts";
}

TEST_F(RideFlow, ATaxiLevelStartsOnItsLaneWithTheRouteToItsWaitingCustomer) {
    Prefs::SetInt("First23", 1);
    Prefs::SetInt("Mode", 2);
    Prefs::SetInt("CurrentCareerLevel", 2);
    game->scenes().LoadSceneNow("CityDay");
    ASSERT_TRUE(RunUntil(
        [] { return SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf(); }, 10));
    Run(1.0);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_TRUE(g && g->CurrentLevelProperties);
    const Vector3 start = g->CurrentLevelProperties->StartPosition->position();
    EXPECT_LT(Vector3::Distance(SpawnHandler::Selected_Taxi->transform()->position(), start), 1.5f);
    ASSERT_EQ(g->customersList.size(), 1u) << "the level's customer waits at its spot";
    auto* line = g->line->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->positionCount(), 1) << "the route leads to the customer";
}
