#pragma once
// A level's customer spot: creates its customer when the level starts and
// tells the spawner where that customer is going.
#include "engine/core/Component.h"

class LevelFinalPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> FinalPosition;
    engine::Ref<engine::GameObject> CurrentCustomer;
    bool positionOccupy = false;
    bool isFinal = false;
    engine::Ref<engine::Transform> Target;

    void Start() override;
};
