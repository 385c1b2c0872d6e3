#pragma once
// A label that tells how long the last scene load took ("Loading Time : 1.42"),
// with a button to start the game again from its first scene. Built by a scene
// on the label's object; reads the time once, before its first frame.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class CheckLevelTime : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // this object's own label when not set

    void Start() override;
    void LoadAgain();
};
