#pragma once
// The simulated side of a VehicleController: a raycast-wheel vehicle on the
// chassis body, rebuilt whenever the body or the wheel geometry changes. It
// listens to the physics step: before it, the controls become steering, drive,
// brake, anti-roll and drag forces; after it, the speed limit is enforced and
// the wheel visuals follow. Owned by the controller.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsExtension.h"
#include "engine/vehicle/detail/VehicleDrive.h"
#include "engine/vehicle/detail/WheelRaycaster.h"

namespace engine {
class VehicleController;
}

namespace engine::detail {

class VehicleRig : public physics_ext::StepHook {
public:
    explicit VehicleRig(VehicleController& owner);
    ~VehicleRig() override;

    // Joins the current physics world if it has not yet.
    void Attach();
    // Wheel geometry or mass changed: rebuild before the next step.
    void MarkDirty() { dirty_ = true; }
    // Back to rest: steering centred, suspension at rest length.
    void Reset();

    void BeforeStep(float dt) override;
    void AfterStep(float dt) override;
    void BodyRemoved(uint64_t bodyId) override;
    void WorldDestroyed() override;

    struct WheelState {
        bool grounded = false;
        float skid = 0;        // 0 gripping .. 1 sliding
        float suspension = 0;  // current length, m
        float steer = 0;       // degrees
        float spin = 0;        // degrees, for the visual
    };
    const std::vector<WheelState>& wheels() const { return wheels_; }
    float steerAngle() const { return steer_; }
    const DriveCommand& drive() const { return drive_; }
    const EngineState& engine() const { return engine_; }

private:
    bool Ensure();  // the vehicle exists for the current body and settings
    void Build(const physics_ext::BodyView& body);
    void Destroy();
    void ApplyAntiRoll(btRigidBody& chassis);
    void HoldOnSlope(btRigidBody& chassis);
    void PrepareRays(btRigidBody& chassis, float dt);
    void UpdateVisuals(float dt, float speed);

    VehicleController& owner_;
    physics_ext::World* world_ = nullptr;
    btRigidBody* chassis_ = nullptr;  // the body the vehicle was built on, while it lasts
    uint64_t bodyId_ = 0;
    Vector3 comUsed_;
    bool dirty_ = true;

    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;

    std::vector<WheelState> wheels_;
    std::vector<std::pair<int, int>> axles_;  // left and right wheel of each axle, for the anti-roll bars
    float wheelBase_ = 0;
    float driveRadius_ = 0.33f;
    int driven_ = 0, front_ = 0, rear_ = 0, handbraked_ = 0;
    float steer_ = 0;  // degrees
    DriveCommand drive_;
    EngineState engine_;
};

}  // namespace engine::detail
