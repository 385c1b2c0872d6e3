#pragma once
// A sprite (or a plain colour, or a raw texture such as the minimap's render
// target) filling its rect. Simple stretches the sprite; Sliced keeps the
// sprite's borders at their size (rounded panels); Filled shows a part of it
// by fillAmount, always within [0, 1]: horizontally, vertically, or as a
// clockwise sweep from the top (the stop gauge ring, fuel and nitro bars).
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // null: the rect in plain colour
    TexturePtr texture;              // drawn whole when there is no sprite
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillFromEnd = false;  // right-to-left / top-to-bottom / counter-clockwise
    bool preserveAspect = false;
    // Sliced: false leaves the middle cell out, for a frame whose inside another widget covers.
    bool fillCenter = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not-a-number reads as 0.
    void SetFillAmount(float amount);
    void SetSprite(const std::string& libraryName);

    void Populate(detail::UiDrawContext& ctx) override;

private:
    // A Simple sprite whose coverage leaves out its empty corners or fills its middle plain.
    void DrawTrimmed(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t color);
    void DrawSliced(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t color);
    void DrawFilled(detail::UiDrawContext& ctx, Vector2 min, Vector2 max, uint32_t color);
    float fillAmount_ = 1.0f;
};

}  // namespace engine
