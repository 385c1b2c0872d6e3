/*
 * OnEnable restores the alpha read in Awake and starts FadeOut, which lowers it frame by frame and
 * finally disables the image.
 */
#include "game/camera/Blackout.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void Blackout::Awake() {
    image_ = GetComponent<engine::Image>();
    if (image_) alpha_ = image_->color.a;
}

void Blackout::OnEnable() {
    if (!image_) return;
    // An earlier showing faded the image out: each start is from black again.
    image_->SetAlpha(alpha_);
    // FadeOut ends with the image disabled, so a new showing must enable it.
    image_->SetEnabled(true);
    StartRoutine(FadeOut());
}

engine::Routine Blackout::FadeOut() {
    co_await engine::WaitForSeconds{kHoldSeconds};
    for (float t = 0; t < kFadeSeconds;) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        // With alpha_ at 1, t = 0.5 s gives 1 - 0.25 = 0.75.
        if (image_) image_->SetAlpha(engine::Mathf::Lerp(alpha_, 0.0f, t / kFadeSeconds));
    }
    if (image_) image_->SetEnabled(false);
}
