#pragma once
// A road section that shows its `Path` (arrows, a guide strip) only while the
// taxi's spot volume (tag "PickController") is inside the section's trigger.
// Placed by the city generator; counts overlaps so two volumes do not flicker.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ActivePathObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> Path;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    int inside_ = 0;
};
