#pragma once
// The minimap's picture of the city: the city's static geometry (roads, blocks,
// buildings, trees, water) drawn once from straight above into a texture and
// laid on a ground quad of the map layer, so the minimap camera draws a quad and
// the markers each frame instead of the whole city. Created by MinimapCamera on
// an object of its own at the world origin (the minimap camera moves) once a
// city is up, destroyed with the minimap, and baked again when another city
// replaces the first. The bake camera switches itself off once the renderer has
// drawn a frame with it.
#include "content/city/CityLayout.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {
class Camera;
}

namespace content {

class MinimapBackdrop : public engine::Component {
public:
    static constexpr int kTexturePixels = 2048;  // over the whole city: about 0.55 m a pixel
    static constexpr float kMargin = 40.0f;      // metres of countryside kept around the play area

    // Draws `city` into the texture during the coming frame and shows it on the quad.
    void Bake(const CityLayout& city);
    // True while the picture shows `city` (false before a bake and once that city is gone).
    bool Shows(const CityLayout& city) const;
    const engine::TexturePtr& texture() const { return texture_; }
    // The ground the picture covers, metres.
    const CityRect& area() const { return area_; }

    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> bakeCamera_;
    engine::Ref<engine::GameObject> quad_;
    engine::Ref<engine::GameObject> bakedCity_;  // a root of the city baked, to notice its replacement
    engine::TexturePtr texture_;
    CityRect area_;
    uint64_t bakeFrame_ = 0;  // the renderer's frame count when the bake camera went on
};

}  // namespace content
