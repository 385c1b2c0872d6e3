#include "app/Bench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/Platform.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePhases.h"
#include "engine/io/PrefsStore.h"
#include "game/data/ProfileKeys.h"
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
        perFrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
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

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game as a player starts it from the command line: `taxi --headless
// --scene CityDay --autoplay` in a fresh data folder whose profile holds only
// the mode, for ten minutes of game time. The real-time ratio is game seconds
// per CPU second of the whole process (every thread: the profile writer and
// any worker count too), from the end of the first frame to the end of the
// last, so start-up is left out and reported on its own. The subsystems' times
// are the frame phases over the same frames.
void RideBench(int mode, const char* modeName) {
    constexpr double kGameSeconds = 600.0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("taxi-bench-ride-" + std::to_string(::getpid()) + "-" + modeName);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::PrefsStore(dir / "profile.db").SetInt(ProfileKeys::Mode.name, mode);
    // No ad fills: a full-screen ad pauses the game, and its frames would count
    // as game time the ride never drove.
    std::ofstream(dir / "ad-network.json") << R"({"default": {"fill": false}})";
    Options o;
    o.headless = true;
    o.scene = "CityDay";
    o.seconds = kGameSeconds;
    o.autoplay = true;
    o.autoplayLines = false;
    o.dataDir = dir.string();

    struct Mark {
        double cpu = 0, wall = 0;
        std::array<double, engine::FramePhases::kCount> phases{};
    };
    auto mark = [] { return Mark{ProcessCpuSeconds(), WallSeconds(), engine::FramePhases::Totals()}; };
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(kGameSeconds / o.fixedDt) + 16);
    const int ridesBefore = platform::AutoplayRides();
    const Mark begin = mark();
    Mark first, last;
    engine::Debug::SetQuiet(true);
    int status;
    {
        GameApp app(o);
        app.SetFrameObserver([&](double ms) {
            frames.push_back(ms);
            if (frames.size() == 1) first = mark();
            last = mark();
        });
        status = app.Run();
    }
    engine::Debug::SetQuiet(false);
    std::filesystem::remove_all(dir);
    if (status != 0 || frames.size() < 2) {
        std::printf("ride %s: the run did not complete (status %d)\n", modeName, status);
        return;
    }
    const size_t measured = frames.size() - 1;  // the frames after the first
    const double gameSeconds = static_cast<double>(measured) * o.fixedDt;
    const double cpu = last.cpu - first.cpu;
    std::vector<double> sorted(frames.begin() + 1, frames.end());
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "ride %s: %.0f s of game time in %.1f s of CPU: %.1fx real time per CPU second "
        "(%.1fx by the wall clock); start-up %.2f s wall, %.2f s CPU; frame p99 %.2f ms; "
        "peak memory %.0f MB; rides finished %d\n",
        modeName, gameSeconds, cpu, gameSeconds / cpu, gameSeconds / (last.wall - first.wall),
        first.wall - begin.wall, first.cpu - begin.cpu, p99, usage.ru_maxrss / 1024.0,
        platform::AutoplayRides() - ridesBefore);
    // ms per frame by subsystem; "engine" is the frame's own bookkeeping and
    // "input" holds the autopilot, which drives through the input service.
    using engine::Phase;
    std::printf("ride %s: ms per frame:", modeName);
    double inFrame = 0;
    for (Phase p : {Phase::Physics, Phase::Navigation, Phase::Traffic, Phase::Animation, Phase::Gameplay,
                    Phase::Interface, Phase::Render, Phase::Audio, Phase::Input, Phase::Engine}) {
        const auto i = static_cast<size_t>(p);
        const double ms = (last.phases[i] - first.phases[i]) * 1000.0 / measured;
        inFrame += ms;
        std::printf(" %s %.3f", engine::FramePhases::Name(p), ms);
    }
    std::printf("; frame %.3f\n", inFrame);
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
            // Each mode in a process of its own, so the second starts as fresh as the first.
            for (auto [mode, name] : {std::pair{0, "free"}, std::pair{1, "career"}}) {
                std::fflush(stdout);
                const pid_t child = ::fork();
                if (child == 0) {
                    RideBench(mode, name);
                    std::fflush(stdout);
                    ::_exit(0);
                }
                int childStatus = 0;
                if (child < 0 || ::waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
                    WEXITSTATUS(childStatus) != 0)
                    std::printf("ride %s: the run did not complete\n", name);
            }
        } else if (!platform::RunBench(n)) {
            std::cerr << "taxi bench: unknown benchmark '" << n << "'\n";
            return 2;
        }
    }
    return 0;
}
