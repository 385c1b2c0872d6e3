/*
 * Switches a canvas between camera and overlay rendering along with its camera; each reference is
 * tested separately, so a missing one does not stop the other's change.
 */
#include "game/promo/ChangeCameraNativeAds.h"

void ChangeCameraNativeAds::OnEnable() {
    if (engine::Canvas* canvas = _canvas.get()) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = UICamera;
    }
    if (engine::Camera* camera = UICamera.get()) camera->SetEnabled(true);
}

void ChangeCameraNativeAds::OnDisable() {
    if (engine::Camera* camera = UICamera.get()) camera->SetEnabled(false);
    if (engine::Canvas* canvas = _canvas.get()) canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
}
