#pragma once
// Where cameras look at and sit for one vehicle: the follow camera's chase
// distances (normal and parking), the look-at point, the driver's seat and the
// orbit pivot. Added by VehicleBuilder to the vehicle's root; read by
// VehicleFollowCamera every frame.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class VehicleViewConfig : public Component {
public:
    Ref<Transform> lookAtPoint;   // what the chase camera aims at
    Ref<Transform> driverView;    // the driver's eye (first-person view)
    Ref<Transform> orbitCamView;  // pivot of the orbit view
    float viewDistance = 6.5f;    // m behind the vehicle
    float viewHeight = 2.4f;      // m above the vehicle's origin
    float parkingViewDistance = 9.0f;
    float parkingViewHeight = 7.0f;
    float parkingViewRatio = 1.0f;  // how far the parking view goes toward its distances (0..1)
};

}  // namespace engine
