#pragma once
// The HUD minimap: an orthographic camera looking straight down on the player,
// drawing the map layer (the city's picture, baked once by MinimapBackdrop, and
// the markers) and the route into a render texture that an interface image
// shows in the top-right corner. Created by the gameplay HUD builder; told when
// the player object changes through SetPlayer. It keeps an arrow on the player,
// a marker over every waiting customer of the gameplay, and, with map taps on,
// hands the live city's service stations to its MapPositions once the city is up.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {
class Camera;
class Image;
}  // namespace engine
class MapPositions;

namespace content {

class MinimapBackdrop;

class MinimapCamera : public engine::Component {
public:
    static constexpr int kTexturePixels = 320;  // the image's size at 1080p
    float height = 150.0f;                      // metres above the player
    float viewRadius = 110.0f;                  // half the shown ground, metres
    bool rotateWithPlayer = false;              // north-up by default

    // Makes the camera object and its render texture.
    static MinimapCamera* Create(engine::GameObject* parent = nullptr);
    // Adds the minimap image (about 320 px) at the top right of a HUD canvas.
    engine::Image* AddToCanvas(engine::GameObject* canvas, float sizePixels = 320.0f);
    // Makes markers on the image tappable: a MapPositions on this object casts
    // presses on `image` through the camera against the map-marker layer.
    MapPositions* AddMapTaps(engine::Image* image);

    static constexpr float kMarkerHeight = 70.0f;         // metres: map markers float over every roof
    static constexpr float kCustomerMarkerRadius = 6.0f;  // metres
    static constexpr float kPlayerArrowLength = 16.0f;    // metres

    void SetPlayer(engine::GameObject* player);
    engine::GameObject* player() const { return player_.get(); }
    const engine::TexturePtr& texture() const { return texture_; }
    engine::Camera* camera() const;
    // The city's picture under the markers (null until a city is up).
    MinimapBackdrop* backdrop() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Follow();
    void MarkPlayer();
    void MarkWaitingCustomers();
    void BindStations();
    void RefreshBackdrop();

    engine::Ref<engine::GameObject> player_;
    std::vector<engine::Ref<engine::GameObject>> customerMarkers_;  // pooled, one per waiting customer
    engine::Ref<MapPositions> taps_;
    engine::Ref<MinimapBackdrop> backdrop_;
    engine::Ref<engine::GameObject> playerArrow_;
    engine::TexturePtr texture_;
};

}  // namespace content
