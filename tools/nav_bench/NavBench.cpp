/*
 * Measures the navigation code on a generated city and prints one line of figures. GridCity fills
 * a triangle list with an area for each triangle; RunNavBench builds a mesh from it twice with
 * different thread settings, then goes through the cache twice, the first call to fill it and the
 * second to be timed. The path and crowd measurements share the first mesh, which RunNavBench owns
 * and keeps until the end. The random generators have fixed seeds, so repeated runs of one build
 * do the same work. Debug output is silenced meanwhile and both ways out switch it on again.
 */
#include "tools/nav_bench/NavBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationService.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::NavBuildInput;
using engine::NavMesh;
using engine::Vector3;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy to sort, so the caller's times keep their order. The index is q times the
// count, held to the last entry: 0.5 of 2000 values picks entry 1000. An empty list gives 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Adds a level rectangle as two triangles with four vertices of its own. The indices start at the
// vertex count before the insert, so that count must be taken first. Areas hold one entry per
// triangle, hence two here.
void Quad(NavBuildInput& in, float x0, float z0, float x1, float z1, float y, unsigned char area) {
    const int b = static_cast<int>(in.vertices.size());
    in.vertices.insert(in.vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    in.indices.insert(in.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    in.areas.insert(in.areas.end(), {area, area});
}

// Adds a roof and four walls but no floor. All of it is marked not walkable, so that the flat roof
// does not turn into ground for paths.
void Box(NavBuildInput& in, float x0, float z0, float x1, float z1, float y0, float y1) {
    const unsigned char blocked = NavMesh::kNotWalkable;
    Quad(in, x0, z0, x1, z1, y1, blocked);
    // The first corner is repeated at the end, so wall i can run from corner i to i + 1 and the
    // fourth wall closes the loop.
    const float xs[5] = {x0, x1, x1, x0, x0}, zs[5] = {z0, z0, z1, z1, z0};
    for (int i = 0; i < 4; ++i) {
        const int b = static_cast<int>(in.vertices.size());
        in.vertices.insert(
            in.vertices.end(),
            {{xs[i], y0, zs[i]}, {xs[i], y1, zs[i]}, {xs[i + 1], y1, zs[i + 1]}, {xs[i + 1], y0, zs[i + 1]}});
        in.indices.insert(in.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        in.areas.insert(in.areas.end(), {blocked, blocked});
    }
}

// Roads (12 m) every 83 m both ways, with a crossing over each arm of every
// junction; each block has a 4 m pavement ring (kerb 0.15 m) round a
// building, and every fifth block is a plaza round a smaller building.
NavBuildInput GridCity() {
    NavBuildInput in;
    constexpr int kBlocks = 12;  // a road every 83 m
    constexpr float kSize = 1000, kHalfRoad = 6, kPavement = 4, kKerb = 0.15f;
    const unsigned char road = NavMesh::kRoadArea, walk = NavMesh::kWalkableArea;
    // One height is drawn per block, in block order, so adding or dropping a draw changes the
    // buildings after it.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> height(10, 60);
    std::vector<float> lines;
    for (int i = 0; i <= kBlocks; ++i) lines.push_back(kSize * static_cast<float>(i) / kBlocks);
    // Roads along X run the full length; those along Z are laid below in pieces between them, so
    // that no junction is covered twice.
    for (float z : lines) Quad(in, 0, z - kHalfRoad, kSize, z + kHalfRoad, 0, road);
    for (size_t j = 0; j + 1 < lines.size(); ++j)
        for (float x : lines)
            Quad(in, x - kHalfRoad, lines[j] + kHalfRoad, x + kHalfRoad, lines[j + 1] - kHalfRoad, 0, road);
    const float first = lines.front(), last = lines.back();
    for (float x : lines)
        for (float z : lines) {
            const float a = kHalfRoad + 1, b = kHalfRoad + 4;  // crossings 3 m wide, 1 m from the junction
            // Crossings lie 1 cm above the road so that the two surfaces do not share a plane. The
            // comparisons with first and last leave out arms that would reach beyond the outermost
            // roads; they are exact because the values come from the same list.
            if (z < last) Quad(in, x - kHalfRoad, z + a, x + kHalfRoad, z + b, 0.01f, walk);
            if (z > first) Quad(in, x - kHalfRoad, z - b, x + kHalfRoad, z - a, 0.01f, walk);
            if (x < last) Quad(in, x + a, z - kHalfRoad, x + b, z + kHalfRoad, 0.01f, walk);
            if (x > first) Quad(in, x - b, z - kHalfRoad, x - a, z + kHalfRoad, 0.01f, walk);
        }
    int block = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        for (size_t j = 0; j + 1 < lines.size(); ++j, ++block) {
            const float x0 = lines[i] + kHalfRoad, x1 = lines[i + 1] - kHalfRoad;
            const float z0 = lines[j] + kHalfRoad, z1 = lines[j + 1] - kHalfRoad;
            const float p = kPavement;
            Quad(in, x0, z0, x1, z0 + p, kKerb, walk);
            Quad(in, x0, z1 - p, x1, z1, kKerb, walk);
            // The side strips stop short of the two strips above, so the ring's corners are not
            // laid twice.
            Quad(in, x0, z0 + p, x0 + p, z1 - p, kKerb, walk);
            Quad(in, x1 - p, z0 + p, x1, z1 - p, kKerb, walk);
            const float ix0 = x0 + p, ix1 = x1 - p, iz0 = z0 + p, iz1 = z1 - p;
            // Blocks 0, 5, 10 and so on up to 140 are plazas, 29 of the 144. The 20 m ring leaves
            // a building 23.33 m wide.
            if (block % 5 == 0) {
                const float m = 20;  // plaza ring round a small building
                Quad(in, ix0, iz0, ix1, iz0 + m, kKerb, walk);
                Quad(in, ix0, iz1 - m, ix1, iz1, kKerb, walk);
                Quad(in, ix0, iz0 + m, ix0 + m, iz1 - m, kKerb, walk);
                Quad(in, ix1 - m, iz0 + m, ix1, iz1 - m, kKerb, walk);
                Box(in, ix0 + m, iz0 + m, ix1 - m, iz1 - m, kKerb, height(rng));
            } else {
                Box(in, ix0, iz0, ix1, iz1, kKerb, height(rng));
            }
        }
    return in;
}

struct PathFigures {
    double perSecond = 0, p50 = 0, p99 = 0, partialPercent = 0, meanLength = 0;
};

// Draws all end points first, so that sampling stays out of the figures, then times each query
// singly and the whole loop for the rate. The count must be above zero, as the means divide by it.
PathFigures MeasurePaths(const NavMesh& mesh, int mask, int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0, 1000);
    auto randomPoint = [&] {
        // Tries random places until one has mesh of a wanted area within 8 m. It ends only on a
        // hit, so the mask must name an area the mesh contains.
        for (;;) {
            engine::NavHit hit;
            if (mesh.SamplePosition({coord(rng), 0, coord(rng)}, 8, mask, hit)) return hit.position;
        }
    };
    std::vector<std::pair<Vector3, Vector3>> pairs;
    for (int i = 0; i < count; ++i) pairs.push_back({randomPoint(), randomPoint()});
    std::vector<double> times;
    times.reserve(pairs.size());
    engine::NavMeshPath path;
    int partial = 0;
    double length = 0;
    const auto start = Clock::now();
    for (const auto& [from, to] : pairs) {
        const auto t0 = Clock::now();
        mesh.CalculatePath(from, to, mask, path);
        times.push_back(MsSince(t0));
        // Whatever is not complete counts as partial, a failed query included; the length of such
        // a path still enters the mean.
        if (path.status != engine::NavPathStatus::Complete) ++partial;
        length += path.Length();
    }
    PathFigures f;
    // Milliseconds to a rate: 2000 queries in 400 ms make 5000 per second.
    f.perSecond = count / (MsSince(start) / 1000.0);
    f.p50 = Percentile(times, 0.5);
    f.p99 = Percentile(times, 0.99);
    f.partialPercent = 100.0 * partial / count;
    f.meanLength = length / count;
    return f;
}

struct CrowdFigures {
    double meanMs = 0, p99Ms = 0;
    int placed = 0;
    int arrivals = 0;
};

// 120 pedestrians walking to random pavement points up to ~40 m away, given
// a new one on arrival; times the navigation update alone, frame by frame.
CrowdFigures MeasureCrowd(NavMesh& mesh) {
    constexpr int kAgents = 120, kFrames = 1200;
    constexpr float kDt = 1.0f / 60;
    const int walk = 1 << NavMesh::kWalkableArea;
    engine::Engine engine;
    // Set before the agents are created, so that they find this mesh as the current one.
    NavMesh::SetCurrent(&mesh);
    engine::NavigationService service;  // stepped by hand, not by the frame, to time it alone
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(100, 900), offset(-30, 30);
    auto pavementNear = [&](Vector3 c) {
        // Offsets reach 30 m on each axis, so up to about 42 m on the diagonal. The clamp keeps
        // the wanted point inside the city, and misses are drawn again.
        for (;;) {
            engine::NavHit hit;
            const Vector3 p{std::clamp(c.x + offset(rng), 5.0f, 995.0f), 0,
                            std::clamp(c.z + offset(rng), 5.0f, 995.0f)};
            if (mesh.SamplePosition(p, 8, walk, hit)) return hit.position;
        }
    };
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        const Vector3 at = pavementNear({coord(rng), 0, coord(rng)});
        engine::GameObject* go = engine::GameObject::Create("Pedestrian");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->areaMask = walk;
        a->speed = 1.4f;
        a->SetDestination(pavementNear(at));
        agents.push_back(a);
    }
    std::vector<double> times;
    int arrivals = 0;
    for (int f = 0; f < kFrames; ++f) {
        for (auto* a : agents)
            if (a->hasPath() && !a->pathPending() && a->remainingDistance() < 0.5f) {
                a->SetDestination(pavementNear(a->transform()->position()));
                ++arrivals;
            }
        // The clock starts after the new destinations are given, so choosing them is not part of
        // the frame's figure.
        const auto t0 = Clock::now();
        service.Step(kDt);
        times.push_back(MsSince(t0));
    }
    CrowdFigures c;
    for (double t : times) c.meanMs += t;
    c.meanMs /= static_cast<double>(times.size());
    c.p99Ms = Percentile(times, 0.99);
    // Taken from the service, not from the number created, so an agent that found no place on the
    // mesh does not pass for one that walked.
    c.placed = service.placedAgentCount();
    c.arrivals = arrivals;
    // Shut down by hand while the service and the current mesh still exist; at the end of the
    // scope the service, declared later, would be destroyed before the engine. The current mesh is
    // cleared after that, because the caller owns it and it must not stay registered beyond its
    // life.
    engine.Shutdown();
    NavMesh::SetCurrent(nullptr);
    return c;
}

}  // namespace

