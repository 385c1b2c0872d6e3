/*
 * Runs the game from options to exit status. Run calls SetUp, which opens the data folder's files
 * and builds the engine with its services, then loads the first scene, starts the script or
 * autopilot and enters Loop. Loop steps the engine one frame at a time and hands each frame's cost
 * to telemetry and the observer. The preferences store and engine belong to the app, while Prefs,
 * Analytics and Debug are shared globally, so the destructor has to detach them in order.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/Platform.h"
#include "app/SaveNotice.h"
#include "app/Telemetry.h"
#include "content/game/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Settings.h"
#include "engine/io/Web.h"
#include "engine/sdk/Analytics.h"
#include "game/data/GameSettings.h"
#include "game/data/ProfileKeys.h"
#include "game/vehicle/VehicleStandardInput.h"

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    engine_.reset();  // quit: unload everything, final commit through the prefs service
    // The global pointer is cleared before its store is destroyed, so it never points to freed
    // memory. The engine goes first because its final commit still needs the store.
    engine::Prefs::Use(nullptr);
    prefs_.reset();
    engine::Analytics::AttachFile({});
    engine::Debug::AttachFile({});
}

// The overwrite check comes before the log, profile or analytics file is opened, so a refused run
// leaves those untouched.
int GameApp::SetUp() {
    dataDir_ = engine::ResolveDataFolder(
        options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt);
    // Output the run is asked to write must not replace the profile, a log or a cache.
    for (const auto& [flag, path] :
         {std::pair{"--telemetry", options_.telemetry}, std::pair{"--screenshot", options_.screenshot}})
        if (path && engine::IsDataFolderFile(dataDir_, *path)) {
            std::cerr << "taxi: " << flag << " '" << *path << "' would overwrite a file of the data folder "
                      << dataDir_.string() << "\n";
            return 2;
        }
    engine::Debug::AttachFile(dataDir_ / "debug.log");
    GameSettings::Register();
    if (options_.settings)
        engine::Settings::Load(*options_.settings, true);
    else
        engine::Settings::Load(dataDir_ / "settings.json", false);
    prefs_ = std::make_unique<engine::PrefsStore>(dataDir_ / "profile.db");
    // Prefs receives a bare pointer; prefs_ stays the owner and must outlive its use.
    engine::Prefs::Use(prefs_.get());
    engine::Analytics::AttachFile(dataDir_ / "analytics.jsonl");
    engine::Application::SetPersistentDataPath(dataDir_.string());

    // Only the presence of a variable is tested, so one set to an empty value still counts as a
    // display.
    bool displayPresent = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    windowed_ = !options_.headless && displayPresent && platform::WindowSupported();
    if (!options_.headless && !windowed_)
        std::cerr << "taxi: " << (displayPresent ? "no window support in this build" : "no display")
                  << "; running headless\n";
    engine::Application::SetHeadless(!windowed_);
    VehicleStandardInput::forceTouchMapping = options_.touch;

    engine::EngineConfig config;
    config.seed = options_.seed;
    engine_ = std::make_unique<engine::Engine>(config);
    // Looks the engine up on each call instead of capturing it, so the clock reads 0 when no
    // engine exists rather than using a destroyed one.
    engine::Analytics::SetClock([] {
        engine::Engine* e = engine::Engine::TryCurrent();
        return e ? e->clock().time : 0.0;
    });
    AddServices();
    content::RegisterGameScenes(engine_->scenes());
    return 0;
}

void GameApp::AddServices() {
    engine_->AddService(std::make_unique<engine::PrefsService>());
    // Downloads (the cross-promotion descriptors and icons) on the web client's own thread.
    engine_->AddService(std::make_unique<engine::Web>(*engine_));
    platform::AddPlatformServices(*engine_, windowed_, options_);
}

int GameApp::Run() {
    // A refused start returns before any scene is loaded.
    if (const int status = SetUp(); status != 0) return status;
    std::string first;
    if (options_.scene) {
        if (!engine_->scenes().IsRegistered(*options_.scene)) {
            std::cerr << "taxi: unknown scene '" << *options_.scene << "'\n";
            return 2;
        }
        first = *options_.scene;
        // Started past the splash: create what the first scene would have created.
        content::CreatePersistentServices();
        // The level lists store the level to play before they open the level scene;
        // opened directly on a profile that never chose one, it plays the first.
        if (first == "StuntLevel" && ProfileKeys::CurrentLevel.Get() < 1) {
            engine::Debug::Log("StuntLevel opened with no level chosen: playing level 1");
            ProfileKeys::CurrentLevel.Set(1);
        }
    } else {
        first = engine_->scenes().NameOfBuildIndex(0);
    }
    engine_->scenes().LoadSceneNow(first);
    SaveNotice::Create();
    // The driver is added once the first scene is loaded and before the first frame, so a script
    // that fails to load ends the run with no frame played.
    if (!platform::StartDriver(*engine_, options_)) return 2;
    return Loop();
}

// Returns 0 for a quit or a reached time limit, 1 for a failed screenshot and 2 when telemetry
// cannot be opened.
int GameApp::Loop() {
    std::unique_ptr<Telemetry> telemetry;
    if (options_.telemetry) {
        telemetry = std::make_unique<Telemetry>(*options_.telemetry, platform::MakeTelemetryProbe());
        if (!telemetry->ok()) {
            std::cerr << "taxi: cannot write telemetry to '" << *options_.telemetry << "'\n";
            return 2;
        }
    }
    bool screenshotTaken = false;
    double elapsed = 0;  // frame time since start; ends the run even while the game is paused
    auto last = std::chrono::steady_clock::now();
    while (!engine_->quitRequested()) {
        auto frameStart = std::chrono::steady_clock::now();
        double dt = options_.fixedDt;
        // A headless run advances by the same step however long the frame took. A window follows
        // real time from one frame start to the next, and equal clock readings are raised to 0.1
        // ms so that time still moves.
        if (windowed_) {
            dt = std::chrono::duration<double>(frameStart - last).count();
            if (dt <= 0) dt = 1e-4;
        }
        last = frameStart;
        engine_->Frame(dt);
        elapsed += dt;
        // Measured before telemetry, the observer and the screenshot, so their cost is not part of
        // the figure.
        double frameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        if (telemetry) telemetry->AfterFrame(frameMs);
        if (frameObserver_) frameObserver_(frameMs);
        // Frame time, like --seconds and script times: a paused game (time scale 0) can still be pictured.
        if (options_.screenshot && !screenshotTaken && elapsed + 1e-9 >= options_.ScreenshotAt()) {
            screenshotTaken = platform::SaveScreenshot(*options_.screenshot);
            if (!screenshotTaken) {
                std::cerr << "taxi: could not write the screenshot '" << *options_.screenshot << "'\n";
                return 1;
            }
        }
        // The small margin absorbs rounding in the sum: 600 steps of 1/60 may add up to just under
        // 10, and without it --seconds 10 could run a 601st frame.
        if (options_.seconds && elapsed + 1e-9 >= *options_.seconds) break;
    }
    return 0;
}
