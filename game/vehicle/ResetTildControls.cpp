/*
 * Calls Resetbuttons at Start and on each disable, but not on a later enable.
 */
#include "game/vehicle/ResetTildControls.h"

#include "game/vehicle/VehicleStandardInput.h"

void ResetTildControls::Start() {
    if (VehicleStandardInput* i = inp.get()) i->Resetbuttons();
}
void ResetTildControls::OnDisable() {
    if (VehicleStandardInput* i = inp.get()) i->Resetbuttons();
}
