#pragma once
// Hides its own object `time` seconds after each enabling: pop-up effects and
// hints placed in the scene that show briefly whenever something turns them on.
#include "engine/core/Component.h"

class objdisable : public engine::Component {
public:
    int time = 0;  // seconds

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Arm();
    void Hide();
};
