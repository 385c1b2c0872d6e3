/*
 * Awake finds the controller once, and Update then eases pitch and volume toward targets worked
 * out from its engine speed and throttle.
 */
#include "engine/vehicle/VehicleEngineSound.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void VehicleEngineSound::Awake() {
    vehicle_ = GetComponent<VehicleController>();
    pitch = minPitch;
    volume = idleVolume;
}

void VehicleEngineSound::Update() {
    VehicleController* v = vehicle_.get();
    // Without an active controller both stay 0, so the pitch sinks to minPitch while the volume
    // fades to silence.
    float rpm = 0, load = 0;
    if (v && v->isActiveAndEnabled()) {
        rpm = v->engineSpeed01();
        load = std::fabs(v->controls.throttle);
    }
    const float targetPitch = Mathf::Lerp(minPitch, maxPitch, rpm);
    // Revs keep a coasting engine audible: rpm 0.8 with no throttle gives Lerp(0.35, 1, 0.4) =
    // 0.61.
    const float targetVolume =
        v && v->isActiveAndEnabled() ? Mathf::Lerp(idleVolume, maxVolume, std::max(load, 0.5f * rpm)) : 0.0f;
    // Exponential approach: frame-rate independent, still at a zero frame time.
    const float k = 1.0f - std::exp(-std::max(0.0f, smoothing) * Time::deltaTime());
    pitch = Mathf::LerpUnclamped(pitch, targetPitch, k);
    volume = Mathf::LerpUnclamped(volume, targetVolume, k);
    if (onChanged) onChanged(pitch, volume);
}

}  // namespace engine
