/*
 * Opens scenes by name, lets the game run for some seconds or frames, then compares the list of
 * open scenes and the game's shared static state with what that step should leave. The cases
 * follow a player's way in: splash to menu, the city with the gameplay scene added to it, the day
 * or night choice, the two loaders, and finally the links between gameplay and city. Checks that
 * come straight after a load look at the state before a frame has run, so moving a Run or Frames
 * call changes what is tested.
 */
#include "GameFixture.h"
#include "content/city/CityLayout.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/LoadingScreen.h"
#include "engine/sdk/SceneLoader.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/LoadNextScene.h"
#include "game/menu/SceneSwitch.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

using engine::Prefs;

using SceneFlow = GameFixture;

TEST_F(SceneFlow, SplashOpensTheMenuAfterItsDelayAtSixtyFps) {
    game->scenes().LoadSceneNow("Splash");
    // The two runs bracket the delay: at 1.9 s the splash must still be in front, and at 2.2 s the
    // menu must have replaced it. A delay of 1.5 s fails the first check, one of 2.5 s the second.
    Run(1.9);
    EXPECT_EQ(OpenScenes().front(), "Splash");
    Run(0.3);
    EXPECT_EQ(OpenScenes().front(), "MainMenu");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_NE(engine::GameObject::Find("DatabaseManager"), nullptr) << "persistent services survive";
}

TEST_F(SceneFlow, CityAddsTheGamePlayWithActivationHeldTillNinetyPercent) {
    game->scenes().LoadSceneNow("CityDay");
    // Fetched before the first frame, because the hidden state of Env can only be seen until the
    // gameplay scene is in. The same pointer then serves the checks after the load.
    auto* loader = engine::GameObject::Find("EnvironmentLoader")->GetComponent<LoadNextScene>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->Env->activeSelf()) << "the city stays hidden until the gameplay is ready";
    Frames(8);
    // The whole list is compared, so the order counts too: the city stays first and the gameplay
    // is added behind it.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"CityDay", "_GamePlay"}));
    EXPECT_TRUE(loader->Env->activeSelf());
    EXPECT_FALSE(loader->Cam->activeSelf());
}

TEST_F(SceneFlow, EnvironmentChoice) {
    struct Case {
        int env;
        const char* name;
        bool night;
        const char* word;
    };
    // The values lie on both sides of zero: 2 gives night just as 1 does, and -4 gives day just as
    // 0 does, so out-of-range numbers still end in one of the two cities.
    for (Case c : {Case{1, "CityNight", true, "Night"}, Case{2, "CityNight", true, "Night"},
                   Case{0, "CityDay", false, "Day"}, Case{-4, "CityDay", false, "Day"}}) {
        VehicleSelection::SelectEnvironment(c.env);
        EXPECT_EQ(VehicleSelection::CurrentEnvName, c.name) << c.env;
        EXPECT_EQ(VehicleSelection::nightenv, c.night);
        EXPECT_EQ(Prefs::GetString("EnvironmentTime"), c.word);
    }
    // The loop ends on day, so night is chosen again first; otherwise the reset check below would
    // pass even if the garage reset nothing.
    VehicleSelection::SelectEnvironment(1);
    engine::GameObject::Create("garage")->AddComponent<VehicleSelection>();
    EXPECT_EQ(VehicleSelection::CurrentEnvName, "CityDay") << "a new garage resets the choice to day";
    EXPECT_FALSE(VehicleSelection::nightenv);
}

TEST_F(SceneFlow, LoadersOpenTheSceneAloneAndRefuseUnknownNames) {
    game->scenes().LoadSceneNow("MainMenu");
    engine::SceneLoader::LoadLevel("StuntLevel");
    Frames(6);
    // MainMenu must be gone from the list, while Persistent stays open behind the new level.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"StuntLevel", "Persistent"}));
    EXPECT_GE(engine::SceneLoader::lastLoadSeconds(), 0.0);
    engine::LoadingScreen::LoadScene("_GamePlay");
    Frames(1);
    EXPECT_EQ(OpenScenes().front(), "LoadScreen");
    Frames(12);
    EXPECT_EQ(OpenScenes().front(), "_GamePlay");
    // A refused name has to leave two traces: the quoted name in the log, and the scene that was
    // in front still there after four frames.
    engine::SceneLoader::LoadLevel("Atlantis");
    Frames(4);
    EXPECT_TRUE(engine::Debug::Contains("'Atlantis'"));
    EXPECT_EQ(OpenScenes().front(), "_GamePlay");
}

