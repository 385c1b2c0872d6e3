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
#include "tools/render_bench/SingleDraw.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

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

struct Row {
    int quality = 0;
    int frames = 0;
    double fps = 0, median = 0, p95 = 0, worst = 0;
    long long draws = 0, tris = 0;  // per frame
};

// The city at every quality level; the rows are printed by RunSet once the
// city's engine is gone, each beside its single-draw limit.
std::vector<Row> MeasureCity(const char* label, int cores) {
    std::vector<Row> rows;
    const auto start = Clock::now();
    engine::Engine engine;
    auto* rs = engine.AddService(std::make_unique<engine::RenderService>(
        engine::RenderOptions{.backend = engine::RenderBackend::Headless,
                              .width = 1280,
                              .height = 720,
                              .vsync = false,
                              .quality = 0}));
    if (rs->backend() != engine::RenderBackend::Headless) {
        std::printf("render: no offscreen GL context (%s)\n", rs->failure().c_str());
        return rows;
    }
    benchcity::CityCounts counts = benchcity::BuildCity();
    engine.Frame(1.0 / 60);
    const double firstFrame = MsSince(start);
    std::printf(
        "render %s (%d cores): first frame %.0f ms after start; scene: %d buildings and %d trees in %d "
        "merged "
        "batches, %d cars, %d people, %d HUD widgets\n",
        label, cores, firstFrame, counts.buildings, counts.trees, counts.batches, counts.cars, counts.people,
        counts.widgets);
    std::fflush(stdout);
    for (int q = 0; q < engine::QualitySettings::kLevels; ++q) {
        engine::QualitySettings::SetQualityLevel(q);
        for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // warm-up: programs, buffers, shadow map
        Row row;
        row.quality = q;
        row.frames = q <= 2 ? 180 : 90;
        std::vector<double> ms;
        const auto t0 = Clock::now();
        for (int i = 0; i < row.frames; ++i) {
            const auto f0 = Clock::now();
            engine.Frame(1.0 / 60);
            ms.push_back(MsSince(f0));
            row.draws += rs->stats().drawCalls;
            row.tris += static_cast<long long>(rs->stats().triangles);
        }
        const double total = MsSince(t0);
        std::sort(ms.begin(), ms.end());
        row.fps = row.frames * 1000.0 / total;
        row.median = ms[ms.size() / 2];
        row.p95 = ms[ms.size() * 95 / 100];
        row.worst = ms.back();
        row.draws /= row.frames;
        row.tris /= row.frames;
        rows.push_back(row);
    }
    engine::QualitySettings::SetQualityLevel(2);
    return rows;
}

// Each row beside the machine's single-draw limit: the same triangles in one
// draw at the same level (lighting per vertex up to q2, the default; per pixel
// above, as those levels light), measured in the same run.
void RunSet(const char* label, int cores) {
    for (const Row& row : MeasureCity(label, cores)) {
        const int q = row.quality;
        const double limit = benchcity::SingleDrawFps(q, row.tris, row.frames);
        std::printf(
            "render %s q%d %-9s 1280x720 x%.2f: %6.1f fps mean, median %5.2f ms, p95 %5.2f ms, worst %5.2f "
            "ms, "
            "%3lld draws/frame, %4lldk tris/frame; single draw %6.1f fps (%s light), ratio %.2f\n",
            label, q, engine::QualitySettings::Name(q).c_str(),
            engine::QualitySettings::Level(q).resolutionScale, row.fps, row.median, row.p95, row.worst,
            row.draws, row.tris / 1000, limit,
            engine::QualitySettings::Level(q).perPixelLighting ? "pixel" : "vertex",
            limit > 0 ? row.fps / limit : 0.0);
        std::fflush(stdout);
    }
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
