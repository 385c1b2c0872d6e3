/*
 * Builds one navigation mesh and runs the same measurement on it twice, each time in a fresh
 * engine, first without and then with a physics service. Each run lays out the lane grid, attaches
 * alternating stop signals, lets the traffic manager populate it and times whole frames against
 * the wall clock. Results come back as a Figures value, and both runs end up in one printed line.
 */
#include "TrafficBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "TrafficGrid.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/Node.h"
#include "engine/traffic/TrafficManager.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Flips every stop line between stop and go every 10 s, half of them out of phase.
class BenchSignals : public Component {
public:
    std::vector<Ref<WayControl>> lines;
    void Update() override {
        bool phase = static_cast<long long>(Time::time() / 10.0) % 2 == 0;
        // From 0 to 10 s phase is true, so even entries stop and odd ones go; from 10 to 20 s they
        // swap. The grid adds four lines per block in corner order, so diagonally opposite corners
        // share a phase.
        for (size_t i = 0; i < lines.size(); ++i)
            if (WayControl* w = lines[i].get()) w->stop = ((i % 2) == 0) == phase;
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double frameMean = 0, frameP99 = 0, crowdMean = 0;
    int vehicles = 0, humans = 0;
};

// Fills the grid town to the kit's limits, settles, then times whole frames.
Figures Measure(NavMesh& mesh, bool withPhysics) {
    constexpr double kDt = 1.0 / 60;
    Figures f;
    Engine engine(EngineConfig{.seed = 42});
    NavMesh::SetCurrent(&mesh);
    auto* nav = engine.AddService(std::make_unique<NavigationService>(128));
    if (withPhysics) engine.AddService(std::make_unique<PhysicsWorld>());

    TrafficGrid grid = BuildTrafficGrid(5, 100.0f, 10.0f);
    auto* signals = GameObject::Create("Signals")->AddComponent<BenchSignals>();
    for (WayControl* w : grid.stopLines) signals->lines.emplace_back(w);

    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    auto* manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
    manager->maxVehicles = TrafficManager::kVehicleLimit;
    manager->maxHumans = TrafficManager::kHumanLimit;
    manager->vehiclesPerSecond = 60;
    manager->humansPerSecond = 120;
    manager->SetLaneGraph(grid.nodes);
    manager->SetPlayer(player);

    // These 900 untimed steps give spawning time to fill the town, so the samples leave out the
    // start-up frames.
    engine.RunFor(15.0, kDt);
    std::vector<double> frames;
    for (int i = 0; i < 1200; ++i) {
        auto t0 = Clock::now();
        engine.Frame(kDt);
        frames.push_back(Ms(Clock::now() - t0));
    }
    f.vehicles = manager->currentVehicles;
    f.humans = manager->currentHumans;
    // The crowd alone, to tell the kit's share from the walkers' movement.
    auto n0 = Clock::now();
    // Steps only the navigation service, after the frame samples and vehicle counts are taken, so
    // neither is affected.
    for (int i = 0; i < 600; ++i) nav->Step(static_cast<float>(kDt));
    f.crowdMean = Ms(Clock::now() - n0) / 600;
    for (double t : frames) f.frameMean += t;
    f.frameMean /= static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    // With 1200 sorted samples this is index 1188, which leaves 11 samples above it.
    f.frameP99 = frames[frames.size() * 99 / 100];
    // The caller owns the mesh and keeps it for the next run, so only the global pointer is
    // cleared here.
    engine.Shutdown();
    NavMesh::SetCurrent(nullptr);
    return f;
}

}  // namespace

void RunTrafficBench() {
    Debug::SetQuiet(true);
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(WalkableSquare(260));
    if (!mesh) {
        std::printf("traffic: could not build the benchmark's navigation mesh\n");
        return;
    }
    Figures bare = Measure(*mesh, false);
    Figures phys = Measure(*mesh, true);
    // The kit's share is a difference between two separately timed means, so it is clamped at zero
    // in case noise makes the crowd figure larger.
    std::printf(
        "traffic: %d vehicles %d pedestrians, frame mean %.3f ms p99 %.3f ms (crowd %.3f ms, kit %.3f ms; "
        "with kinematic bodies in physics mean %.3f ms p99 %.3f ms) target < 1 ms\n",
        bare.vehicles, bare.humans, bare.frameMean, bare.frameP99, bare.crowdMean,
        std::max(0.0, bare.frameMean - bare.crowdMean), phys.frameMean, phys.frameP99);
}
