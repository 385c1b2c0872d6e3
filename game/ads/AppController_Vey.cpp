/*
 * Converts sizes between the reference resolution and the current screen by way of a percentage,
 * and switches lists of objects or colliders together. The screen is read again at each call, so a
 * result kept across a resize no longer fits.
 */
#include "game/ads/AppController_Vey.h"

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"

namespace {
float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }
}  // namespace

// 640 on a screen 1920 wide: 64000 / 1280 = 50, / 100 = 0.5, * 1920 = 960 pixels.
float AppController_Vey::getMWidth(float pWidth) {
    return pWidth * 100.0f / kReferenceWidth / 100.0f * ScreenWidth();
}

float AppController_Vey::getMHeight(float pHeight) {
    return pHeight * 100.0f / kReferenceHeight / 100.0f * ScreenHeight();
}

float AppController_Vey::getRWidth(float pWidth) {
    const float screen = ScreenWidth();
    // The screen is the divisor here, so a width of 0 would give infinity or NaN.
    if (screen == 0.0f) return 0.0f;
    return pWidth * 100.0f / screen / 100.0f * kReferenceWidth;
}

float AppController_Vey::getRHeight(float pHeight) {
    const float screen = ScreenHeight();
    if (screen == 0.0f) return 0.0f;
    return pHeight * 100.0f / screen / 100.0f * kReferenceHeight;
}

void AppController_Vey::ButtonsOff(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                   bool trueOrFalse) {
    for (const auto& object : objects) engine::SetActiveIfAlive(object, trueOrFalse);
}

void AppController_Vey::CollidersOff(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                     bool trueOrFalse) {
    for (const auto& object : objects)
        if (engine::GameObject* go = object.get())
            if (auto* collider = go->GetComponent<engine::Collider>()) collider->SetEnabled(trueOrFalse);
}
