#pragma once
// The "StuntLevel" scene as the game opens it: a profile with the level mode
// and level stored, the persistent services of the first scene, physics, input
// and the interface's pointer routing at the 1920x1080 reference size.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/io/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/GameManagerScript.h"
#include "tests/game/GameFixture.h"

class StuntLevelFixture : public GameFixture {
protected:
    static constexpr double kIntroSeconds = 4.6;  // the count-down and the intro camera's hand-over

    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        engine::Screen::SetSize(1920, 1080);
        content::CreatePersistentServices();
    }

    // Opens the level scene for `level` of `mode` (0 stunt, 1 parking) and returns its controller.
    GameManagerScript& Open(int mode, int level) {
        ProfileKeys::LevelMode.Set(mode);
        ProfileKeys::CurrentLevel.Set(level);
        game->scenes().LoadSceneNow("StuntLevel");
        Frames(1);
        GameManagerScript* g = GameManagerScript::instance.get();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // Opens the level and plays past the count-down: the level is under way.
    GameManagerScript& Play(int mode, int level) {
        GameManagerScript& g = Open(mode, level);
        Run(kIntroSeconds);
        EXPECT_TRUE(GameManagerScript::GameStart);
        return g;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // How often the debug log has a line with exactly this text.
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Debug::Captured()) n += line.text == text;
        return n;
    }

    engine::EventSystem* events = nullptr;
};
