// The newcomer's hints over a whole first ride in the day city, and the subtitle
// of the customer's voice line; then the same profile again, which sees none.
#include "GameFixture.h"
#include "content/city/CityLayout.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/RideHints.h"
#include "game/taxi/SpawnHandler.h"
#include "game/taxi/VoiceSubtitles.h"

using engine::Prefs;
using engine::Vector3;

class RideHintsFlow : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
    }

    // Opens the day city and waits until the taxi is up and the start-up cover is gone.
    void OpenCity() {
        game->scenes().LoadSceneNow("CityDay");
        ASSERT_TRUE(RunUntil(
            [] { return SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf(); }, 10));
        ASSERT_TRUE(RunUntil(
            [] {
                return GamePlayScript::_instance && !GamePlayScript::_instance->LoadingatStart->activeSelf();
            },
            10));
        Frames(1);  // the hints look once the cover is gone
        hints = engine::FindObjectOfType<RideHints>();
        ASSERT_TRUE(hints && hints->card && hints->label);
    }

    // The hint on screen, or "" when the card is hidden.
    std::string Shown() const { return hints->card->activeInHierarchy() ? hints->label->text() : ""; }

    // The spot where the newcomer's first customer waits, ahead of the taxi's start.
    static const content::CitySpot* FirstRideSpot() {
        const content::CityLayout* city = content::CityLayout::Current();
        const Vector3 taxi = SpawnHandler::Selected_Taxi->transform()->position();
        for (const auto& p : city->startPoints)
            if (Vector3::Distance(p.position, taxi) < 3.0f && p.firstRideSpot >= 0)
                return &city->spots[static_cast<size_t>(p.firstRideSpot)];
        return nullptr;
    }

    engine::EventSystem* events = nullptr;
    RideHints* hints = nullptr;
};

TEST_F(RideHintsFlow, EachHintShowsAtItsStepOfTheFirstRideAndOnlyOnceForTheProfile) {
    OpenCity();
    EXPECT_EQ(Shown(), "Drive to the waving customer");
    EXPECT_EQ(Prefs::GetInt("HintShownDriveToCustomer"), 1) << "stored as it shows";
    EXPECT_EQ(Prefs::GetInt("HintShownStopInBay"), 0);

    // Beside the waiting customer: the bay.
    const content::CitySpot* spot = FirstRideSpot();
    ASSERT_NE(spot, nullptr);
    const Vector3 along = Vector3::Cross(spot->position - spot->lanePoint, Vector3::up()).normalized();
    Park(spot->lanePoint - along * 12.0f, along);
    Frames(2);
    EXPECT_EQ(Shown(), "Stop in the yellow bay");

    // Boarding and the request panel: no hint over them.
    Park(spot->lanePoint, along);
    ASSERT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer; }, 5));
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_TRUE(RunUntil([g] { return g->clientPanelObject->activeInHierarchy(); }, 30))
        << "the customer boarded";
    EXPECT_EQ(Shown(), "");
    ASSERT_TRUE(events->ClickByName("ClientPanelOkButton"));
    Frames(2);
    EXPECT_EQ(Shown(), "Follow the arrow");

    // Near the destination: the drop-off bay; the customer's thanks read as a subtitle.
    engine::Transform* destination = SpawnHandler::TargetTrans.get();
    ASSERT_NE(destination, nullptr);
    const Vector3 toBay = destination->rotation() * Vector3::right();
    Park(destination->position() - toBay * 40.0f, toBay);
    Frames(2);
    EXPECT_EQ(Shown(), "Stop in the bay to drop them off");
    Park(destination->position(), toBay);
    ASSERT_TRUE(RunUntil([] { return !PlayerTriggerHandler::pickCustomer; }, 5)) << "dropped off";
    VoiceSubtitles* subtitles = VoiceSubtitles::instance.get();
    ASSERT_TRUE(subtitles && subtitles->strip && subtitles->label);
    EXPECT_TRUE(subtitles->strip->activeInHierarchy());
    EXPECT_NE(subtitles->label->text().find("Thank you"), std::string::npos) << subtitles->label->text();
    Run(4.0);
    EXPECT_FALSE(subtitles->strip->activeInHierarchy()) << "the subtitle goes with the line";
    for (const auto& hint : RideHints::kHints) EXPECT_EQ(Prefs::GetInt(hint.key), 1) << hint.key;

    // The same profile, in a new run with a customer waiting again: no hint any more.
    Prefs::SetInt("CustomerDrop", 0);
    OpenCity();
    ASSERT_EQ(hints->Wanted(), RideHints::Hint::DriveToCustomer)
        << "the situation is the same as at the first start";
    EXPECT_EQ(Shown(), "");
    spot = FirstRideSpot();
    ASSERT_NE(spot, nullptr);
    Park(spot->lanePoint -
             Vector3::Cross(spot->position - spot->lanePoint, Vector3::up()).normalized() * 12.0f,
         Vector3::Cross(spot->position - spot->lanePoint, Vector3::up()).normalized());
    Frames(2);
    EXPECT_EQ(Shown(), "");
}
