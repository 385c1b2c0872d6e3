/*
 * Eases the model's local height to zero, leaving x and z alone.
 */
#include "content/game/ShowroomSettle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

void ShowroomSettle::LateUpdate() {
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    if (p.y == 0.0f) return;
    p.y = engine::Mathf::SmoothDamp(p.y, 0.0f, velocity, settleSeconds, engine::Time::deltaTime());
    // Damping only approaches zero; snapping ends it and lets the early return take over.
    if (std::abs(p.y) < 0.001f) p.y = 0.0f, velocity = 0.0f;
    t->SetLocalPosition(p);
}
