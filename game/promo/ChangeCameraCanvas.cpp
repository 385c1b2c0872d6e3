/*
 * Looks the gameplay controller up afresh on enable and disable, skipping the switch when there is
 * none.
 */
#include "game/promo/ChangeCameraCanvas.h"

#include "game/taxi/GamePlayScript.h"

void ChangeCameraCanvas::OnEnable() {
    if (GamePlayScript* gameplay = GamePlayScript::_instance.get()) gameplay->ChangeToCameraMode();
}

void ChangeCameraCanvas::OnDisable() {
    if (GamePlayScript* gameplay = GamePlayScript::_instance.get()) gameplay->NormalMode();
}
