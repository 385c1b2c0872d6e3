#pragma once
// The HUD minimap: an orthographic camera looking straight down on the player,
// drawing the city (and the map-only markers) into a render texture that an
// interface image shows in the top-right corner. Created by the gameplay HUD
// builder; told when the player object changes through SetPlayer.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {
class Camera;
class Image;
}

namespace content {

class MinimapCamera : public engine::Component {
public:
    static constexpr int kTexturePixels = 512;
    float height = 150.0f;          // metres above the player
    float viewRadius = 110.0f;      // half the shown ground, metres
    bool rotateWithPlayer = false;  // north-up by default

    // Makes the camera object and its render texture.
    static MinimapCamera* Create(engine::GameObject* parent = nullptr);
    // Adds the minimap image (about 320 px) at the top right of a HUD canvas.
    engine::Image* AddToCanvas(engine::GameObject* canvas, float sizePixels = 320.0f);

    void SetPlayer(engine::GameObject* player);
    engine::GameObject* player() const { return player_.get(); }
    const engine::TexturePtr& texture() const { return texture_; }
    engine::Camera* camera() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void Follow();

    engine::Ref<engine::GameObject> player_;
    engine::TexturePtr texture_;
};

}  // namespace content
