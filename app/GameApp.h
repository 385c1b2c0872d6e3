#pragma once
// The running game: sets up the data folder, logs, profile and analytics,
// registers the scenes, plugs the engine services in, and drives frames until
// the run ends (window closed, quit, or --seconds reached).
#include <filesystem>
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

private:
    bool SetUp();
    void AddServices();
    int Loop();

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    bool windowed_ = false;
};
