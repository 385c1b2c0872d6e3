#pragma once
// A fade from black: each time its object is switched on, its full-screen
// image shows black for 0.5 s, fades out over 2 s of game time, and hides.
// Placed by a scene on an overlay image that covers a scene's start.
#include "engine/core/Component.h"

namespace engine {
class Image;
}

class Blackout : public engine::Component {
public:
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kFadeSeconds = 2.0f;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine FadeOut();

    engine::Ref<engine::Image> image_;
    float alpha_ = 1;  // the image's own alpha, shown again at each start
};
