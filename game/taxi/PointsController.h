#pragma once
// The volume that travels with the taxi in free mode: each customer spot it
// reaches gets a waiting customer, and the customer goes again when the taxi
// moves on. Sits on a child of the taxi with its own trigger collider, so it
// follows the taxi without doing anything per frame.
#include "engine/core/Component.h"

class PointsController : public engine::Component {
public:
    static constexpr int kLayer = 25;
    engine::Ref<engine::Transform> carTrans;  // kept for the scene's wiring; the taxi is the parent

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
