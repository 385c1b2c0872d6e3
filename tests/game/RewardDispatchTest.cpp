// The reward of a watched rewarded video, end to end on the real screens: a
// video button is tapped, RewardedAdsController asks its sources, and the
// source here plays the part of a finished video (it reports the reward on the
// next frame, as a real source hands an earned reward to the main thread). The
// dispatch then grants what the purpose code names, once, and only while the
// screen that asked for it is open.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/DailyRewards.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/GameManagerScript.h"
#include "game/menu/VehicleSelection.h"
#include "game/menu/WatchVideoStore.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"
#include "tests/support/TempFolder.h"

using engine::GameObject;
using engine::Prefs;

namespace {

class RewardDispatch : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Data_Vey::AdType = 0;
        videosShown = 0;
        videoReady = true;
        RewardedAdsController::ClearSources();
        RewardedAdsController::AddSource([this] {
            if (!videoReady) return false;
            ++videosShown;
            game->Post([] { Data_Vey::RewardedAdWatched(); });
            return true;
        });
        engine::DailyRewards::Reset();
        engine::DailyRewards::SetRecordFile(folder / engine::DailyRewards::kRecordName);
        engine::DailyRewards::SetClock([] {
            return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December,
                                               std::chrono::day{25}};
        });
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1920, 1080);
        content::CreatePersistentServices();
    }
    void TearDown() override {
        RewardedAdsController::ClearSources();
        engine::DailyRewards::Reset();
        folder.Clear();
        GameFixture::TearDown();
    }

    void OpenMenu() {
        Prefs::SetInt("PrivacyPolicy", 1);
        game->scenes().LoadSceneNow("MainMenu");
        Frames(2);
    }
    GamePlayScript* OpenRide() {
        Prefs::SetInt("First23", 1);
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);  // past the start-up cover
        return GamePlayScript::_instance.get();
    }
    bool Click(const std::string& name) {
        const bool clicked = events->ClickByName(name);
        Frames(1);
        return clicked;
    }
    static int Coins() { return ProfileKeys::Coins.Get(); }
    static int Lines(const std::string& text) {
        const auto lines = engine::Debug::Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }
    std::vector<std::string> Profile() const {
        std::vector<std::string> out;
        for (const auto& e : store->Dump())
            out.push_back(e.key + "=" + std::to_string(e.i) + "/" + std::to_string(e.f) + "/" + e.s);
        return out;
    }

    testkit::TempFolder folder{"reward-dispatch"};
    engine::EventSystem* events = nullptr;
    bool videoReady = true;
    int videosShown = 0;
};

}  // namespace

