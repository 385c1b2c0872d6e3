#pragma once
// The physics service: one simulated world per engine. The app (or a test)
// adds it with Engine::AddService; it becomes the world the physics components
// and the Physics queries use. Every engine fixed step it picks up transform
// changes, runs one simulation step of exactly the engine's fixed time (so a
// run is repeatable for a seed and frame time), writes dynamic bodies back to
// their transforms, then dispatches trigger and collision callbacks on the
// main thread. Simulation details live in detail::WorldImpl.
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace detail {
class WorldImpl;
}

class PhysicsWorld : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or null when none was added.
    static PhysicsWorld* Current();

    void FixedStep(float stepSeconds) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);  // m/s^2; default (0, -9.81, 0)

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    struct Stats {
        unsigned long long steps = 0;
        size_t bodies = 0;
        size_t colliders = 0;
        size_t triggerPairs = 0;  // overlapping trigger pairs after the last step
        size_t contactPairs = 0;  // touching collider pairs after the last step
        double lastStepMs = 0;    // wall time of the last FixedStep, events included
    };
    Stats stats() const;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
