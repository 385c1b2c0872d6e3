#pragma once
// Lets go of the level car's controls and stops it: the HUD's accelerator and
// brake flags, the steering and the pressure brake are cleared and the car's
// velocity zeroed. Used by the passenger scripts when a passenger is seated
// and when it has walked off, so no button held before carries on.
namespace LevelCarInputs {

void Release();

}  // namespace LevelCarInputs
