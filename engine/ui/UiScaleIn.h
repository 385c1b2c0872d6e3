#pragma once
// Panels scale in from 90% over 0.15 s when shown, and a badge can "pop" when
// its value changes (a quick 115% and back). Runs in unscaled time so it also
// plays on a paused game.
#include "engine/core/Component.h"

namespace engine {

class UiScaleIn : public Component {
public:
    float from = 0.9f;
    float seconds = 0.15f;

    void Pop(float peak = 1.15f, float popSeconds = 0.2f);

    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0, duration_ = 0, start_ = 1, peak_ = 1;
    bool pop_ = false, running_ = false;
};

}  // namespace engine
