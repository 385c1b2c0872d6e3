#include "app/Platform.h"

#include <iostream>
#include <memory>

#include "engine/anim/AnimationBench.h"
#include "engine/anim/AnimationService.h"
#include "engine/audio/AudioBench.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputService.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/DatabaseManager.h"
#include "game/taxi/SpawnHandler.h"
#include "tools/nav_bench/NavBench.h"

namespace platform {
namespace {

// Kept for the run: window events reach the application through it.
std::unique_ptr<engine::InputService::Subscription> g_windowEvents;

}  // namespace

bool WindowSupported() { return false; }

void AddPlatformServices(engine::Engine& engine, bool windowed, const Options&) {
    // Input first: the interface reads this frame's touches.
    auto* input = engine.AddService(std::make_unique<engine::InputService>());
    g_windowEvents = std::make_unique<engine::InputService::Subscription>(
        input->OnWindowEvent([&engine](const engine::WindowEvent& e) {
            if (e.kind == engine::WindowEventKind::Quit) engine.RequestQuit();
            if (e.kind == engine::WindowEventKind::FocusLost) engine.SetApplicationPaused(true);
            if (e.kind == engine::WindowEventKind::FocusGained) engine.SetApplicationPaused(false);
        }));
    engine.AddService(std::make_unique<engine::PhysicsWorld>());
    engine.AddService(std::make_unique<engine::NavigationService>());
    engine.AddService(std::make_unique<engine::AnimationService>());
    engine::AudioConfig audio;
    audio.output = windowed ? engine::AudioOutput::Device : engine::AudioOutput::Null;
    audio.soundFolder = TAXI_CONTENT_DIR "/sounds";
    engine.AddService(std::make_unique<engine::AudioService>(audio));
}

bool StartDriver(engine::Engine& engine, const Options& options) {
    if (options.script) {
        std::vector<std::string> errors;
        auto script = engine::InputScript::Load(*options.script, errors);
        if (!script) {
            for (const auto& e : errors) std::cerr << "taxi: " << e << "\n";
            return false;
        }
        auto* input = engine.GetService<engine::InputService>();
        if (!input) return false;
        input->AddDriver(std::move(script));
    }
    return true;
}

bool SaveScreenshot(const std::string&) { return false; }

TelemetryProbe MakeTelemetryProbe() {
    TelemetryProbe probe;
    probe.player = [](float& x, float& y, float& z, float& speed) {
        engine::VehicleController* car = SpawnHandler::_carcontroller.get();
        if (!car) return false;
        engine::Vector3 p = car->transform()->position();
        x = p.x;
        y = p.y;
        z = p.z;
        speed = car->speed();
        return true;
    };
    return probe;
}

std::vector<std::string> BenchNames() { return {"nav", "anim", "audio"}; }

bool RunBench(const std::string& name) {
    if (name == "nav") {
        RunNavBench();
        return true;
    }
    if (name == "anim") {
        engine::RunAnimationBench();
        return true;
    }
    if (name == "audio") {
        engine::RunAudioBench();
        return true;
    }
    return false;
}

}  // namespace platform
