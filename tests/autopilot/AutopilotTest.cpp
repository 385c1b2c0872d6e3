// The autopilot playing the real game: from the splash through the menu into
// free mode, on after a failed ride, its crash count, which knows each crash
// notice by its handle rather than by where it sits in memory, and the ride's
// video offers it takes.
#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"
#include "tools/autopilot/Autopilot.h"

using engine::Prefs;

namespace {

class AutopilotInGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = game->AddService(std::make_unique<engine::InputService>());
        game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
    }

    // The autopilot as the app adds it: at the start of every frame, its lines kept.
    autopilot::Autopilot* Play() {
        auto pilot = std::make_unique<autopilot::Autopilot>(
            [this](const std::string& line, bool) { lines.push_back(line); });
        autopilot::Autopilot* raw = pilot.get();
        input->AddDriver(std::move(pilot));
        return raw;
    }

    static bool Driving() {
        engine::VehicleController* car = SpawnHandler::_carcontroller.get();
        return GamePlayScript::_instance && car && car->gameObject()->activeInHierarchy() &&
               car->speed() > 3.0f;
    }

    bool Printed(const std::regex& pattern) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return std::regex_match(l, pattern); });
    }

    engine::InputService* input = nullptr;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(AutopilotInGame, FromTheSplashItTapsIntoFreeModeAndDrives) {
    // A new profile: nothing stored, the game starts at the splash.
    Play();
    game->scenes().LoadSceneNow("Splash");
    ASSERT_TRUE(RunUntil(Driving, 60.0)) << "driving a taxi within a minute of the splash";
    EXPECT_EQ(Prefs::GetInt("Mode", -1), 0) << "free mode was chosen";
    const std::vector<std::string> open = OpenScenes();
    EXPECT_NE(std::find(open.begin(), open.end(), "CityDay"), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), "_GamePlay"), open.end());
    int taps = 0;
    for (const auto& l : engine::Debug::Captured())
        if (l.text == "autopilot: tap FreeModeButton") ++taps;
    EXPECT_EQ(taps, 1) << "one tap; the city it opens is not asked for twice";
}

TEST_F(AutopilotInGame, AfterAFailedRideItSaysWhyTriesAgainAndDeliversOnceMore) {
    Prefs::SetInt("First23", 1);
    Play();
    game->scenes().LoadSceneNow("CityDay");
    ASSERT_TRUE(RunUntil(Driving, 30.0));
    // The level timer runs out, as on a ride that took too long.
    engine::Ref<GamePlayScript> first = GamePlayScript::_instance;
    first->StartTimer(0.5f);
    ASSERT_TRUE(RunUntil([&] { return Printed(std::regex(R"(ride 1 failed: .+)")); }, 10.0));
    EXPECT_TRUE(Printed(std::regex(R"(ride 1 failed: .*(clock ran out|could not wait).*)")))
        << "the cause as the failed screen gives it: " << lines.back();

    // "Try again" reloads the city; the new run is played like the first.
    ASSERT_TRUE(RunUntil(
        [&] { return GamePlayScript::_instance && GamePlayScript::_instance != first && Driving(); }, 30.0))
        << "a new run, driven";
    const std::regex delivered(R"(ride 2: fare \d+ distance \d+ m crashes \d+ time [0-9.]+ s)");
    ASSERT_TRUE(RunUntil([&] { return Printed(delivered); }, 420.0)) << "a delivery after the failure";
}

