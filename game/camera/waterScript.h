#pragma once
// A water hazard: its trigger volume ends the ride as failed when the taxi
// (a collider tagged "Player") drives in. Placed in the scene over rivers and
// ponds; does nothing where no gameplay controller runs (level scenes, menus).
#include "engine/core/Component.h"

class waterScript : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
