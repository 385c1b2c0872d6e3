/*
 * Turns a pointer press into a new target for the route line. Update builds a ray from the press,
 * casts it against the marker layers and reads the hit object's components; both kinds of marker
 * end in Retarget, which hands the position to DrawMapPath.
 */
#include "game/taxi/MapPositions.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/taxi/CustomerDestinationTarget.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/ServiceStationNumber.h"

void MapPositions::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = cam.get();
    if (!camera) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    engine::Ray ray = camera->ScreenPointToRay(pointer);
    if (const engine::RectTransform* image = mapImage.get()) {
        const engine::ScreenRect shown = image->screenRect();
        // An image without area is refused before the divisions below.
        if (!shown.Contains(pointer) || shown.width <= 0 || shown.height <= 0) return;
        // Rescales the press to fractions of the image: with x 100 and width 200, a press at 150
        // becomes 0.25 of the camera's picture.
        ray = camera->ViewportPointToRay(
            {(pointer.x - shown.x) / shown.width, (pointer.y - shown.y) / shown.height});
    }
    engine::QueryFilter markers;
    markers.layerMask = _layer;
    markers.hitTriggers = true;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, camera->farClipPlane, markers, hit) ||
        !hit.collider)
        return;
    engine::GameObject* marker = hit.collider->gameObject();
    if (auto* station = marker->GetComponent<ServiceStationNumber>()) ServiceStation(station->stationNo);
    // Checked after the station, so on a marker carrying both components the destination's target,
    // if set, is the one that stays.
    if (auto* destination = marker->GetComponent<CustomerDestinationTarget>()) Retarget(destination->target);
}

void MapPositions::ServiceStation(int stationNum) {
    switch (stationNum) {
        case 1:
            Retarget(serviceStation1);
            break;
        case 2:
            Retarget(serviceStation2);
            break;
        case 3:
            Retarget(serviceStation3);
            break;
        case 4:
            Retarget(serviceStation4);
            break;
        default:
            break;
    }
}

void MapPositions::Retarget(const engine::Ref<engine::Transform>& target) {
    DrawMapPath* route = DrawMapPath::_instance.get();
    // No taxi yet, or a marker without its position set: leave the line as it is.
    if (!route || !target) return;
    route->Target = target;
}
