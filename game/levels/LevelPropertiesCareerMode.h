#pragma once
// Properties of one numbered career level of the taxi level mode: where the
// taxi starts, the optional cut-scene, the target of the first route and the
// level's final point.
#include "engine/core/Component.h"

class LevelPropertiesCareerMode : public engine::Component {
public:
    engine::Ref<engine::Transform> StartPosition;
    engine::Ref<engine::GameObject> CutScene;
    engine::Ref<engine::Transform> StartPointTarget;
    engine::Ref<engine::GameObject> finalPoint;
};
