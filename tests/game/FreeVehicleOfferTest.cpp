/*
 * Opens the day city on a profile prepared by each test, shows the free rickshaw panel and reads
 * the outcome from the panel, the offer manager, the spawned taxi and the stored preferences.
 * Ownership has to be in the profile before the panel is activated, since that is when the offer
 * is picked. No video plays here: ShowVideo only records the purpose, and a direct call to
 * UnlockOnVideo takes the place of the finished video.
 */
#include "GameFixture.h"
#include "engine/io/Prefs.h"
#include "game/analytics/Data_Vey.h"
#include "game/analytics/firebasecall.h"
#include "game/taxi/FreeVehicleManager.h"
#include "game/taxi/GamePlayScript.h"

using engine::Prefs;

// The rickshaw offer as the ride shows it, in the day city with the real HUD.
class FreeVehicleOffer : public GameFixture {
protected:
    // Ten frames pass because the city adds the gameplay scene over several frames; without them
    // the instance could still be null, which callers check.
    GamePlayScript* Start() {
        engine::GameObject::Create("bridge")->AddComponent<firebasecall>();
        game->scenes().LoadSceneNow("CityDay");
        Frames(10);
        return GamePlayScript::_instance.get();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(FreeVehicleOffer, OffersTheFirstRickshawNotOwnedAndEndsTheRideWhenNoneIsLeft) {
    struct Case {
        std::vector<int> owned;
        int position;  // in the offer's list; -1: nothing to offer
    };
    // With 3 and 11 owned, the first one left in 3, 7, 11 is vehicle 7, so position 1. With all
    // three owned nothing is left.
    const Case cases[] = {{{}, 0}, {{3}, 1}, {{3, 11}, 1}, {{3, 7}, 2}, {{3, 7, 11}, -1}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.position);
        for (int v : c.owned) Prefs::SetInt("Vehicle" + std::to_string(v), 1);
        GamePlayScript* g = Start();
        ASSERT_NE(g, nullptr);
        g->FreeRickshwa->SetActive(true);
        FreeVehicleManager* offer = FreeVehicleManager::Instance.get();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->RickshwaNumber, (std::vector<int>{3, 7, 11})) << "every rickshaw of the taxi list";
        EXPECT_EQ(offer->ActiveRickshwa, c.position >= 0);
        EXPECT_EQ(Shown(g->FreeRickshwa), c.position >= 0);
        EXPECT_EQ(Shown(g->levelcompleteScreen), c.position < 0) << "the ride is paid either way";
        EXPECT_EQ(engine::Debug::Contains("Disable Panel WithOut Save"), c.position < 0);
        // Leaves the lambda for this case only.
        if (c.position < 0) return;
        EXPECT_EQ(offer->ActiveRickshwaNumber, c.position);
        for (size_t i = 0; i < offer->AllRickshwa.size(); ++i)
            EXPECT_EQ(offer->AllRickshwa[i]->activeSelf(), static_cast<int>(i) == c.position);
    });
}

TEST_F(FreeVehicleOffer, TheVideoUnlocksSelectsAndDrivesTheOfferedRickshawWhereTheTaxiStood) {
    Prefs::SetInt("Vehicle3", 1);
    GamePlayScript* g = Start();
    ASSERT_NE(g, nullptr);
    engine::GameObject* old = SpawnHandler::Selected_Taxi.get();
    ASSERT_NE(old, nullptr);
    // Read before the unlock, because Selected_Taxi refers to another object afterwards.
    const engine::Vector3 at = old->transform()->position();
    g->FreeRickshwa->SetActive(true);
    FreeVehicleManager* offer = FreeVehicleManager::Instance.get();
    Data_Vey::AdType = 0;
    offer->ShowVideo();
    EXPECT_EQ(Data_Vey::AdType.load(), FreeVehicleManager::kOfferVideo);
    EXPECT_EQ(Prefs::GetInt("Vehicle7"), 0) << "no video, no rickshaw";

    offer->UnlockOnVideo();
    EXPECT_EQ(Prefs::GetInt("Vehicle7"), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 7);
    EXPECT_EQ(Prefs::GetInt("ComeToTryVideo"), 1);
    EXPECT_FALSE(Shown(g->FreeRickshwa));
    EXPECT_TRUE(Shown(g->levelcompleteScreen));
    EXPECT_EQ(SpawnHandler::instance->Taxi_number, 7);
    engine::GameObject* now = SpawnHandler::Selected_Taxi.get();
    ASSERT_NE(now, old);
    EXPECT_FALSE(old->activeSelf()) << "the old taxi stays, put away";
    EXPECT_LT(engine::Vector3::Distance(now->transform()->position(), at), 0.01f);
    EXPECT_TRUE(engine::Debug::Contains("Unlock_Rickshwa_OnVideo_1")) << "the list position, not the vehicle";
    // Vehicle 11 is still not owned, so a repeated reward that wrongly took the next offer would
    // change Taxi_number.
    offer->UnlockOnVideo();
    EXPECT_EQ(SpawnHandler::instance->Taxi_number, 7) << "a second completion finds no offer showing";
}
