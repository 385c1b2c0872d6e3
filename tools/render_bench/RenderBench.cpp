#include "tools/render_bench/RenderBench.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The first `count` cores this process may run on; false when it has fewer.
bool FirstCores(int count, cpu_set_t& want) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    CPU_ZERO(&want);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    int kept = 0;
    for (int c = 0; c < CPU_SETSIZE && kept < count; ++c)
        if (CPU_ISSET(c, &allowed)) CPU_SET(c, &want), ++kept;
    return kept == count;
}

constexpr const char* kSetVariable = "TAXI_RENDER_BENCH_SET";  // set in the pinned child

// Runs the benchmark again in a child process pinned to two cores. The GL
// rasteriser sizes its thread pool (LP_NUM_THREADS, else the cores it may use)
// once per process, when its display is first opened, so a pinned set measured
// in this process would keep the first set's threads.
void RunPinnedChild(int cores) {
    cpu_set_t want;
    if (!FirstCores(cores, want)) return;
    // Everything the child needs is made before fork: between fork and exec only
    // async-signal-safe calls are allowed.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0 &&
            std::strncmp(*e, kSetVariable, std::strlen(kSetVariable)) != 0)
            env.emplace_back(*e);
    env.push_back("LP_NUM_THREADS=" + std::to_string(cores));
    env.push_back(std::string(kSetVariable) + "=" + std::to_string(cores));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", bench = "bench", render = "render";
    char* argv[] = {exe.data(), bench.data(), render.data(),
                    nullptr};  // `taxi bench render`; the tool ignores them
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        sched_setaffinity(0, sizeof want, &want);
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("render %d-cores: the pinned run failed (status %d)\n", cores, status);
}

struct Row {
    int quality = 0;
    int frames = 0;
    double fps = 0, median = 0, p95 = 0, p99 = 0, worst = 0;
    std::array<double, engine::kRenderPasses> passMs{}, passWaitMs{};  // mean of a pass-timed run
    long long draws = 0, tris = 0;                                     // per frame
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
        row.p99 = ms[ms.size() * 99 / 100];
        row.worst = ms.back();
        row.draws /= row.frames;
        row.tris /= row.frames;
        // Where the frame goes: a shorter run with each pass waited for and timed.
        constexpr int kTimedFrames = 30;
        rs->SetPassTiming(true);
        for (int i = 0; i < kTimedFrames; ++i) {
            engine.Frame(1.0 / 60);
            for (int k = 0; k < engine::kRenderPasses; ++k) {
                row.passMs[static_cast<size_t>(k)] +=
                    rs->stats().passMs[static_cast<size_t>(k)] / kTimedFrames;
                row.passWaitMs[static_cast<size_t>(k)] +=
                    rs->stats().passWaitMs[static_cast<size_t>(k)] / kTimedFrames;
            }
        }
        rs->SetPassTiming(false);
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
            "render %s q%d %-9s 1280x720 x%.2f: %6.1f fps mean, median %5.2f ms, p95 %5.2f ms, p99 %5.2f ms, "
            "worst %5.2f ms, %3lld draws/frame, %4lldk tris/frame; single draw %6.1f fps (%s light), ratio "
            "%.2f\n",
            label, q, engine::QualitySettings::Name(q).c_str(),
            engine::QualitySettings::Level(q).resolutionScale, row.fps, row.median, row.p95, row.p99,
            row.worst, row.draws, row.tris / 1000, limit,
            engine::QualitySettings::Level(q).perPixelLighting ? "pixel" : "vertex",
            limit > 0 ? row.fps / limit : 0.0);
        std::string passes;
        for (int k = 0; k < engine::kRenderPasses; ++k) {
            if (row.passMs[static_cast<size_t>(k)] < 0.005) continue;
            char part[64];
            std::snprintf(part, sizeof part, " %s %.2f (%.2f)",
                          engine::RenderPassName(static_cast<engine::RenderPass>(k)),
                          row.passMs[static_cast<size_t>(k)], row.passWaitMs[static_cast<size_t>(k)]);
            passes += part;
        }
        std::printf("render %s q%d passes, ms (of which waiting for the rasteriser):%s\n", label, q,
                    passes.c_str());
        std::fflush(stdout);
    }
}

}  // namespace

void RunRenderBench() {
    engine::Debug::SetQuiet(true);
    if (const char* set = std::getenv(kSetVariable)) {
        const int cores = std::atoi(set);
        RunSet((std::to_string(cores) + "-cores").c_str(), cores);
    } else {
        const int cores = AllowedCores();
        RunSet("all-cores", cores);
        if (cores > 2) RunPinnedChild(2);
    }
    engine::Debug::SetQuiet(false);
}
