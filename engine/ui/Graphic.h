#pragma once
// Base of everything drawn on a canvas (Image, Text). Holds the colour, whether
// pointer hits stop here (raycastTarget), and a tint that Selectables set for
// their pressed and disabled looks. Hiding or disabling a Graphic releases any
// pointer held on its object, so a held control never stays stuck.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace detail {
struct UiDrawContext;
}

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform();
    // Colour as drawn: colour times the state tint.
    Color drawColor() const { return color * stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }

    // Fades the colour's alpha to `alpha` over `seconds` (0 = at once), in
    // unscaled time when asked, so it also runs on a paused game.
    void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale = true);
    void SetAlpha(float alpha) { color.a = alpha; }

    virtual void Populate(detail::UiDrawContext& ctx) = 0;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<RectTransform> rect_;
    Color stateTint_ = Color::white();
    bool fading_ = false, fadeUnscaled_ = true;
    float fadeFrom_ = 1, fadeTo_ = 1, fadeTime_ = 0, fadeDuration_ = 0;
};

}  // namespace engine
