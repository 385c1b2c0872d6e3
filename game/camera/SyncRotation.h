#pragma once
// Keeps a part turned exactly as another (a wheel's cover as its tyre mesh),
// every frame.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class SyncRotation : public engine::Component {
public:
    engine::Ref<engine::Transform> tyremesh;

    void Update() override;
};
