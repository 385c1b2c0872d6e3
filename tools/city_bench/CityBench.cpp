/*
 * Times the opening of a city scene and path queries on its navigation mesh, then prints the
 * figures as one line. A first engine, gone before the second starts, gives the input for a mesh
 * built from scratch and for a cache folder named after the process id. The second engine opens
 * the city with that folder under the clock. The queries run on the mesh the open left in the
 * city's root, so without a mesh there are no queries and the path figures print as zero.
 */
#include "tools/city_bench/CityBench.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/city/CityGenerator.h"
#include "content/city/CityRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Peak resident memory from the Linux process status; stol skips the blanks after the colon and
// stops before the unit. Gives -1 when the file or the line is absent.
long PeakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

void RunCityBench() {
    namespace fs = std::filesystem;
    const fs::path cache = fs::temp_directory_path() / ("taxi_city_bench_" + std::to_string(::getpid()));
    fs::remove_all(cache);

    // A fresh navigation build, then the cache file the timed open loads.
    double navBuildMs = 0;
    {
        engine::Engine engine;
        content::CityGenerator gen;
        content::CitySettings s;
        // Navigation is off here because only the input is wanted; the mesh is built apart, under
        // its own clock.
        s.navMesh = false;
        gen.Build(engine::GameObject::Create("Environment"), s);
        auto t0 = Clock::now();
        auto mesh = engine::NavMeshBuilder::Build(gen.navInput());
        navBuildMs = Ms(t0, Clock::now());
        engine::NavMeshCache::LoadOrBuild(gen.navInput(), cache);
    }

    engine::Engine engine;
    content::CityGenerator gen;
    content::CitySettings s;
    s.navCacheFolder = cache.string();
    auto t0 = Clock::now();
    gen.Build(engine::GameObject::Create("Environment"), s);
    double openMs = Ms(t0, Clock::now());
    const content::CityLayout& L = gen.layout();
    engine::NavMesh* mesh = gen.root()->navMesh.get();
    bool cached = gen.root()->navLoadedFromCache;

    // Routes between random lane points across the whole city.
    std::vector<engine::Vector3> points;
    for (const auto& chain : L.laneChains)
        points.insert(points.end(), chain.points.begin(), chain.points.end());
    std::vector<double> times;
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 31 bits of the state pick the point. The modulo needs at least one point,
        // which the query loop checks before calling this.
        return static_cast<size_t>(state >> 33) % points.size();
    };
    engine::NavMeshPath path;
    int complete = 0;
    const int queries = 4000;
    auto q0 = Clock::now();
    for (int k = 0; k < queries && mesh && !points.empty(); ++k) {
        auto a = Clock::now();
        mesh->CalculatePath(points[next()], points[next()], 1 << engine::NavMesh::kRoadArea, path);
        times.push_back(Ms(a, Clock::now()));
        complete += path.status == engine::NavPathStatus::Complete;
    }
    double totalMs = Ms(q0, Clock::now());
    std::sort(times.begin(), times.end());
    auto pct = [&](double p) {
        // Rank in the sorted times: with 4000 queries, 0.99 * 3999 = 3959.01 picks entry 3959.
        return times.empty() ? 0.0 : times[static_cast<size_t>(p * (times.size() - 1))];
    };

    std::printf(
        "city: open %.1f ms (scene + nav %s; target < 300), nav build from scratch %.0f ms, %zu buildings "
        "%zu signals %zu lane "
        "chains, paths %.0f/s p50 %.3f ms p99 %.3f ms (target < 0.2) %d/%d complete, peak memory %.1f MB\n",
        openMs, cached ? "from cache" : "BUILT (cache miss)", navBuildMs, L.buildings.size(),
        L.signals.size(), L.laneChains.size(), totalMs > 0 ? times.size() * 1000.0 / totalMs : 0.0, pct(0.5),
        pct(0.99), complete, static_cast<int>(times.size()), PeakKb() / 1024.0);
    std::fflush(stdout);
    fs::remove_all(cache);
}
