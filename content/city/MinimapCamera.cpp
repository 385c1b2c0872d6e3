/*
 * Runs the minimap: a camera that follows the player from above and draws markers over a
 * ready-made city picture into a texture. Awake sets up the camera and texture, AddToCanvas shows
 * the texture on the HUD, and AddMapTaps makes the markers respond to presses. LateUpdate then
 * moves the camera, renews the picture if the city has changed, and places the player and customer
 * markers. City, player and customers may be absent at first or go away later, so they are looked
 * up again each time.
 */
#include "content/city/MinimapCamera.h"

#include "content/city/CityLayers.h"
#include "content/city/CityLayout.h"
#include "content/city/MinimapBackdrop.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/MapPositions.h"
#include "game/taxi/ServiceStationNumber.h"

namespace content {

MinimapCamera* MinimapCamera::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("MinimapCamera", parent);
    // The camera is added first so that Awake can find it; Awake adds one itself if there is none.
    go->AddComponent<engine::Camera>();
    return go->AddComponent<MinimapCamera>();
}

void MinimapCamera::Awake() {
    engine::Camera* cam = camera();
    if (!cam) cam = gameObject()->AddComponent<engine::Camera>();
    // AddToCanvas may call Awake again, so an existing texture is kept.
    if (!texture_) texture_ = engine::Texture::CreateRenderTarget(kTexturePixels, kTexturePixels, "Minimap");
    cam->orthographic = true;
    cam->orthographicSize = viewRadius;
    cam->nearClipPlane = 1.0f;
    // Measured from the camera, so the view reaches 50 m below the player. With the player at 0
    // and height 150 it covers 149 down to -50, which includes the markers at 70 and 72.
    cam->farClipPlane = height + 50.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::Hex(0x62A844);
    cam->targetTexture = texture_;
    // The city itself is in the backdrop's picture (a quad on the map layer): drawing
    // it live cost as much as the street view.
    cam->cullingMask = city_layers::kMapMarkerMask | city_layers::kRouteMask;
    cam->depth = -20;  // drawn before the screen cameras
    // The map moves a pixel or less a frame: redrawn at every other frame, it saves
    // its pass (about 2-3 ms on a software rasteriser) in half the frames.
    cam->renderInterval = 2;
    Follow();
}

engine::Camera* MinimapCamera::camera() const { return gameObject()->GetComponent<engine::Camera>(); }

// Follows at once, so the view does not wait for the next LateUpdate. With no player it goes back
// to the world origin.
void MinimapCamera::SetPlayer(engine::GameObject* player) {
    player_ = player;
    Follow();
}

engine::Image* MinimapCamera::AddToCanvas(engine::GameObject* canvas, float sizePixels) {
    if (!canvas) return nullptr;
    // The image needs the texture now, even if Awake has not run yet.
    if (!texture_) Awake();
    // Framed square under a light rim, inset from the top-right corner.
    engine::Image* frame = engine::UiFactory::Panel(
        canvas,
        engine::UiRect::At(engine::UiAnchor::TopRight, {-24, -24}, {sizePixels + 12, sizePixels + 12}),
        engine::Color::Hex(0xFFFFFF, 0.95f));
    frame->gameObject()->SetName("Minimap");
    frame->fillCenter = false;  // the picture covers it: blending it too cost a software rasteriser ~1 ms
    engine::GameObject* imgGo = engine::GameObject::Create("MinimapImage", frame->gameObject());
    auto* rt = imgGo->AddComponent<engine::RectTransform>();
    // The frame is 12 px larger than the picture, so a 6 px rim shows on each side: 332 px around
    // 320.
    engine::UiRect::Fill(6).ApplyTo(*rt);
    auto* img = imgGo->AddComponent<engine::Image>();
    img->texture = texture_;
    img->raycastTarget = false;
    return img;
}