// Each video offer of the menus, tapped on its page: the code it stores and the
// reward granted for it, which stays granted once (a second of frames later it
// has not been granted again).
TEST_F(RewardDispatch, EachMenuVideoGrantsItsRewardOnce) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // the profile before the menu opens
        std::vector<std::string> path;
        const char* button;
        int code;
        std::function<bool(int coinsBefore)> granted;
        const char* logEvent;  // the log event after the grant, or null
    };
    auto coinsUp = [](int n) { return [n](int before) { return Coins() - before == n; }; };
    const Case cases[] = {
        {"menu free coins", nullptr, {}, "FreeCoinsButton", 1, coinsUp(1000), nullptr},
        {"store free coins", nullptr, {"StoreButton"}, "VideoCode1Button", 1, coinsUp(1000), nullptr},
        {"small offer", nullptr, {"StoreButton"}, "VideoCode7Button", 7, coinsUp(500), nullptr},
        {"store offer", nullptr, {"StoreButton"}, "ShowRewardedAd0Button", 6, coinsUp(100), nullptr},
        {"video store tier", nullptr, {"VideoStoreButton"}, "WatchVideoAd1Button", 18, coinsUp(50), nullptr},
        {"garage coins",
         nullptr,
         {"GarageButton"},
         "WatchVideoForCoinsButton",
         2,
         [](int before) {
             VehicleSelection* g = VehicleSelection::instance.get();
             return Coins() - before == 1000 && g && g->coinsText->text() == std::to_string(Coins());
         },
         nullptr},
        {"garage trial",
         nullptr,
         {"GarageButton", "NextVehicleButton"},
         "TryVehicleButton",
         14,
         [](int) { return Prefs::GetInt("TryAnimal") == 1 && Prefs::GetInt("TryAnimalNo") == 1; },
         "RewardedGiven_TryVehicles"},
        {"garage unlock video",
         nullptr,
         {"GarageButton", "NextVehicleButton", "NextVehicleButton"},
         "UnlockVehicleButton",
         15,
         [](int) { return ProfileKeys::CarVideoCount.Get(2) == 1; },
         "RewardedGiven_TryVehicles"},
        {"daily prize doubled",
         nullptr,
         {"DailyRewardsButton", "ClaimDailyRewardButton"},
         "DoubleRewardButton",
         9,
         coinsUp(1000),
         nullptr},
        {"parking lock",
         nullptr,
         {"PlayButton"},
         "ParkingModeLockVideoButton",
         12,
         [](int) { return Prefs::GetInt("ParkingModeLock") == 1 && !GameObject::Find("ParkingModeLock"); },
         nullptr},
        {"stunt lock",
         nullptr,
         {"PlayButton"},
         "StuntModeLockVideoButton",
         13,
         [](int) { return Prefs::GetInt("FreeModeLock") == 1 && !GameObject::Find("StuntModeLock"); },
         nullptr},
        {"level unlock",
         [] { Prefs::SetInt("FreeModeLock", 1); },
         {"PlayButton", "StuntModeButton"},
         "UnlockStunt2Button",
         16,
         [](int) { return Prefs::GetInt("T_Levels") == 2; },
         "RewardedGiven_UnlockLevel"},
        {"level played once",
         [] { Prefs::SetInt("FreeModeLock", 1); },
         {"PlayButton", "StuntModeButton"},
         "PlayStunt4Button",
         17,
         [](int) { return Prefs::GetInt("CurrentLevel") == 4; },
         "RewardedGiven_ToPlayLevel"},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        if (c.setUp) c.setUp();
        OpenMenu();
        for (const std::string& step : c.path) ASSERT_TRUE(Click(step)) << step;
        const int before = Coins();
        engine::Debug::ClearCaptured();
        ASSERT_TRUE(events->ClickByName(c.button));
        EXPECT_EQ(Data_Vey::AdType.load(), c.code);
        EXPECT_EQ(videosShown, 1);
        Frames(2);
        EXPECT_TRUE(c.granted(before)) << "granted";
        EXPECT_EQ(Lines(c.logEvent ? c.logEvent : "RewardedGiven_"), c.logEvent ? 1 : 0);
        if (c.code == 17) return;  // the level's scene opens
        Run(1.0);
        EXPECT_TRUE(c.granted(before)) << "and granted once";
        EXPECT_EQ(Lines("Rewarded video watched (purpose " + std::to_string(c.code) + ")"), 1);
    });
}

