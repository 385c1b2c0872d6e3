/*
 * Clears the inputs first and the body's motion second, each behind its own null check, so a
 * missing controller does not keep the car from being stopped.
 */
#include "game/levels/LevelCarInputs.h"

#include "engine/physics/Rigidbody.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace LevelCarInputs {

void Release() {
    if (GameManagerScript* controller = GameManagerScript::instance.get()) {
        if (VehicleStandardInput* input = controller->inp.get()) {
            input->race = 0;
            input->brake = 0;
            input->SteerInput(0.0f);
        }
        controller->PressureBrake(false);
    }
    // Cleared inputs alone would not take away the speed and spin the body already has.
    if (engine::Rigidbody* body = VehicleManagerScript::rigidbody.get()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

}  // namespace LevelCarInputs
