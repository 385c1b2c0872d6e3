#pragma once
// The garage's 3-D showroom in the menu scene: a floor inside a round backdrop,
// a lit turntable stage with a light ring, light strips on the wall, one display object per
// taxi of the game's vehicle list (child 0 its shadow, child 1 the model) and
// the orbiting camera. Built hidden by the garage page; the garage controller
// shows it with the page and hides it again, so it draws only then.
#include <vector>

#include "engine/core/GameObject.h"

class CameraRotate;

namespace content {

struct GarageShowroom {
    engine::GameObject* root = nullptr;
    std::vector<engine::Ref<engine::GameObject>> displays;  // one per vehicle index, all hidden
    CameraRotate* camera = nullptr;

    static constexpr float kStageTop = 0.3f;  // metres: where the vehicles stand
};

GarageShowroom BuildGarageShowroom();

}  // namespace content
