#pragma once
// Switches a list of components on or off a while after the scene starts, or
// all at once when a scene action calls SetBehavioursMethod.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class SetBehavioursState : public engine::Component {
public:
    float initialWait = 0;  // s of game time
    bool SetToState = true;
    std::string Description;
    std::vector<engine::Ref<engine::Component>> Behaviours;

    void SetBehavioursMethod(bool state);

    void Start() override;

private:
    engine::Routine Switch();
};
