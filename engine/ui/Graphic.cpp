/*
 * Gives a graphic its RectTransform, runs its alpha fade in Update and lets go of held pointers
 * when it is disabled.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
    if (!rect_) {
        rect_ = GetComponent<RectTransform>();
        // Added on demand, so callers get a transform even before Awake.
        if (!rect_) rect_ = gameObject()->AddComponent<RectTransform>();
    }
    return rect_.get();
}

void Graphic::Awake() { rectTransform(); }

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Written as a negation so NaN also ends here and Update never divides by zero.
    if (!(seconds > 0)) {
        color.a = alpha;
        fading_ = false;
        return;
    }
    fading_ = true;
    fadeUnscaled_ = ignoreTimeScale;
    // Starts from the current alpha, so a new fade replaces a running one without a jump.
    fadeFrom_ = color.a;
    fadeTo_ = alpha;
    fadeTime_ = 0;
    fadeDuration_ = seconds;
}

void Graphic::Update() {
    if (!fading_) return;
    fadeTime_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
    color.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
}

void Graphic::OnDisable() {
    if (EventSystem* es = EventSystem::current()) es->ReleaseObject(gameObject());
}

}  // namespace engine
