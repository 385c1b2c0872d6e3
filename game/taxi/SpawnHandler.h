#pragma once
// The taxi and customer spawner of "_GamePlay": creates the chosen taxi at a
// start point and publishes it and its vehicle controller for every other
// component of the taxi gameplay.
#include "engine/core/Component.h"

namespace engine {
class VehicleController;
class Rigidbody;
}  // namespace engine

class SpawnHandler : public engine::Component {
public:
    static engine::Ref<SpawnHandler> instance;
    static engine::Ref<engine::GameObject> Selected_Taxi;          // the taxi now in play
    static engine::Ref<engine::VehicleController> _carcontroller;  // its vehicle controller
    static engine::Ref<engine::Rigidbody> _rigidbody;              // its body

    int Taxi_number = 0;  // template index of the taxi in play
};