void RunNavBench() {
    namespace fs = std::filesystem;
    engine::Debug::SetQuiet(true);
    NavBuildInput city = GridCity();
    // Areas hold one entry per triangle, so their count is the triangle count: 2205 rectangles
    // make 4410.
    const size_t triangles = city.areas.size();

    // Writes the thread count into the shared input before building, so the setting stays behind
    // for whoever uses the input next.
    auto timedBuild = [&](int threads, double& ms) {
        city.settings.threads = threads;
        const auto t0 = Clock::now();
        std::unique_ptr<NavMesh> mesh = engine::NavMeshBuilder::Build(city);
        ms = MsSince(t0);
        return mesh;
    };
    // The library may report 0 when it cannot tell the number of cores; the figure then says 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double allMs = 0, twoMs = 0;
    std::unique_ptr<NavMesh> mesh = timedBuild(0, allMs);
    timedBuild(2, twoMs);
    // The last timing left 2 in the input; the cache calls below get the same setting as the first
    // build.
    city.settings.threads = 0;
    if (!mesh) {
        engine::Debug::SetQuiet(false);
        std::printf("nav: the benchmark city did not build\n");
        return;
    }

    const fs::path folder = fs::temp_directory_path() / ("taxi-nav-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // The folder was just emptied, so this call has nothing to load and its time is not taken. It
    // leaves the file for the timed call.
    engine::NavMeshCache::LoadOrBuild(city, folder);
    const auto t0 = Clock::now();
    engine::NavMeshCache::Result cached = engine::NavMeshCache::LoadOrBuild(city, folder);
    const double loadMs = MsSince(t0);
    // The size must be read before the folder is removed. After a miss there may be no file to ask
    // about, so the figure stays 0.
    const double fileMb =
        cached.loadedFromCache ? static_cast<double>(fs::file_size(cached.file)) / (1 << 20) : 0;
    fs::remove_all(folder);

    const PathFigures all = MeasurePaths(*mesh, NavMesh::kAllAreas, 2000);
    const PathFigures walk = MeasurePaths(*mesh, 1 << NavMesh::kWalkableArea, 2000);
    const CrowdFigures crowd = MeasureCrowd(*mesh);
    engine::Debug::SetQuiet(false);

    std::printf(
        "nav: 1 km^2 grid city, %zu triangles -> %d tiles, %d polygons; build %.2f s on %u cores, %.2f s on "
        "2; "
        "cache load %.1f ms (%.1f MB%s); paths all areas %.0f/s p50 %.3f ms p99 %.3f ms (mean %.0f m, %.1f%% "
        "partial), "
        "walkable %.0f/s p50 %.3f ms p99 %.3f ms (mean %.0f m, %.1f%% partial); crowd of %d: %.3f ms/frame "
        "mean, %.3f ms p99 (%d arrivals in 20 s)\n",
        triangles, mesh->tileCount(), mesh->polygonCount(), allMs / 1000, cores, twoMs / 1000, loadMs, fileMb,
        cached.loadedFromCache ? "" : ", NOT from cache", all.perSecond, all.p50, all.p99, all.meanLength,
        all.partialPercent, walk.perSecond, walk.p50, walk.p99, walk.meanLength, walk.partialPercent,
        crowd.placed, crowd.meanMs, crowd.p99Ms, crowd.arrivals);
}
