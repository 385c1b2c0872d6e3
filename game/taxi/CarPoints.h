#pragma once
// One door's point set on a taxi: where a customer stands to open the door,
// where it sits, where it gets out, and the door it swings. Each taxi has two
// (near and far side); the near one also names the travelling spot volume and
// the route-line drawer.
#include "engine/core/Component.h"

class DrawMapPath;

class CarPoints : public engine::Component {
public:
    engine::Ref<engine::Transform> DoorPosition;  // tagged "doorPos"
    engine::Ref<engine::Transform> SittingPosition;
    engine::Ref<engine::Transform> ExitPosition;
    engine::Ref<engine::GameObject> Door;              // has the door's animator ("open", "close")
    engine::Ref<engine::GameObject> PointsController;  // the travelling spot volume
    engine::Ref<DrawMapPath> mapPath;                  // the route line drawer
};
