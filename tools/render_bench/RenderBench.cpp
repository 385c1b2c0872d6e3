#include "tools/render_bench/RenderBench.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderService.h"
#include "tools/render_bench/BenchCity.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set);
}

// Keeps the first `count` allowed cores; the GL rasteriser sizes its thread pool
// when its context is created, so LP_NUM_THREADS is set to match.
bool PinToCores(int count, cpu_set_t& saved) {
    CPU_ZERO(&saved);
    if (sched_getaffinity(0, sizeof saved, &saved) != 0) return false;
    cpu_set_t want;
    CPU_ZERO(&want);
    int kept = 0;
    for (int c = 0; c < CPU_SETSIZE && kept < count; ++c)
        if (CPU_ISSET(c, &saved)) CPU_SET(c, &want), ++kept;
    if (kept < count || sched_setaffinity(0, sizeof want, &want) != 0) return false;
    setenv("LP_NUM_THREADS", std::to_string(count).c_str(), 1);
    return true;
}

void RunSet(const char* label, int cores) {
    const auto start = Clock::now();
    engine::Engine engine;
    auto* rs = engine.AddService(std::make_unique<engine::RenderService>(engine::RenderOptions{
        .backend = engine::RenderBackend::Headless, .width = 1280, .height = 720, .vsync = false, .quality = 0}));
    if (rs->backend() != engine::RenderBackend::Headless) {
        std::printf("render: no offscreen GL context (%s)\n", rs->failure().c_str());
        return;
    }
    benchcity::CityCounts counts = benchcity::BuildCity();
    engine.Frame(1.0 / 60);
    const double firstFrame = MsSince(start);
    std::printf("render %s (%d cores): first frame %.0f ms after start; scene: %d buildings and %d trees in %d merged "
                "batches, %d cars, %d people, %d HUD widgets\n",
                label, cores, firstFrame, counts.buildings, counts.trees, counts.batches, counts.cars, counts.people,
                counts.widgets);
    std::fflush(stdout);
    for (int q = 0; q < engine::QualitySettings::kLevels; ++q) {
        engine::QualitySettings::SetQualityLevel(q);
        for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // warm-up: programs, buffers, shadow map
        const int frames = q <= 2 ? 180 : 90;
        std::vector<double> ms;
        long long draws = 0, tris = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            const auto f0 = Clock::now();
            engine.Frame(1.0 / 60);
            ms.push_back(MsSince(f0));
            draws += rs->stats().drawCalls;
            tris += static_cast<long long>(rs->stats().triangles);
        }
        const double total = MsSince(t0);
        std::sort(ms.begin(), ms.end());
        std::printf("render %s q%d %-9s 1280x720 x%.2f: %6.1f fps mean, median %5.2f ms, p95 %5.2f ms, worst %5.2f ms, "
                    "%3lld draws/frame, %4lldk tris/frame\n",
                    label, q, engine::QualitySettings::Name(q).c_str(), engine::QualitySettings::Level(q).resolutionScale,
                    frames * 1000.0 / total, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), draws / frames,
                    tris / frames / 1000);
        std::fflush(stdout);
    }
    engine::QualitySettings::SetQualityLevel(2);
}

}  // namespace

void RunRenderBench() {
    engine::Debug::SetQuiet(true);
    const int cores = AllowedCores();
    RunSet("all-cores", cores);
    if (cores > 2) {
        cpu_set_t saved;
        const char* oldThreads = std::getenv("LP_NUM_THREADS");
        std::string keep = oldThreads ? oldThreads : "";
        if (PinToCores(2, saved)) {
            RunSet("2-cores", 2);
            sched_setaffinity(0, sizeof saved, &saved);
            if (oldThreads)
                setenv("LP_NUM_THREADS", keep.c_str(), 1);
            else
                unsetenv("LP_NUM_THREADS");
        }
    }
    engine::Debug::SetQuiet(false);
}
