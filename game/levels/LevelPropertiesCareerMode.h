#pragma once
// Properties of one numbered career level of the taxi level mode: where the
// taxi starts, the optional cut-scene, the target of the first route and the
// level's final point. Created with the taxi gameplay's career levels; before
// its first frame it plays the cut-scene with the taxi HUD put away, or, with
// none, leaves the HUD up and play starts at once.
#include "engine/core/Component.h"

class LevelPropertiesCareerMode : public engine::Component {
public:
    engine::Ref<engine::Transform> StartPosition;
    engine::Ref<engine::GameObject> CutScene;
    engine::Ref<engine::Transform> StartPointTarget;
    engine::Ref<engine::GameObject> finalPoint;

    void Start() override;
    // The cut-scene has ended: the taxi HUD's canvas back on, the cut-scene hidden.
    void EndCutScene();
};
