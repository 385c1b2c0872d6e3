/*
 * Measures the cost of a physics step in two scenes and prints one line. CityDrive steers 60
 * vehicles round blocks of the generated city; TriggerField runs twice, with sensors inside
 * trigger boxes and then beside them, so that the difference gives the price of an overlapping
 * pair. Both hand their engine to TimeSteps, which reads the step time from the physics world's
 * own statistics. Each scene has its engine in function scope, so one is gone before the next
 * begins, and the whole run is refused when the process already has one.
 */
#include "tools/physics_bench/PhysicsBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "tools/physics_bench/CityMesh.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

struct StepTimes {
    double mean = 0, p95 = 0, max = 0;  // ms
};

// Runs `steps` engine frames of exactly one physics step each and times the physics step.
StepTimes TimeSteps(Engine& engine, PhysicsWorld& world, int steps,
                    const std::function<void(int)>& beforeStep) {
    // A frame as long as the fixed step yields one physics step, so the last step's time belongs
    // to this frame. Time spent in beforeStep and in the rest of the frame is not counted. At
    // least one step is needed, as the mean and the maximum have no answer for an empty list.
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        if (beforeStep) beforeStep(i);
        engine.Frame(engine.clock().fixedDeltaTime);
        ms.push_back(world.stats().lastStepMs);
    }
    StepTimes t;
    for (double v : ms) t.mean += v;
    t.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    // Rank in the sorted list: with 1000 steps, 0.95 * 999 = 949.05 picks entry 949.
    t.p95 = ms[static_cast<size_t>(0.95 * static_cast<double>(ms.size() - 1))];
    t.max = ms.back();
    return t;
}

