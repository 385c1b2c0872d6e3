#pragma once
// Something that runs inside the physics step with the world's internals at
// hand (the vehicle rigs). Registered with WorldImpl::AddListener; called in
// registration order. Bullet-free so component headers may include it.
namespace engine::detail {

struct BodyRecord;

class StepListener {
public:
    virtual ~StepListener() = default;
    // After the world picked up scene changes, before the simulation step.
    virtual void BeforeStep(float dt) = 0;
    // After dynamic bodies were written back, before callbacks are dispatched.
    virtual void AfterStep(float dt) = 0;
    // The body's Bullet objects are about to be destroyed (body disabled or world torn down).
    virtual void BodyRemoved(BodyRecord* body) = 0;
    // The world is going away; drop every reference to it without calling it.
    virtual void WorldDestroyed() = 0;
};

}  // namespace engine::detail
