#pragma once
// Destroys its own object `time` seconds after it starts: debris, sparks and
// other short-lived objects spawned during play.
#include "engine/core/Component.h"

class DestroyObject : public engine::Component {
public:
    float time = 3.0f;  // seconds (scaled game time)

    void Start() override;
};
