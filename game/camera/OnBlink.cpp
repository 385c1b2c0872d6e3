/*
 * Alternates a material's colour through two methods that keep scheduling each other. Blink stores
 * the object and schedules the first BlinkOn; Paint colours whichever object was stored last.
 */
#include "game/camera/OnBlink.h"

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

engine::Ref<OnBlink> OnBlink::Instance;

void OnBlink::Awake() { Instance = this; }

void OnBlink::OnDestroy() {
    // Clears the published instance only if it is this one, so a newer one stays published.
    if (Instance.get() == this) Instance = nullptr;
}

void OnBlink::Blink(engine::GameObject* blinkObject) {
    BlinkObject = blinkObject;
    Invoke(&OnBlink::BlinkOn, delayOn);
}

void OnBlink::BlinkIfPresent(engine::GameObject* blinkObject) {
    if (OnBlink* blink = Instance.get()) blink->Blink(blinkObject);
}

// With the default delays, red comes 0.25 s after Blink, white at 0.75 s and red again at 1 s.
void OnBlink::BlinkOn() {
    Invoke(&OnBlink::BlinkOff, delayOff);
    Paint(true);
}

void OnBlink::BlinkOff() {
    Invoke(&OnBlink::BlinkOn, delayOn);
    Paint(false);
}

void OnBlink::Paint(bool red) {
    // An obstacle gone, or one drawn without a mesh renderer, has nothing to paint.
    engine::GameObject* target = BlinkObject.get();
    if (!target) return;
    auto* renderer = target->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    if (engine::Material* m = renderer->material())
        m->SetColor("_Color", red ? engine::Color(1, 0, 0, 1) : engine::Color::white());
}
