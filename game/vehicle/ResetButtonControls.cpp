/*
 * Both enabling and disabling call Resetbuttons on the input; an empty inp skips the call.
 */
#include "game/vehicle/ResetButtonControls.h"

#include "game/vehicle/VehicleStandardInput.h"

void ResetButtonControls::OnEnable() {
    if (VehicleStandardInput* i = inp.get()) i->Resetbuttons();
}
void ResetButtonControls::OnDisable() {
    if (VehicleStandardInput* i = inp.get()) i->Resetbuttons();
}
