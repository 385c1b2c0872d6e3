#include "game/levels/LevelScript.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void LevelScript::Start() {
    // The end marker and the passenger's drop-off placement belong to the level
    // controller and the level car; both are handed this course's end point.
    RunAuthoringFlags();
}

void LevelScript::InstiateObject() {
    if (!AllPrefabs) return;
    // A copy: creating a prop under a child must not disturb the walk.
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        const Props* entry = AllPrefabs->Find(child->gameObject()->name());
        if (entry && entry->props)
            engine::Instantiate(entry->props, child->position(), child->rotation(), child);
    }
}

void LevelScript::Populate() {
    const size_t n = AllPrefabs ? AllPrefabs->AllProps.size() : 0;
    AllPropsPositions.resize(n);
    for (auto& list : AllPropsPositions) list.clear();
    for (engine::Transform* child : transform()->children()) {
        for (size_t i = 0; i < n; ++i)
            if (AllPrefabs->AllProps[i].Name == child->gameObject()->name()) {
                AllPropsPositions[i].push_back(child);
                break;
            }
    }
    engine::Debug::Log("07");
}

void LevelScript::RemoveDressing() {
    for (auto& list : AllPropsPositions)
        for (const auto& point : list) {
            if (!point) continue;
            for (engine::Transform* dressed : point->children()) engine::Destroy(dressed->gameObject());
        }
}

void LevelScript::RunAuthoringFlags() {
    if (isPopulate) {
        Populate();
        isPopulate = false;
    }
    if (isRemoveMashes) {
        RemoveDressing();
        isRemoveMashes = false;
    }
    if (isAddMashes) {
        InstiateObject();
        isAddMashes = false;
    }
}
