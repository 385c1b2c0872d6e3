#pragma once
// The engine note of a vehicle: every frame it turns the controller's engine
// speed and throttle into a pitch and a volume, stored in public fields and
// handed to `onChanged` when set (an audio source, once audio exists). Added
// by VehicleBuilder next to the VehicleController.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class VehicleController;

class VehicleEngineSound : public Component {
public:
    float minPitch = 0.6f;  // at idle
    float maxPitch = 2.0f;  // at the top of a gear
    float idleVolume = 0.35f;
    float maxVolume = 1.0f;   // at full throttle
    float smoothing = 10.0f;  // 1/s: how fast the note follows the engine

    float pitch = 0.6f;  // outputs, updated every frame
    float volume = 0.0f;

    std::function<void(float pitch, float volume)> onChanged;

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleController> vehicle_;
};

}  // namespace engine