TEST_F(AutopilotInGame, EachCrashNoticeCountsOnceAlsoWhereAGoneOneWas) {
    Prefs::SetInt("First23", 1);
    Prefs::SetInt("Mode", 1);  // career mode, where crashes are shown and fined
    game->scenes().LoadSceneNow("CityDay");
    ASSERT_TRUE(RunUntil([] { return GamePlayScript::_instance && SpawnHandler::_carcontroller; }, 30.0));
    Run(3.0);
    GamePlayScript* g = GamePlayScript::_instance.get();
    // Looked at now and then, as between frames it is not: a notice that went
    // and a new one made in its place meanwhile are two crashes.
    autopilot::Autopilot pilot(nullptr);
    double t = 100.0;
    g->Crashed();
    pilot.BeforeInput(t += 0.1);
    EXPECT_EQ(pilot.crashes(), 1);
    pilot.BeforeInput(t += 0.1);
    EXPECT_EQ(pilot.crashes(), 1) << "the same notice again";
    ASSERT_TRUE(RunUntil([g] { return !g->_crashedObj; }, 2.0)) << "the notice goes after a second";
    g->Crashed();
    pilot.BeforeInput(t += 0.1);
    EXPECT_EQ(pilot.crashes(), 2);
}

// The ride's video offers, taken like a player: the video covers the game for a
// while (the application is paused), then pays, and the autopilot reads the
// reward off the screen. With nothing to show it says so and drives on.
TEST_F(AutopilotInGame, ItTakesTheRidesVideoOffersAndSaysWhetherTheyPaid) {
    Prefs::SetInt("First23", 1);
    content::CreatePersistentServices();
    bool videoReady = true;
    int covering = 0;  // frames the video still covers the game
    RewardedAdsController::ClearSources();
    RewardedAdsController::AddSource([&] {
        if (!videoReady) return false;
        game->SetApplicationPaused(true);
        covering = 90;
        return true;
    });
    // Frames until `done`; a video that ends closes, lets the game run again and pays on the next frame.
    auto playUntil = [&](const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            if (covering > 0 && --covering == 0) {
                game->SetApplicationPaused(false);
                game->Post([] { Data_Vey::RewardedAdWatched(); });
            }
            Frames(1);
        }
        return done();
    };
    autopilot::Autopilot* pilot = Play();
    game->scenes().LoadSceneNow("CityDay");
    ASSERT_TRUE(RunUntil(Driving, 30.0));
    GamePlayScript* g = GamePlayScript::_instance.get();
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();

    // A gas station's offer: the free refill.
    car->fuelTank = 0.5f;
    g->CheckFuleStatus();
    ASSERT_TRUE(playUntil([&] { return Printed(std::regex(R"(ride 1 video refuel: .+)")); }, 20.0));
    EXPECT_EQ(lines.back(), "ride 1 video refuel: granted");
    EXPECT_GT(car->fuelTank, 0.99f);

    // Nothing to show: no refill, and the dialog is closed to drive on.
    videoReady = false;
    car->fuelTank = 0.5f;
    g->CheckFuleStatus();
    ASSERT_TRUE(
        playUntil([&] { return Printed(std::regex(R"(ride 1 video refuel: nothing granted)")); }, 20.0));
    EXPECT_TRUE(playUntil([&] { return !g->FuelPanel->activeInHierarchy() && Driving(); }, 20.0));
    EXPECT_LE(car->fuelTank, 0.5f);

    // A delivery, then the doubling video on the complete screen.
    videoReady = true;
    const std::regex delivered(R"(ride 1: fare (\d+) distance \d+ m crashes \d+ time [0-9.]+ s)");
    ASSERT_TRUE(playUntil([&] { return Printed(std::regex(R"(ride 1 video double: .+)")); }, 420.0));
    EXPECT_EQ(lines.back(), "ride 1 video double: granted");
    std::smatch m;
    const auto ride = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return std::regex_match(l, m, delivered); });
    ASSERT_NE(ride, lines.end());
    EXPECT_EQ(g->LevelCompleteTotalCoinsText->text(), std::to_string(2 * std::stoi(m[1])));
    EXPECT_EQ(pilot->videosTaken(), 3);
    EXPECT_EQ(pilot->videosGranted(), 2);
    EXPECT_TRUE(playUntil(Driving, 20.0)) << "and on to the next ride";
}
