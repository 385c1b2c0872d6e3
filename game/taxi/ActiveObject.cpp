/*
 * Measures the distance every frame but calls SetActive only when the state changes.
 */
#include "game/taxi/ActiveObject.h"

#include "engine/core/Vector3.h"

void ActiveObject::Start() {
    // Children count from 0, so index 1 needs two.
    if (transform()->childCount() > 1) child = transform()->GetChild(1)->gameObject();
}

void ActiveObject::Update() {
    if (!child || !Cam) return;
    float d = engine::Vector3::Distance(transform()->position(), Cam->transform()->position());
    bool show = d < static_cast<float>(Distance);
    if (child->activeSelf() != show) child->SetActive(show);
}
