#pragma once
// Taps on the map view: a primary pointer press is cast from the map camera
// against the marker layers, and a hit on a service station's or destination's
// marker retargets the route line (DrawMapPath::_instance). One on the map view.
// Markers are trigger volumes (they must not stop anything that drives), so the
// cast meets triggers. When the camera draws into a texture shown by an
// interface image (the HUD minimap), `mapImage` is that image: only presses on
// it count, taken to the same point of the camera's own picture.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class MapPositions : public engine::Component {
public:
    engine::Ref<engine::Transform> serviceStation1, serviceStation2, serviceStation3, serviceStation4;
    engine::Ref<engine::Camera> cam;  // the map camera
    int _layer = 0;                   // layer mask of the tappable markers
    engine::Ref<engine::RectTransform>
        mapImage;  // where the camera's picture is on screen; null: the whole screen

    void Update() override;
    // Sends the route line to service station 1 to 4; other numbers do nothing.
    void ServiceStation(int stationNum);

private:
    void Retarget(const engine::Ref<engine::Transform>& target);
};
