#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/LoadingScreen.h"
#include "engine/sdk/SceneLoader.h"
#include "game/menu/LoadNextScene.h"
#include "game/menu/SceneSwitch.h"
#include "game/menu/VehicleSelection.h"

using engine::Prefs;

using SceneFlow = GameFixture;

TEST_F(SceneFlow, SplashOpensTheMenuAfterItsDelayAtSixtyFps) {
    game->scenes().LoadSceneNow("Splash");
    Run(1.9);
    EXPECT_EQ(OpenScenes().front(), "Splash");
    Run(0.3);
    EXPECT_EQ(OpenScenes().front(), "MainMenu");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_NE(engine::GameObject::Find("DatabaseManager"), nullptr) << "persistent services survive";
}

TEST_F(SceneFlow, CityAddsTheGamePlayWithActivationHeldTillNinetyPercent) {
    game->scenes().LoadSceneNow("CityDay");
    auto* loader = engine::GameObject::Find("EnvironmentLoader")->GetComponent<LoadNextScene>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->Env->activeSelf()) << "the city stays hidden until the gameplay is ready";
    Frames(8);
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
    for (Case c : {Case{1, "CityNight", true, "Night"}, Case{2, "CityNight", true, "Night"},
                   Case{0, "CityDay", false, "Day"}, Case{-4, "CityDay", false, "Day"}}) {
        VehicleSelection::SelectEnvironment(c.env);
        EXPECT_EQ(VehicleSelection::CurrentEnvName, c.name) << c.env;
        EXPECT_EQ(VehicleSelection::nightenv, c.night);
        EXPECT_EQ(Prefs::GetString("EnvironmentTime"), c.word);
    }
    VehicleSelection::SelectEnvironment(1);
    engine::GameObject::Create("garage")->AddComponent<VehicleSelection>();
    EXPECT_EQ(VehicleSelection::CurrentEnvName, "CityDay") << "a new garage resets the choice to day";
    EXPECT_FALSE(VehicleSelection::nightenv);
}

TEST_F(SceneFlow, LoadersOpenTheSceneAloneAndRefuseUnknownNames) {
    game->scenes().LoadSceneNow("MainMenu");
    engine::SceneLoader::LoadLevel("StuntLevel");
    Frames(6);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"StuntLevel", "Persistent"}));
    EXPECT_GE(engine::SceneLoader::lastLoadSeconds(), 0.0);
    engine::LoadingScreen::LoadScene("_GamePlay");
    Frames(1);
    EXPECT_EQ(OpenScenes().front(), "LoadScreen");
    Frames(12);
    EXPECT_EQ(OpenScenes().front(), "_GamePlay");
    engine::SceneLoader::LoadLevel("Atlantis");
    Frames(4);
    EXPECT_TRUE(engine::Debug::Contains("'Atlantis'"));
    EXPECT_EQ(OpenScenes().front(), "_GamePlay");
}