// The ride's offers: "Double it" on the complete screen and the free refuel and
// repair, each through its HUD button; and the rickshaw offer.
TEST_F(RewardDispatch, EachRideVideoGrantsItsRewardOnce) {
    GamePlayScript* g = OpenRide();
    ASSERT_NE(g, nullptr);
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    ASSERT_NE(car, nullptr);

    car->fuelTank = 0.2f;
    g->CheckFuleStatus();  // what the gas station does
    Frames(1);
    ASSERT_TRUE(Click("FuelVideoButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 4);
    Frames(1);
    EXPECT_FLOAT_EQ(car->fuelTank, 1.0f);
    EXPECT_FALSE(g->FuelPanel->activeInHierarchy());

    g->CarDamageValue = 0.6f;
    g->CheckRepairStatus();
    Frames(1);
    ASSERT_TRUE(Click("RepairVideoButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 3);
    Frames(1);
    EXPECT_FLOAT_EQ(g->CarDamageValue, 0.0f);
    EXPECT_FALSE(g->DemagePanel->activeInHierarchy());

    GamePlayScript::TotalFair = 120;
    g->LevelComplete();
    Frames(1);
    const int paid = Coins();
    ASSERT_TRUE(Click("DoubleRewardButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 5);
    Run(1.0);
    EXPECT_EQ(Coins() - paid, 240) << "twice the fare, once";
    EXPECT_EQ(g->LevelCompleteTotalCoinsText->text(), "240");
    EXPECT_FALSE(g->DoubleRewardBtn->interactable) << "the offer is spent";
    g->levelcompleteScreen->SetActive(false);

    g->FreeRickshwa->SetActive(true);  // the offer after some deliveries
    Frames(1);
    ASSERT_TRUE(Click("WatchVideoForRickshawButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 11);
    Frames(2);
    EXPECT_EQ(ProfileKeys::VehicleOwned.Get(3), 1) << "the first rickshaw is the player's";
    EXPECT_EQ(videosShown, 4);
}

// The stunt and parking level's offers: the revive on the last-chance panel and
// the doubled pay on the complete screen.
TEST_F(RewardDispatch, EachLevelVideoGrantsItsRewardOnce) {
    game->AddService(std::make_unique<engine::PhysicsWorld>());
    ProfileKeys::LevelMode.Set(0);
    ProfileKeys::CurrentLevel.Set(1);
    game->scenes().LoadSceneNow("StuntLevel");
    Run(4.6);  // past the count-down
    GameManagerScript* g = GameManagerScript::instance.get();
    ASSERT_NE(g, nullptr);

    g->ActiveVideoPanel();  // the car fell a second time
    Frames(1);
    ASSERT_TRUE(Click("ReviveVideoButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 8);
    Frames(1);
    EXPECT_TRUE(g->isRevive);
    EXPECT_FALSE(g->ResetVideoPanel->activeInHierarchy());
    Run(6.0);
    EXPECT_FALSE(g->FailedPanel->activeInHierarchy()) << "revived: the count-down does not fail the level";

    g->ShowGameComplete();
    Run(4.6);
    ASSERT_TRUE(g->rewardGranted());
    ASSERT_TRUE(g->doubleCoinsButton->IsInteractable());
    const int paid = Coins();
    ASSERT_TRUE(Click("DoubleCoinsButton"));
    EXPECT_EQ(Data_Vey::AdType.load(), 10);
    Run(1.0);
    EXPECT_EQ(Coins() - paid, GameManagerScript::kLevelReward) << "the level's total once more, once";
    EXPECT_FALSE(g->doubleCoinsButton->IsInteractable());
    EXPECT_EQ(videosShown, 2);
}

// A reward for a screen that is not open grants nothing, sends no log event and
// leaves the profile as it was; so does a code nobody asks for. The stunt and
// parking level's controller (codes 8 and 10) is in neither scene.
TEST_F(RewardDispatch, AScreenThatIsNotOpenGetsNothing) {
    struct Where {
        bool menu;  // the menu scene, else a ride
        std::vector<int> codes;
    };
    const Where places[] = {
        {true, {0, -1, 3, 4, 5, 8, 10, 11, 19}},
        {false, {0, 2, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, WatchVideoStore::kPurposeCode}},
    };
    ForEachFresh(places, [&](const Where& w) {
        SCOPED_TRACE(w.menu ? "menu" : "ride");
        if (w.menu)
            OpenMenu();
        else
            ASSERT_NE(OpenRide(), nullptr);
        engine::Debug::ClearCaptured();
        for (int code : w.codes) {
            SCOPED_TRACE(code);
            const std::vector<std::string> profile = Profile();
            Data_Vey::AdType = code;
            Data_Vey::RewardedAdWatched();
            EXPECT_EQ(Profile(), profile);
            EXPECT_EQ(Lines("(purpose " + std::to_string(code) + "): "), 1) << "a debug line says why";
            EXPECT_EQ(Data_Vey::AdType.load(), code) << "the code is kept";
        }
        EXPECT_EQ(Lines("RewardedGiven_"), 0);
        EXPECT_EQ(Lines("nothing granted") + Lines("no reward for this purpose"),
                  static_cast<int>(w.codes.size()));
    });
}

// A request no source could serve leaves its code set and grants nothing; the
// next video, asked for by another screen with its own code, grants only that.
TEST_F(RewardDispatch, AfterAVideoThatCouldNotPlayTheNextVideoGrantsOnlyItsOwnReward) {
    Prefs::SetInt("FreeModeLock", 1);
    OpenMenu();
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Click("StuntModeButton"));
    videoReady = false;
    engine::Debug::ClearCaptured();
    ASSERT_TRUE(Click("UnlockStunt2Button"));
    EXPECT_EQ(Lines("No_Rewarded_Ad_Avaliable"), 1);
    EXPECT_EQ(Data_Vey::AdType.load(), 16);
    Frames(2);
    EXPECT_FALSE(Prefs::HasKey("T_Levels"));

    GamePlayScript* g = OpenRide();
    ASSERT_NE(g, nullptr);
    videoReady = true;
    GamePlayScript::TotalFair = 50;
    g->LevelComplete();
    Frames(1);
    const int paid = Coins();
    ASSERT_TRUE(Click("DoubleRewardButton"));
    Frames(2);
    EXPECT_EQ(Coins() - paid, 100);
    EXPECT_FALSE(Prefs::HasKey("T_Levels"));
    EXPECT_EQ(Lines("RewardedGiven_UnlockLevel"), 0);
    EXPECT_EQ(Lines("(purpose 5)"), 1);
}

// The code is not reset by a grant: two sources reporting a reward for one
// request (a video and a rewarded interstitial in the same frame) both pay.
TEST_F(RewardDispatch, TwoRewardsForOneRequestBothPay) {
    OpenMenu();
    ASSERT_TRUE(Click("StoreButton"));
    const int before = Coins();
    ASSERT_TRUE(events->ClickByName("VideoCode7Button"));
    game->Post([] { Data_Vey::RewardedAdWatched(); });  // a second source's reward, the same frame
    Frames(2);
    EXPECT_EQ(Coins() - before, 1000);
    EXPECT_EQ(Data_Vey::AdType.load(), 7);
}
