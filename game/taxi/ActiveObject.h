#pragma once
// Shows its second child only while the camera object is nearer than a
// distance (props and decals that matter only close up). The gameplay
// controller sets the shared `Cam` and `Distance`; without a camera the child
// is left as it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ActiveObject : public engine::Component {
public:
    static inline engine::Ref<engine::GameObject> Cam;
    static inline int Distance = 150;  // metres

    engine::Ref<engine::GameObject> child;  // taken in Start

    void Start() override;
    void Update() override;
};
