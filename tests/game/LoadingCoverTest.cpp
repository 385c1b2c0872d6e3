// From the tap on a mode to the taxi on the street, every frame shows a loading
// cover: the scene loader's, then the city's, then the gameplay's own start-up
// cover; never the empty sky of a city that is not up yet. The same holds for a
// restart from the pause screen.
#include "GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "game/taxi/GamePlayScript.h"

class LoadingCover : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
        content::CreatePersistentServices();
    }

    static bool Up(engine::GameObject* go) { return go && go->activeInHierarchy(); }

    // A shown object that draws something (an empty stand-in covers nothing).
    static bool Drawn(engine::GameObject* go) { return Up(go) && go->transform()->childCount() > 0; }

    // Whether some loading cover is on screen now.
    static bool CoverUp() {
        if (Drawn(engine::SceneLoader::Presentation()) || Drawn(engine::GameObject::Find("LoadingCanvas")))
            return true;
        GamePlayScript* g = GamePlayScript::_instance.get();
        return g && (Drawn(g->LoadingatStart.get()) || Drawn(g->loading.get()));
    }

    // Whether the taxi is on the street with its interface, the start-up cover gone.
    bool Driving() {
        GamePlayScript* g = GamePlayScript::_instance.get();
        const auto scenes = OpenScenes();
        return g && std::find(scenes.begin(), scenes.end(), "_GamePlay") != scenes.end() &&
               !Up(g->LoadingatStart.get()) && !Up(g->loading.get());
    }

    // Frames until driving; fails on the first frame without a cover.
    void ExpectCoveredUntilDriving() {
        for (int frame = 0; frame < 600; ++frame) {
            if (Driving()) return;
            ASSERT_TRUE(CoverUp()) << "frame " << frame << " after the tap shows no cover";
            Frames(1);
        }
        FAIL() << "never reached the street";
    }

    engine::EventSystem* events = nullptr;
};

TEST_F(LoadingCover, EveryFrameFromTheModeTapToTheStreetIsCovered) {
    for (const char* environment : {"DayButton", "NightButton"}) {
        SCOPED_TRACE(environment);
        game->scenes().LoadSceneNow("MainMenu");
        Frames(2);
        // The way in: the privacy gate of a new profile, the mode, the garage, the city.
        events->ClickByName("AcceptPolicyButton");
        for (const char* button : {"PlayButton", "FreeModeButton", "ContinueButton", environment})
            ASSERT_TRUE(events->ClickByName(button)) << button;
        ASSERT_TRUE(events->ClickByName("DriveButton"));
        EXPECT_TRUE(CoverUp()) << "the cover is up for the very frame of the tap";
        ExpectCoveredUntilDriving();
        EXPECT_FALSE(engine::SceneLoader::Presentation()->activeInHierarchy())
            << "the loader's cover goes with its load";
    }
}

TEST_F(LoadingCover, ARestartIsCoveredUntilTheTaxiIsBackOnTheStreet) {
    game->scenes().LoadSceneNow("CityDay");
    ExpectCoveredUntilDriving();
    Run(1.0);
    ASSERT_TRUE(GamePlayScript::_instance);
    GamePlayScript::_instance->Restart();
    EXPECT_TRUE(CoverUp());
    Frames(1);
    ExpectCoveredUntilDriving();
}
