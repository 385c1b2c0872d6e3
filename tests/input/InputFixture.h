#pragma once
// A running engine with the input service, and a probe component that samples
// input in Update and LateUpdate, so tests see what game code would see.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"

namespace inputtest {

class Probe : public engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class InputTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    InputTest() {
        input = engine.AddService(std::make_unique<engine::InputService>());
        probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
    }
    void Frame() { engine.Frame(kDt); }

    engine::Engine engine;
    engine::InputService* input = nullptr;
    Probe* probe = nullptr;
};

}  // namespace inputtest
