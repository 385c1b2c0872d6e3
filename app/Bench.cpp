#include "app/Bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/Platform.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "tools/bench/PrefsBench.h"

namespace {

class Empty : public engine::Component {
public:
    void Update() override {}
};

class Spinner : public engine::Component {
public:
    long long resumes = 0;
    engine::Routine Run() {
        for (;;) {
            co_await engine::NextFrame{};
            ++resumes;
        }
    }
};

void CoreBench() {
    engine::Debug::SetQuiet(true);
    double perFrameMs;
    {
        engine::Engine e;
        for (int i = 0; i < 10000; ++i) engine::GameObject::Create("c")->AddComponent<Empty>();
        e.Frame(1.0 / 60);
        const int frames = 2000;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
        perFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
    }
    double resumesPerSec;
    {
        engine::Engine e;
        std::vector<Spinner*> spinners;
        for (int i = 0; i < 1000; ++i) {
            auto* s = engine::GameObject::Create("r")->AddComponent<Spinner>();
            s->StartRoutine(s->Run());
            spinners.push_back(s);
        }
        const int frames = 500;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        long long total = 0;
        for (auto* sp : spinners) total += sp->resumes;
        resumesPerSec = total / s;
    }
    engine::Debug::SetQuiet(false);
    std::printf("core: 10000 components with an empty Update: %.3f ms per frame; routine resumes: %.2f M/s\n",
                perFrameMs, resumesPerSec / 1e6);
}

// The autopilot plays free-mode rides headless in the day city with its
// traffic for ten minutes of game time, in a throwaway data folder.
void RideBench() {
    constexpr double kGameSeconds = 600.0;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("taxi-bench-ride-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Options o;
    o.headless = true;
    o.scene = "CityDay";
    o.seconds = kGameSeconds;
    o.autoplay = true;
    o.autoplayLines = false;
    o.dataDir = dir.string();
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(kGameSeconds / o.fixedDt) + 16);
    engine::Debug::SetQuiet(true);
    int status;
    {
        GameApp app(o);
        app.SetFrameObserver([&frames](double ms) { frames.push_back(ms); });
        status = app.Run();
    }
    engine::Debug::SetQuiet(false);
    std::filesystem::remove_all(dir);
    if (status != 0 || frames.empty()) {
        std::printf("ride: the run did not complete (status %d)\n", status);
        return;
    }
    double wallMs = 0;
    for (double f : frames) wallMs += f;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double gameSeconds = static_cast<double>(frames.size()) * o.fixedDt;
    std::printf("ride: %.0f s of game time in %.1f s: %.1fx real time, frame p99 %.2f ms, peak memory %.0f MB, "
                "rides finished %d\n",
                gameSeconds, wallMs / 1000.0, gameSeconds / (wallMs / 1000.0), p99, usage.ru_maxrss / 1024.0,
                platform::AutoplayRides());
}

}  // namespace

int RunBench(const std::vector<std::string>& names) {
    std::vector<std::string> all = {"core"};
    for (const auto& extra : platform::BenchNames()) all.push_back(extra);
    std::vector<std::string> chosen = names.empty() ? all : names;
    for (const auto& n : chosen) {
        if (n == "core") {
            CoreBench();
            RunPrefsBench();
        } else if (n == "ride") {
            RideBench();
        } else if (!platform::RunBench(n)) {
            std::cerr << "taxi bench: unknown benchmark '" << n << "'\n";
            return 2;
        }
    }
    return 0;
}
