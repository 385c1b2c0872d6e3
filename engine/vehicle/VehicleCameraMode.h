#pragma once
// One way a vehicle camera can be placed (attached to the car, following it,
// orbiting it, looking at it, left free), as a camera controller switches
// between them. The controller owns the modes, hands them the car's view
// configuration, and calls them in this order: Initialize once, then OnEnable
// and Reset when a mode takes over, Update every frame with the frame time of
// the controller's time base, OnDisable when another takes over. Each mode
// places the camera itself; `target` is what it views (may be null) and
// `targetOffset` the world offset from the target to aim at (its centre of mass).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/vehicle/VehicleViewConfig.h"

namespace engine {

class Transform;

class VehicleCameraMode {
public:
    enum class Type { AttachTo = 0, SmoothFollow = 1, MouseOrbit = 2, LookAt = 3, Free = 4 };

    virtual ~VehicleCameraMode() = default;
    virtual Type type() const = 0;

    std::string hotKey;             // key that selects this mode ("" for none)
    Ref<Component> controller;      // the camera controller that owns the mode
    bool cameraCollisions = true;   // keep the camera out of colliders
    int collisionMask = ~(1 << 2);  // layers that stop the camera

    virtual void SetViewConfig(VehicleViewConfig* view) { view_ = view; }
    virtual void Initialize(Transform& /*camera*/) {}
    virtual void OnEnable(Transform& /*camera*/, Transform* /*target*/, const Vector3& /*targetOffset*/) {}
    virtual void Reset(Transform& /*camera*/, Transform* /*target*/, const Vector3& /*targetOffset*/) {}
    virtual void Update(Transform& /*camera*/, Transform* /*target*/, const Vector3& /*targetOffset*/,
                        float /*dt*/) {}
    virtual void OnDisable(Transform& /*camera*/, Transform* /*target*/, const Vector3& /*targetOffset*/) {}

protected:
    VehicleViewConfig* viewConfig() const { return view_.get(); }

private:
    Ref<VehicleViewConfig> view_;
};

}  // namespace engine
