/*
 * Drives the local scale of its own transform from one timer shared by the entry ease and the pop,
 * so starting either replaces the other.
 */
#include "engine/ui/UiScaleIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void UiScaleIn::OnEnable() {
    start_ = from;
    duration_ = seconds;
    t_ = 0;
    pop_ = false;
    running_ = duration_ > 0;
    float s = running_ ? from : 1.0f;
    transform()->SetLocalScale({s, s, 1});
}

void UiScaleIn::Pop(float peak, float popSeconds) {
    peak_ = peak;
    duration_ = std::max(popSeconds, 0.01f);
    t_ = 0;
    pop_ = true;
    running_ = true;
}

void UiScaleIn::Update() {
    if (!running_) return;
    t_ += Time::unscaledDeltaTime();
    float k = std::clamp(t_ / duration_, 0.0f, 1.0f);
    float s;
    if (pop_) {
        s = 1.0f + (peak_ - 1.0f) * std::sin(k * Mathf::PI);
    } else {
        float e = 1.0f - (1.0f - k) * (1.0f - k);  // ease out
        // With from at 0.9, k = 0.5 gives e = 0.75 and a scale of 0.975; k = 1 lands on exactly 1.
        s = start_ + (1.0f - start_) * e;
    }
    transform()->SetLocalScale({s, s, 1});
    if (k >= 1) running_ = false;
}

}  // namespace engine