// Can be called again: the existing MapPositions is reused and pointed at the new image, and a
// null image clears its mapImage.
MapPositions* MinimapCamera::AddMapTaps(engine::Image* image) {
    auto* taps = gameObject()->GetComponent<MapPositions>();
    if (!taps) taps = gameObject()->AddComponent<MapPositions>();
    taps->cam = camera();
    taps->_layer = static_cast<int>(city_layers::kMapMarkerMask);
    taps->mapImage = image ? image->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    taps_ = taps;
    BindStations();
    return taps;
}

void MinimapCamera::LateUpdate() {
    Follow();
    RefreshBackdrop();
    MarkPlayer();
    MarkWaitingCustomers();
    // An empty serviceStation1 stands for "not bound yet", so the search repeats each frame until
    // station 1 is found.
    if (MapPositions* taps = taps_.get(); taps && !taps->serviceStation1) BindStations();
}

void MinimapCamera::BindStations() {
    // The city may come up after the gameplay (the gameplay scene opened first), so
    // this runs until it finds one. Station n is the marker carrying stationNo n.
    MapPositions* taps = taps_.get();
    const CityLayout* city = CityLayout::Current();
    if (!taps || !city) return;
    engine::Ref<engine::Transform>* slots[] = {&taps->serviceStation1, &taps->serviceStation2,
                                               &taps->serviceStation3, &taps->serviceStation4};
    for (const CityStation& station : city->serviceStations) {
        engine::GameObject* marker = station.marker.get();
        engine::GameObject* volume = station.object.get();
        const ServiceStationNumber* number = marker ? marker->GetComponent<ServiceStationNumber>() : nullptr;
        // Numbers 1 to 4 map to slots 0 to 3 and others are skipped. The number is read from the
        // marker, but the slot receives the transform of the station's volume. If two stations
        // share a number, the later one wins.
        if (!number || !volume || number->stationNo < 1 || number->stationNo > 4) continue;
        *slots[number->stationNo - 1] = volume->transform();
    }
}

MinimapBackdrop* MinimapCamera::backdrop() const { return backdrop_.get(); }

void MinimapCamera::OnDestroy() {
    // The backdrop was created without a parent, so it would not go away together with this
    // object.
    if (MinimapBackdrop* b = backdrop_.get()) engine::Destroy(b->gameObject());
}

void MinimapCamera::RefreshBackdrop() {
    // The city may come up after the gameplay, or be replaced by another.
    const CityLayout* city = CityLayout::Current();
    if (!city) return;
    MinimapBackdrop* b = backdrop_.get();
    // Baking is repeated only when the picture is not of the current city. With no current city,
    // the return above leaves the old picture as it is.
    if (b && b->Shows(*city)) return;
    if (!b) {
        b = engine::GameObject::Create("MinimapBackdrop")->AddComponent<MinimapBackdrop>();
        backdrop_ = b;
    }
    b->Bake(*city);
}

void MinimapCamera::MarkPlayer() {
    // An arrow over the player, pointing the way it faces, above every other marker.
    static const engine::MeshPtr arrow = [] {
        // With a length of 16 the tip is at 8.8 and the tail at -7.2. The dark outline is grown by
        // 1.5 and the white one ends higher, so a dark rim shows around the arrow.
        const float l = kPlayerArrowLength;
        auto outline = [l](float grow) {
            return std::vector<engine::Vector2>{{0, 0.55f * l + grow},
                                                {0.4f * l + grow, -0.45f * l - grow},
                                                {0, -0.2f * l - grow},
                                                {-0.4f * l - grow, -0.45f * l - grow}};
        };
        engine::MeshBuilder b;
        b.SetColor(engine::Color::Hex(0x1E1F22)).Extrude(outline(1.5f), 0, 0.4f);
        b.SetColor(engine::Color::white()).Extrude(outline(0), 0.3f, 0.7f);
        return b.Build("PlayerMapArrow");
    }();
    static const engine::MaterialPtr material =
        std::make_shared<engine::Material>("PlayerMapArrow", engine::Color::white(), engine::Shading::Unlit);

    engine::GameObject* player = player_.get();
    engine::GameObject* marker = playerArrow_.get();
    // The arrow is hidden rather than destroyed, and is used again when a player returns.
    if (!player) {
        if (marker) marker->SetActive(false);
        return;
    }
    if (!marker) {
        marker = engine::GameObject::Create("PlayerMapArrow", gameObject());
        marker->SetLayer(city_layers::kMapMarker);
        marker->AddComponent<engine::MeshFilter>()->mesh = arrow;
        marker->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
        playerArrow_ = marker;
    }
    const engine::Vector3 at = player->transform()->position();
    // The arrow is a child of the tilted, moving camera object, so its world pose has to be set
    // again on each call. At 72 it lies above the customer discs at 70.
    marker->transform()->SetPositionAndRotation(
        {at.x, kMarkerHeight + 2.0f, at.z},
        engine::Quaternion::Euler(0, player->transform()->eulerAngles().y, 0));
    marker->SetActive(true);
}

