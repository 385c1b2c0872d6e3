/*
 * Calls Resetbuttons on disable only; an empty inp skips it.
 */
#include "game/vehicle/ResetSteeringControls.h"

#include "game/vehicle/VehicleStandardInput.h"

void ResetSteeringControls::OnDisable() {
    if (VehicleStandardInput* i = inp.get()) i->Resetbuttons();
}
