#pragma once
// The start set-up of one stunt or parking course, on the course's root: when
// the course is created it puts the level car and the level's main camera at
// `StartPosition` and puts the car in play; before the first frame it plays the
// course's cut-scene if it has one, or starts driving at once.
#include "engine/core/Component.h"

class LevelProperties : public engine::Component {
public:
    engine::Ref<engine::Transform> StartPosition;  // where the car starts
    engine::Ref<engine::GameObject> CutScene;      // optional, played before driving

    void OnEnable() override;
    void Start() override;
    // The cut-scene has ended (its own timeline or a button): hide it, and show the
    // HUD's controls if the intro's count-down is over (its end shows them otherwise).
    void EndCutScene();
};
