#pragma once
// The level scene as the game opens it, for the level car's tests: the stored
// level family, vehicle and level, then "StuntLevel" loaded at once. A level
// number past the courses gives the scene without a course.
#include <gtest/gtest.h>

#include "engine/anim/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/game/GameFixture.h"

class VehicleManagerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::AnimationService>());
    }

    static constexpr int kNoCourse = 999;  // a level past every course: the scene runs without one

    void OpenLevel(int levelMode, int vehicle, int level = kNoCourse) {
        ProfileKeys::LevelMode.Set(levelMode);
        ProfileKeys::CurrentVehicle.Set(vehicle);
        ProfileKeys::CurrentLevel.Set(level);
        ASSERT_NE(game->scenes().LoadSceneNow("StuntLevel"), nullptr);
        Frames(1);
        ASSERT_TRUE(GameManagerScript::instance);
        ASSERT_TRUE(VehicleManagerScript::instance);
        ASSERT_TRUE(Car());
    }

    static engine::GameObject* Car() { return VehicleManagerScript::SelectedCar.get(); }
    static engine::Rigidbody* Body() { return VehicleManagerScript::rigidbody.get(); }
    static engine::VehicleController* Controller() {
        return Car() ? Car()->GetComponent<engine::VehicleController>() : nullptr;
    }

    // Puts the car in the air at rest, far from anything, so only gravity, air
    // drag and what a test applies act on it.
    void Airborne(const engine::Vector3& velocity) {
        Car()->transform()->SetPositionAndRotation({0, 400, 0}, engine::Quaternion::identity());
        Body()->SetVelocity(velocity);
        Body()->SetAngularVelocity({});
    }
};
