/*
 * Runs a traffic light as an endless routine that starts at any point of its cycle. Cycle turns
 * the offset into a phase and the time left in it, then alternates between Show and waiting. Show
 * is the one place that applies a phase, so lamps, red-light volume and stop nodes change
 * together.
 */
#include "game/taxi/SignalScript.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace {

float Duration(SignalScript::Phase p) {
    switch (p) {
        case SignalScript::Phase::Red:
            return SignalScript::kRedSeconds;
        case SignalScript::Phase::Yellow:
            return SignalScript::kYellowSeconds;
        default:
            return SignalScript::kGreenSeconds;
    }
}

SignalScript::Phase NextPhase(SignalScript::Phase p) {
    if (p == SignalScript::Phase::Red) return SignalScript::Phase::Yellow;
    if (p == SignalScript::Phase::Yellow) return SignalScript::Phase::Green;
    return SignalScript::Phase::Red;
}

}  // namespace

void SignalScript::Start() { StartRoutine(Cycle()); }

engine::Routine SignalScript::Cycle() {
    // An offset of 11 passes red (10) and yellow (1) and starts a full green. An offset of -3
    // becomes 18, which is 7 seconds into green with 3 left. A value that is not finite starts at
    // red.
    float into = std::isfinite(cycleOffset) ? std::fmod(cycleOffset, kCycleSeconds) : 0.0f;
    if (into < 0) into += kCycleSeconds;
    Phase p = Phase::Red;
    // Using >= moves an offset that ends exactly on a phase boundary into the next phase, so the
    // first wait is never zero.
    while (into >= Duration(p)) {
        into -= Duration(p);
        p = NextPhase(p);
    }
    float remaining = Duration(p) - into;
    for (;;) {
        Show(p);
        co_await engine::WaitForSeconds{remaining};
        p = NextPhase(p);
        remaining = Duration(p);
    }
}

void SignalScript::Show(Phase p) {
    phase_ = p;
    SetLamp(Red.get(), p == Phase::Red);
    SetLamp(Yellow.get(), p == Phase::Yellow);
    SetLamp(Green.get(), p == Phase::Green);
    if (SignalTrigger) SignalTrigger->SetActive(p == Phase::Red);
    for (auto& w : wayControls)
        if (w) w->stop = p != Phase::Green;
}

// A lamp is its light plus the bright lens drawn on the same object.
void SignalScript::SetLamp(engine::Light* lamp, bool on) {
    if (!lamp) return;
    lamp->SetEnabled(on);
    for (auto* r : lamp->gameObject()->GetComponents<engine::MeshRenderer>()) r->SetEnabled(on);
}

void SignalScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    bool player = other->gameObject()->CompareTag("Player");
    // The tag may sit on the collider's own object or on the body it belongs to, as with a
    // collider on a child of the car.
    if (engine::Rigidbody* body = other->attachedRigidbody())
        player = player || body->gameObject()->CompareTag("Player");
    if (player) engine::Debug::Log("Crosses Signal");
}