void MinimapCamera::MarkWaitingCustomers() {
    static const engine::MeshPtr disc = [] {
        engine::MeshBuilder b;
        b.SetColor(engine::Color::Hex(0x1E1F22)).Cylinder({}, kCustomerMarkerRadius + 1.5f, 0.4f, 16);
        b.SetColor(engine::Color::Hex(0xFFC21A)).Cylinder({0, 0.3f, 0}, kCustomerMarkerRadius, 0.4f, 16);
        return b.Build("CustomerMapMarker");
    }();
    static const engine::MaterialPtr material = std::make_shared<engine::Material>(
        "CustomerMapMarker", engine::Color::white(), engine::Shading::Unlit);

    // Counts the pool markers in use this frame. With five in the pool and three customers
    // waiting, markers 0 to 2 are placed and 3 and 4 are switched off below. With no gameplay
    // running it stays 0 and all are hidden.
    size_t used = 0;
    if (const GamePlayScript* game = GamePlayScript::_instance.get())
        for (const engine::Ref<engine::GameObject>& ref : game->customersList) {
            const engine::GameObject* customer = ref.get();
            if (!customer || !customer->activeInHierarchy()) continue;
            // Makes a marker when the pool is too short or the one in this slot has been
            // destroyed. A dead slot is refilled in place, and the pool grows by one only at its
            // end.
            if (used == customerMarkers_.size() || !customerMarkers_[used]) {
                engine::GameObject* m = engine::GameObject::Create("CustomerMapMarker", gameObject());
                m->SetLayer(city_layers::kMapMarker);
                m->AddComponent<engine::MeshFilter>()->mesh = disc;
                m->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
                if (used == customerMarkers_.size()) customerMarkers_.emplace_back();
                customerMarkers_[used] = m;
            }
            engine::GameObject* marker = customerMarkers_[used++].get();
            const engine::Vector3 at = customer->transform()->position();
            marker->transform()->SetPositionAndRotation({at.x, kMarkerHeight, at.z},
                                                        engine::Quaternion::identity());
            marker->SetActive(true);
        }
    for (size_t i = used; i < customerMarkers_.size(); ++i)
        engine::SetActiveIfAlive(customerMarkers_[i], false);
}

void MinimapCamera::Follow() {
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;
    if (engine::GameObject* p = player_.get()) {
        at = p->transform()->position();
        if (rotateWithPlayer) yaw = p->transform()->eulerAngles().y;
    }
    // A pitch of 90 looks straight down, and yaw turns the map only when rotateWithPlayer is set;
    // otherwise north stays up.
    transform()->SetPositionAndRotation(at + engine::Vector3{0, height, 0},
                                        engine::Quaternion::Euler(90, yaw, 0));
    // Set on each call so that a changed viewRadius takes effect. It is half the visible height:
    // 110 shows 220 m of ground.
    if (engine::Camera* cam = camera()) cam->orthographicSize = viewRadius;
}

}  // namespace content
