#pragma once
// The running game: sets up the data folder, logs, profile and analytics,
// registers the scenes, plugs the engine services in, and drives frames until
// the run ends (window closed, quit, or --seconds reached).
#include <filesystem>
#include <functional>
#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    // Returns the process exit status.
    int Run();
    // Told the wall time of every frame, in milliseconds (benchmarks).
    void SetFrameObserver(std::function<void(double frameMs)> observer) {
        frameObserver_ = std::move(observer);
    }

private:
    // 0, or the exit status of a run that cannot start.
    int SetUp();
    void AddServices();
    int Loop();

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    bool windowed_ = false;
    std::function<void(double)> frameObserver_;
};