// Whichever scene opens first, the gameplay's scene references are the city's
// own parts, a taxi level starts on the city's road and career customers wait
// at the city's pick points.
TEST_F(SceneFlow, BothPathsWireTheGamePlayToTheCitysOwnParts) {
    struct Case {
        const char* first;
        int mode;
    };
    const Case cases[] = {Case{"CityDay", 1}, Case{"_GamePlay", 1}, Case{"CityDay", 2}, Case{"_GamePlay", 2}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(std::string(c.first) + " mode " + std::to_string(c.mode));
        // Stored before the load, so the start-up already finds it: mode 2 must end with a level,
        // mode 1 with waiting customers.
        Prefs::SetInt("Mode", c.mode);
        game->scenes().LoadSceneNow(c.first);
        Run(3.0);  // past the gameplay's start-up: pick points shown at 2 s
        const content::CityLayout* city = content::CityLayout::Current();
        GamePlayScript* g = GamePlayScript::_instance.get();
        ASSERT_NE(city, nullptr);
        ASSERT_NE(g, nullptr);
        // The scene opened first leads the list and its partner follows. The std::string makes
        // this a comparison of text rather than of pointers.
        const std::vector<std::string> both = c.first == std::string("CityDay")
                                                  ? std::vector<std::string>{"CityDay", "_GamePlay"}
                                                  : std::vector<std::string>{"_GamePlay", "CityDay"};
        EXPECT_EQ(OpenScenes(), both);
        // The reference is tested on its own before the comparison, since two empty ones would
        // also compare equal.
        EXPECT_TRUE(g->PickPoints && g->PickPoints == city->pickPointsRoot);
        EXPECT_TRUE(g->Signals && g->Signals == city->signalsRoot);
        EXPECT_TRUE(g->TrafficData && g->TrafficData == city->trafficRoot);
        EXPECT_TRUE(g->rain && g->rain == city->rain);
        ASSERT_FALSE(SpawnHandler::instance->CharacterPickPoints.empty());
        EXPECT_TRUE(SpawnHandler::instance->CharacterPickPoints[0] == city->pickPointsRoot);
        EXPECT_TRUE(engine::GameObject::Find("Environment")) << "the city is revealed";

        engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        ASSERT_NE(taxi, nullptr);
        EXPECT_TRUE(taxi->activeInHierarchy());
        EXPECT_TRUE(city->OnRoad(taxi->transform()->position().x, taxi->transform()->position().z));
        EXPECT_GT(taxi->transform()->position().y, -0.3f) << "standing on the road, not under it";
        if (c.mode == 2) {
            ASSERT_TRUE(g->CurrentLevelProperties && g->CurrentLevelProperties->StartPosition);
            const engine::Vector3 start = g->CurrentLevelProperties->StartPosition->position();
            // The level's start must coincide with a city start point to within 0.01, but the taxi
            // itself is allowed 5.0, as it has been in the running game for up to three seconds.
            bool cityStart = false;
            for (const content::CityPose& p : city->startPoints)
                cityStart |= engine::Vector3::Distance(p.position, start) < 0.01f;
            EXPECT_TRUE(cityStart) << "the level starts at one of the city's start points";
            EXPECT_LT(engine::Vector3::Distance(taxi->transform()->position(), start), 5.0f);
        } else {
            ASSERT_FALSE(g->customersList.empty()) << "career customers wait at the pick points";
            for (const auto& who : g->customersList) {
                ASSERT_TRUE(who);
                // Starts far above the limit, so a city without pick points fails instead of
                // passing unnoticed. With distances of 12, 2.5 and 40 it goes to 12, then 2.5, and
                // stays there, which is under 3.
                float nearest = 1e9f;
                for (const content::CityPose& p : city->pickPoints)
                    nearest = std::min(nearest,
                                       engine::Vector3::Distance(p.position, who->transform()->position()));
                EXPECT_LT(nearest, 3.0f);
            }
        }
    });
}
