/*
 * Places a temporary camera from the current layout, then polls each frame and yields to another
 * screen camera.
 */
#include "content/city/CityOverviewCamera.h"

#include "content/city/CityLayers.h"
#include "content/city/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace content {

CityOverviewCamera* CityOverviewCamera::Create() {
    engine::GameObject* go = engine::GameObject::Create("CityOverviewCamera");
    // Behind and above the first taxi start, looking down its street.
    engine::Vector3 focus{0, 0, 0}, along{1, 0, 0};
    // Without a layout or start point the defaults hold: the camera sits at (-60, 30, 0) and looks
    // at (40, 0, 0), dropping 30 over 100 metres.
    if (const CityLayout* city = CityLayout::Current(); city && !city->startPoints.empty()) {
        focus = city->startPoints.front().position;
        along = city->startPoints.front().rotation * engine::Vector3::forward();
    }
    go->transform()->SetPosition(focus - along * 60.0f + engine::Vector3{0, 30, 0});
    go->transform()->LookAt(focus + along * 40.0f);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 1800;
    cam->depth = -10;
    // Clears just the marker bit, leaving the other layers as they were.
    cam->cullingMask &= ~city_layers::kMapMarkerMask;
    return go->AddComponent<CityOverviewCamera>();
}

void CityOverviewCamera::Update() {
    auto* mine = gameObject()->GetComponent<engine::Camera>();
    if (!mine || !mine->enabled()) return;
    // Cameras with a target texture don't draw to the screen, so they don't count. Nothing here
    // enables this camera again.
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != mine && !c->targetTexture) {
            mine->SetEnabled(false);
            return;
        }
}

}  // namespace content
