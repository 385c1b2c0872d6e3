/*
 * Runs two things side by side: a timeline that Start sets up from one routine for the sounds and
 * delayed calls for the labels, and a camera path that LateUpdate computes from introTime_.
 * HideCam ends the view and starts the game, and EndIntro switches the whole object off 1.5
 * seconds later, at 6.0 seconds. With playTimeline off only the camera path runs by itself, and a
 * caller has to trigger the rest, HideCam included.
 */
#include "game/levels/StartCamScript.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

constexpr float kLightsOffAfter = 1.5f;  // seconds after HideCam the brake lights go out

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}

// The label on show alone.
void ShowOnly(const engine::Ref<engine::GameObject>& label, std::initializer_list<engine::GameObject*> all) {
    // Callers pass all four labels, so the previous one goes off in the same pass; if the chosen
    // label is unset, the others are simply hidden.
    for (engine::GameObject* g : all)
        if (g) g->SetActive(g == label.get());
}

}  // namespace

void StartCamScript::Start() {
    if (!playTimeline) return;
    StartRoutine(counting());
    Invoke(&StartCamScript::c3Active, 1.0f);
    Invoke(&StartCamScript::c2Active, 2.0f);
    Invoke(&StartCamScript::c1Active, 3.0f);
    Invoke(&StartCamScript::goActive, 4.0f);
    // "GO" appears at 4.0 seconds and stays on past this call until EndIntro hides it.
    Invoke(&StartCamScript::HideCam, kHideCamAt);
}

void StartCamScript::LateUpdate() {
    // The fly-in: from ahead and to the side of the car round to behind it, closing in and coming down.
    introTime_ += engine::Time::deltaTime();
    // The car may not be selected yet, so this is tried each frame until it succeeds. The clock
    // above runs on meanwhile, so a late car joins the path partway.
    if (!lookAt)
        if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get()) lookAt = car->transform();
    engine::Transform* target = lookAt.get();
    if (!target) return;
    // Clamped, so after 4.5 seconds the camera holds its final place relative to the car until the
    // object is deactivated.
    const float k = engine::Mathf::Clamp01(introTime_ / kHideCamAt);
    // Smoothstep: slow at both ends and exactly half at the middle. At 2.25 seconds k and ease are
    // both 0.5, giving a yaw offset of 75 degrees, distance 12.5 and height 6.5.
    const float ease = k * k * (3.0f - 2.0f * k);
    const float yaw = target->eulerAngles().y + engine::Mathf::Lerp(150.0f, 0.0f, ease);
    const float distance = engine::Mathf::Lerp(16.0f, 9.0f, ease);
    const float height = engine::Mathf::Lerp(9.0f, 4.0f, ease);
    const float rad = yaw * engine::Mathf::Deg2Rad;
    const engine::Vector3 centre = target->position();
    // The minus signs put the eye opposite the yaw direction. For a car heading along yaw 0, the
    // start offset of 150 degrees gives about 8 units to the side and 13.9 ahead; the final offset
    // of 0 gives 9 units straight behind.
    const engine::Vector3 eye =
        centre + engine::Vector3{-std::sin(rad) * distance, height, -std::cos(rad) * distance};
    transform()->SetPosition(eye);
    transform()->LookAt(centre + engine::Vector3{0, 1.0f, 0});
}

// Each wait starts where the last one ended, so the sounds fall at 1, 2, 3 and 4 seconds, in step
// with the labels scheduled in Start.
engine::Routine StartCamScript::counting() {
    co_await engine::WaitForSeconds{1.0f};
    Play(a3);
    co_await engine::WaitForSeconds{1.0f};
    Play(a2);
    co_await engine::WaitForSeconds{1.0f};
    Play(a1);
    co_await engine::WaitForSeconds{1.0f};
    Play(gosound);
}

void StartCamScript::play3sound() { Play(a3); }
void StartCamScript::play2sound() { Play(a2); }
void StartCamScript::play1sound() { Play(a1); }
void StartCamScript::playgosound() { Play(gosound); }

void StartCamScript::c3Active() { ShowOnly(c3, {c1.get(), c2.get(), c3.get(), go.get()}); }
void StartCamScript::c2Active() { ShowOnly(c2, {c1.get(), c2.get(), c3.get(), go.get()}); }
void StartCamScript::c1Active() { ShowOnly(c1, {c1.get(), c2.get(), c3.get(), go.get()}); }
void StartCamScript::goActive() { ShowOnly(go, {c1.get(), c2.get(), c3.get(), go.get()}); }

void StartCamScript::hideAllCounts() {
    for (const engine::Ref<engine::GameObject>* label : {&c1, &c2, &c3, &go})
        engine::SetActiveIfAlive(*label, false);
}

void StartCamScript::ActiveFadePanel() { engine::SetActiveIfAlive(FadePanel, true); }
void StartCamScript::HideFadePanel() { engine::SetActiveIfAlive(FadePanel, false); }
void StartCamScript::ActiveFadePanel2() { engine::SetActiveIfAlive(fadepanel2, true); }
void StartCamScript::HideFadePanel2() { engine::SetActiveIfAlive(fadepanel2, false); }

void StartCamScript::HideCam() {
    // Only the camera component is disabled here; the object stays active until EndIntro has put
    // the lights out.
    if (auto* cam = GetComponent<engine::Camera>()) cam->SetEnabled(false);
    engine::SetActiveIfAlive(Controls, true);
    engine::SetActiveIfAlive(StartArrows, true);
    GameManagerScript::GameStart = true;
    Invoke(&StartCamScript::EndIntro, kLightsOffAfter);
}

void StartCamScript::EndIntro() {
    // A delayed call still runs on the object it deactivates, so the labels go first.
    if (GameManagerScript* game = GameManagerScript::instance.get()) game->HideLights();
    hideAllCounts();
    gameObject()->SetActive(false);
}
