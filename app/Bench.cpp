#include "app/Bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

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

}  // namespace

int RunBench(const std::vector<std::string>& names) {
    std::vector<std::string> all = {"core"};
    for (const auto& extra : platform::BenchNames()) all.push_back(extra);
    std::vector<std::string> chosen = names.empty() ? all : names;
    for (const auto& n : chosen) {
        if (n == "core") {
            CoreBench();
            RunPrefsBench();
        } else if (!platform::RunBench(n)) {
            std::cerr << "taxi bench: unknown benchmark '" << n << "'\n";
            return 2;
        }
    }
    return 0;
}