// Counts stays, so the figures include delivering the callbacks.
class StayCounter : public Component {
public:
    long long stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

struct CityFigures {
    size_t triangles = 0;
    double buildMs = 0;
    StepTimes step;
    int grounded = 0, wheels = 0;
    int upright = 0;
};

CityFigures CityDrive() {
    CityFigures f;
    Engine engine;
    PhysicsWorld* world = engine.AddService(std::make_unique<PhysicsWorld>());
    const CityMeshSpec spec;
    const auto start = Clock::now();
    auto mesh = BuildCityMesh(spec);
    GameObject* city = GameObject::Create("City");
    city->AddComponent<MeshCollider>()->SetMesh(mesh);
    f.triangles = mesh->triangleCount();

    // 60 vehicles, each lapping the roads around its own block (right-hand
    // lanes, slowing for the corners); one in five a rickshaw.
    struct Lap {
        VehicleController* v;
        Vector3 corners[4];
        // The vehicles start between corners 0 and 1, so corner 1 is the first to head for.
        int next = 1;
    };
    std::vector<Lap> laps;
    for (int i = 0; i < 60; ++i) {
        // Ten blocks in a row, six rows starting at the third. Vehicle 37 gets column 7 and row 5,
        // so its block begins at x = 200, z = 0.
        const float x0 = -0.5f * spec.size + static_cast<float>(i % 10) * spec.block;
        const float z0 = -0.5f * spec.size + static_cast<float>(i / 10 + 2) * spec.block;
        const float x1 = x0 + spec.block, z1 = z0 + spec.block, lane = 3.0f;
        Lap lap;
        // Anticlockwise seen from above, in the lanes next to the block.
        lap.corners[0] = {x1 - lane, 0, z0 + lane};
        lap.corners[1] = {x1 - lane, 0, z1 - lane};
        lap.corners[2] = {x0 + lane, 0, z1 - lane};
        lap.corners[3] = {x0 + lane, 0, z0 + lane};
        VehicleDescriptor d = i % 5 == 4 ? VehicleDescriptor::Rickshaw() : VehicleDescriptor::Sedan();
        d.engineSound = false;
        // Placed 30% of the way up the block's +X side; with no rotation the vehicle already faces
        // +Z, toward corner 1.
        const Vector3 start = Vector3::Lerp(lap.corners[0], lap.corners[1], 0.3f);
        lap.v = VehicleBuilder::Build(d, start, Quaternion::identity())->GetComponent<VehicleController>();
        laps.push_back(lap);
    }
    engine.RunFrames(50, engine.clock().fixedDeltaTime);  // settle on the wheels
    // Covers the mesh, the vehicles and the 50 settling frames together.
    f.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    // Steer for the next corner; brake hard now and then, as city traffic does.
    auto drive = [&](int step) {
        for (size_t i = 0; i < laps.size(); ++i) {
            Lap& lap = laps[i];
            VehicleController* v = lap.v;
            Transform* t = v->transform();
            Vector3 to = lap.corners[lap.next] - t->position();
            to.y = 0;
            // Turns to the next corner 12 m early, to leave room for the bend. The offset is
            // computed anew at once, or this step would still steer for the old corner.
            if (to.magnitude() < 12.0f) {
                lap.next = (lap.next + 1) % 4;
                to = lap.corners[lap.next] - t->position();
                to.y = 0;
            }
            Vector3 local = t->InverseTransformDirection(to);
            // Zero straight ahead and positive to the right, in degrees. Steering is full from 25
            // degrees on; 10 degrees give 0.4.
            float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            v->SteerInput(Mathf::Clamp(angle / 25.0f, -1.0f, 1.0f));
            // Corners at walking pace for a rickshaw, a little faster for a car.
            const bool rickshaw = v->wheelCount() == 3;
            float target =
                to.magnitude() < 40.0f ? (rickshaw ? 4.0f : 6.0f) : 9.0f + static_cast<float>(i % 5);
            // Each vehicle brakes for 25 steps out of 600, shifted by 37 per vehicle so that they
            // do not stop together: vehicle 0 in steps 0 to 24, vehicle 1 in steps 563 to 587.
            bool stop = (step + static_cast<int>(i) * 37) % 600 < 25;
            // Between the target and 1 m/s above it neither pedal is pressed, which keeps a
            // vehicle from switching between them at every step.
            v->ThrottleInput(!stop && v->speed() < target ? 0.8f : 0.0f);
            v->BrakeInput(stop || v->speed() > target + 1.0f ? 0.8f : 0.0f);
        }
    };
    // The figures of this run are dropped; the measured run counts its steps from 0 again, but the
    // vehicles go on from where they are.
    TimeSteps(engine, *world, 100, drive);  // warm up
    f.step = TimeSteps(engine, *world, 1000, drive);
    for (const Lap& lap : laps) {
        // Wheels are summed from the vehicles because a rickshaw has three. Upright means leaning
        // less than about 45 degrees.
        f.grounded += lap.v->groundedWheelCount();
        f.wheels += lap.v->wheelCount();
        f.upright += lap.v->transform()->up().y > 0.7f;
        if (std::getenv("TAXI_BENCH_VERBOSE")) {
            Vector3 p = lap.v->transform()->position();
            std::printf("  %s at (%.0f, %.2f, %.0f) up %.2f, %d wheels down, %.1f m/s\n",
                        lap.v->name().c_str(), p.x, p.y, p.z, lap.v->transform()->up().y,
                        lap.v->groundedWheelCount(), lap.v->speed());
        }
    }
    return f;
}

struct TriggerFigures {
    size_t pairs = 0;
    double perPairUs = 0;
    long long stays = 0;
};

// 1000 kinematic sensors, each in its own static trigger box or 10 m beside it.
StepTimes TriggerField(bool overlapping, size_t& pairs, long long& stays) {
    Engine engine;
    PhysicsWorld* world = engine.AddService(std::make_unique<PhysicsWorld>());
    std::vector<StayCounter*> counters;
    for (int i = 0; i < 1000; ++i) {
        // Zones stand 20 m apart in rows of 40. A sensor moved by 10 m is halfway to the next
        // zone, with 8 m free on both sides (10 - 1.5 - 0.5), so the second scene has the same
        // objects but no overlaps.
        const float x = static_cast<float>(i % 40) * 20.0f, z = static_cast<float>(i / 40) * 20.0f;
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetPosition({x, 1, z});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({3, 2, 3});
        box->SetIsTrigger(true);
        counters.push_back(zone->AddComponent<StayCounter>());

        GameObject* sensor = GameObject::Create("Sensor");
        sensor->transform()->SetPosition({x + (overlapping ? 0.0f : 10.0f), 1, z});
        // Kinematic, so gravity does not pull the sensor out of its zone and the pairs last for
        // the whole run.
        sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        // Receives callbacks too but is not in the list, so the total counts a pair once per step
        // and not twice.
        sensor->AddComponent<StayCounter>();
    }
    // Lets the overlaps begin before timing. The counters are not reset afterwards, so the stays
    // include those of these frames.
    engine.RunFrames(10, engine.clock().fixedDeltaTime);
    StepTimes t = TimeSteps(engine, *world, 500, nullptr);
    pairs = world->stats().triggerPairs;
    stays = 0;
    for (StayCounter* c : counters) stays += c->stays;
    return t;
}

}  // namespace

void RunPhysicsBench() {
    // CityDrive and TriggerField create engines of their own, so a running one rules the benchmark
    // out.
    if (Engine::TryCurrent()) {
        std::printf("physics: not run (an engine is already running in this process)\n");
        return;
    }
    Debug::SetQuiet(true);
    const CityFigures city = CityDrive();
    size_t pairs = 0, none = 0;
    long long stays = 0, noStays = 0;
    const StepTimes with = TriggerField(true, pairs, stays);
    const StepTimes without = TriggerField(false, none, noStays);
    Debug::SetQuiet(false);
    // The extra step time shared among the pairs, in microseconds: 0.5 ms against 0.3 ms with 1000
    // pairs is 0.2 us each. Without pairs it is 0 instead of a division by zero.
    const double perPairUs = pairs ? (with.mean - without.mean) * 1000.0 / static_cast<double>(pairs) : 0.0;
    std::printf(
        "physics: step with 60 vehicles on a %zu-triangle city mesh mean %.3f ms, p95 %.3f ms, max %.3f ms "
        "(%d/60 upright, %d/%d wheels down; city built and settled in %.0f ms); "
        "%zu trigger pairs: step %.3f ms vs %.3f ms apart, %.3f us per pair (%lld stays delivered)\n",
        city.triangles, city.step.mean, city.step.p95, city.step.max, city.upright, city.grounded,
        city.wheels, city.buildMs, pairs, with.mean, without.mean, perPairUs, stays);
    std::fflush(stdout);
}
