#pragma once
// Switches one component on or off a while after the scene starts, for a
// designer who wants a part to wake (or sleep) late. `Description` is the
// designer's note of why.
#include <string>

#include "engine/core/Component.h"

class SetBehaviourState : public engine::Component {
public:
    float initialWait = 0;  // s of game time
    bool SetToState = true;
    std::string Description;
    engine::Ref<engine::Component> Behaviour;

    void Start() override;

private:
    engine::Routine Switch();
};
