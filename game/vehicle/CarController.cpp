/*
 * Update turns the vehicle by the horizontal axis and, while isEndFly is set, casts a ray along
 * the vehicle's own down direction. Ground closer than 10 units clears the flag and ends the
 * casting.
 */
#include "game/vehicle/CarController.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

void CarController::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    if (engine::Slider* s = slider.get()) s->SetValue(0.4f);
}

void CarController::Update() {
    hAxis = engine::Input::GetAxis("Horizontal");
    engine::Vector3 e = transform()->localEulerAngles();
    // Scaling by deltaTime keeps the turn rate independent of frame rate: full input for 0.02 s
    // yaws 1 degree.
    transform()->SetLocalEulerAngles({e.x, e.y + engine::Time::deltaTime() * xRotSpeed * hAxis, e.z});
    if (isEndFly) {
        engine::Vector3 down = -transform()->up();
        if (engine::Physics::Raycast(transform()->position(), down, std::numeric_limits<float>::infinity(),
                                     layer, hit) &&
            hit.distance < 10.0f)
            isEndFly = false;
    }
}

void CarController::GasPedal(engine::Slider* s) {
    if (s) gasThrottle = s->value();
}
