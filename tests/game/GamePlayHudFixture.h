#pragma once
// The taxi gameplay scene as the game opens it, at the 1920x1080 reference
// size, with the input service and the interface's pointer routing, so tests
// press the real HUD's controls where the layout puts them.
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/VehicleStandardInput.h"

class GamePlayHudFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1920, 1080);
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);  // past the start-up cover
        input = VehicleStandardInput::instance.get();
        car = SpawnHandler::_carcontroller.get();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(car, nullptr);
    }

    void TearDown() override {
        VehicleStandardInput::forceTouchMapping = false;
        GameFixture::TearDown();
    }

    engine::RectTransform* Rect(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    }
    // The middle of the named widget on screen, in pixels.
    engine::Vector2 Centre(const std::string& name) {
        engine::RectTransform* rt = Rect(name);
        EXPECT_NE(rt, nullptr) << name;
        return rt ? rt->screenRect().center() : engine::Vector2{};
    }

    engine::EventSystem* events = nullptr;
    VehicleStandardInput* input = nullptr;
    engine::VehicleController* car = nullptr;
};
