/*
 * Connects the application to the concrete engine services, the game's drivers and the benchmark
 * tools. AddPlatformServices builds the services in a fixed order and links them through
 * callbacks, and StartDriver later attaches the script and autopilot to the input service.
 * Telemetry probes and screenshots look up live objects when called. Two values last for the whole
 * process: the window event subscription and the count of autopilot rides.
 */
#include "app/Platform.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/anim/AnimationService.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputService.h"
#include "engine/io/Web.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputFocusBridge.h"
#include "engine/ui/InputPointerBridge.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/DrivingFocusGate.h"
#include "tools/anim_bench/AnimationBench.h"
#include "tools/audio_bench/AudioBench.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/city_bench/CityBench.h"
#include "tools/nav_bench/NavBench.h"
#include "tools/physics_bench/PhysicsBench.h"
#include "tools/render_bench/RenderBench.h"
#include "tools/traffic_bench/TrafficBench.h"

namespace platform {
namespace {

// Kept for the run: window events reach the application through it.
std::unique_ptr<engine::InputService::Subscription> g_windowEvents;
// Grows for the life of the process and is never reset, so a caller wanting one run's rides takes
// the difference of two readings, as the ride benchmark does.
int g_autoplayRides = 0;

}  // namespace

bool WindowSupported() { return true; }

// Runs once the data path is set and before any scene loads. The engine takes ownership of each
// service; the pointers kept here are for linking them.
void AddPlatformServices(engine::Engine& engine, bool windowed, const Options& options) {
    // Input first: the interface reads this frame's touches.
    auto* input = engine.AddService(std::make_unique<engine::InputService>());
    auto* events = engine.AddService(std::make_unique<engine::EventSystem>());
    engine::ConnectInputPointers(*events);
    // Keys and the controller reach the interface after the pointers, never while the player drives.
    auto* focus = engine.AddService(std::make_unique<engine::FocusNavigator>());
    engine::ConnectInputFocus(*focus);
    InstallDrivingFocusGate(*focus);
    // The stored graphics level applies from the first frame (out of range: the default 2).
    int quality = ProfileKeys::QualityLevel.Get();
    engine::QualitySettings::SetQualityLevel(
        quality >= 0 && quality < engine::QualitySettings::kLevels ? quality : 2);
    // Pictures only when someone looks at them: a window, or a screenshot of a headless run.
    engine::RenderOptions ro;
    // A window wins over a screenshot request. A headless run without a screenshot, such as the
    // ride benchmark, gets the Null backend.
    ro.backend = windowed
                     ? engine::RenderBackend::Window
                     : (options.screenshot ? engine::RenderBackend::Headless : engine::RenderBackend::Null);
    ro.title = "City Cab";
    ro.width = options.width;
    ro.height = options.height;
    auto* render = engine.AddService(std::make_unique<engine::RenderService>(ro));
    // Gives input the starting size; later sizes arrive through the resize event below.
    if (render->window()) input->SetWindowSize(ro.width, ro.height);
    // The callback holds plain pointers to the render and input services, so it may only run while
    // the engine that owns them is alive.
    g_windowEvents = std::make_unique<engine::InputService::Subscription>(
        input->OnWindowEvent([&engine, render, input](const engine::WindowEvent& e) {
            using K = engine::WindowEventKind;
            // The frame loop tests the request before each frame, so the current frame is still
            // completed.
            if (e.kind == K::Quit) engine.RequestQuit();
            // Leaving the window pauses the game (and commits the profile), as a phone app does.
            if (e.kind == K::FocusLost || e.kind == K::Minimized) engine.SetApplicationPaused(true);
            if (e.kind == K::FocusGained || e.kind == K::Restored) engine.SetApplicationPaused(false);
            // The window and input must be told the same size, or pointer positions would no
            // longer match the picture.
            if (e.kind == K::Resized && render->window()) {
                render->window()->NotifyResized(e.width, e.height);
                input->SetWindowSize(e.width, e.height);
            }
        }));
    engine.AddService(std::make_unique<engine::PhysicsWorld>());
    // Far pedestrians walk and pose at reduced cost: both services look from the main camera.
    auto viewer = [](engine::Vector3& eye) {
        // The camera is looked up on each call because a scene change can replace it. With none,
        // the result is false and eye is left as it was.
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        eye = cam->transform()->position();
        return true;
    };
    engine.AddService(std::make_unique<engine::NavigationService>())->SetViewer(viewer);
    engine.AddService(std::make_unique<engine::AnimationService>())
        ->SetViewer([](engine::Vector3& eye, engine::Vector3& forward) {
            // Follows the same rule as the navigation viewer but also gives the view direction,
            // and writes both outputs or neither.
            engine::Camera* cam = engine::Camera::main();
            if (!cam) return false;
            eye = cam->transform()->position();
            forward = cam->transform()->forward();
            return true;
        });
    engine::AudioConfig audio;
    // Without a window there is no audio device either, so headless runs also work on machines
    // that have none.
    audio.output = windowed ? engine::AudioOutput::Device : engine::AudioOutput::Null;
    // The macro is a string literal joined to "/sounds" at compile time, which fixes the sound
    // folder when the program is built.
    audio.soundFolder = TAXI_CONTENT_DIR "/sounds";
    engine.AddService(std::make_unique<engine::AudioService>(audio));
    // The ad network answers each unit as <data-dir>/ad-network.json says; in a window the player closes its
    // ads.
    engine::AdNetwork::Options ads;
    // GameApp sets this path before adding services. If it is empty, the ad units keep their
    // defaults. The ride benchmark relies on this load: it writes a file with fills turned off
    // into its data folder first.
    if (const std::string data = engine::Application::persistentDataPath(); !data.empty())
        ads.units =
            engine::AdUnitSettings::Load(std::filesystem::path(data) / engine::AdUnitSettings::kFileName);
    ads.window = windowed;
    engine.AddService(std::make_unique<engine::AdNetwork>(engine, std::move(ads)));
    // Downloads (promotion descriptors and icons): http(s) only, results on the main thread.
    engine.AddService(std::make_unique<engine::Web>(engine));
}

// A script and the autopilot can both be attached, script first; --autodrive uses this, with the
// script handling menus while the pilot drives. False makes the run exit with status 2.
bool StartDriver(engine::Engine& engine, const Options& options) {
    if (options.script) {
        std::vector<std::string> errors;
        auto script = engine::InputScript::Load(*options.script, errors);
        if (!script) {
            // Every problem the loader collected is printed, not just the first.
            for (const auto& e : errors) std::cerr << "taxi: " << e << "\n";
            return false;
        }
        auto* input = engine.GetService<engine::InputService>();
        if (!input) return false;
        // The event system is fetched at each click, and a click without one reports false. The
        // engine is captured by reference and has to outlive the script.
        script->SetClickHandler([&engine](const std::string& name) {
            auto* events = engine.GetService<engine::EventSystem>();
            return events && events->ClickByName(name);
        });
        input->AddDriver(std::move(script));
    }
    if (options.autoplay) {
        auto* input = engine.GetService<engine::InputService>();
        if (!input) return false;
        // One line per finished ride on stdout, at once, so a watcher sees rides as they end.
        const bool print = options.autoplayLines;
        // With homeAfterRides at 0 the pilot never goes Home.
        autopilot::AutopilotOptions pilot;
        pilot.playMenus = options.autoplayMenus;
        pilot.homeAfterRides = options.autoplayHomeAfter;
        // The callback outlives this function, so it keeps its own copy of the print flag instead
        // of a reference to the options.
        input->AddDriver(std::make_unique<autopilot::Autopilot>(
            [print](const std::string& line, bool rideFinished) {
                // Counted before the print test, so rides are still tallied when the lines are
                // turned off. Lines that do not finish a ride are printed but not counted.
                if (rideFinished) ++g_autoplayRides;
                if (print) std::cout << line << std::endl;
            },
            pilot));
    }
    return true;
}

int AutoplayRides() { return g_autoplayRides; }

// False when there is no render service or the write fails; the frame loop then ends the run with
// status 1.
bool SaveScreenshot(const std::string& path) {
    engine::RenderService* render = engine::RenderService::Current();
    return render && render->SaveScreenshot(path);
}

// The probes hold no object pointers. Each call finds its objects again, so one probe keeps
// working across scene changes.
TelemetryProbe MakeTelemetryProbe() {
    TelemetryProbe probe;
    probe.player = [](float& x, float& y, float& z, float& speed) {
        // The spawner's taxi comes first. The search over all vehicles runs only when there is
        // none, and then on every sample.
        engine::VehicleController* car = SpawnHandler::_carcontroller.get();
        // Scenes without the taxi spawner (the test track) drive a car tagged "Player".
        if (!car)
            for (engine::VehicleController* v : engine::FindObjectsOfType<engine::VehicleController>())
                if (v->CompareTag("Player")) {
                    // The first tagged car found is used, even if several carry the tag.
                    car = v;
                    break;
                }
        // The four outputs are written only when the result is true, so the caller must not read
        // them after false.
        if (!car) return false;
        engine::Vector3 p = car->transform()->position();
        x = p.x;
        y = p.y;
        z = p.z;
        speed = car->speed();
        return true;
    };
    probe.traffic = [] {
        // Without a traffic manager in the scene the count is 0, the same as an empty road.
        engine::TrafficManager* t = engine::TrafficManager::Instance().get();
        return t ? t->currentVehicles : 0;
    };
    probe.pedestrians = [] {
        engine::TrafficManager* t = engine::TrafficManager::Instance().get();
        return t ? t->currentHumans : 0;
    };
    probe.rain = [] {
        // Each link may be missing: the game script, its rain object or the particle system on it.
        // A gap at any point gives 0, the same reading as no drops.
        GamePlayScript* game = GamePlayScript::_instance.get();
        engine::GameObject* rain = game ? game->rain.get() : nullptr;
        engine::ParticleSystem* streaks = rain ? rain->GetComponent<engine::ParticleSystem>() : nullptr;
        return streaks ? streaks->particleCount() : 0;
    };
    return probe;
}

// `taxi bench` without names runs "core" and then these in this order; "ride" is not listed, so it
// runs only when named. Each entry needs a branch in RunBench below, or the run stops there with
// status 2.
std::vector<std::string> BenchNames() {
    return {"physics", "render", "city", "nav", "traffic", "anim", "audio"};
}

// False means the name is unknown here. The caller then reports it and stops, so names after it
// are not run.
bool RunBench(const std::string& name) {
    if (name == "physics") {
        RunPhysicsBench();
        return true;
    }
    if (name == "traffic") {
        RunTrafficBench();
        return true;
    }
    if (name == "render") {
        RunRenderBench();
        return true;
    }
    if (name == "city") {
        RunCityBench();
        return true;
    }
    if (name == "nav") {
        RunNavBench();
        return true;
    }
    if (name == "anim") {
        RunAnimationBench();
        return true;
    }
    if (name == "audio") {
        RunAudioBench();
        return true;
    }
    return false;
}

}  // namespace platform
