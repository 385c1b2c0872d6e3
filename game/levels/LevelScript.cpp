/*
 * Ties a course's end point to the level controller and the selected car at start, after up to
 * three one-shot authoring steps on the course's child transforms. Populate sorts the children by
 * prop name into AllPropsPositions, RemoveDressing empties the points listed there, and
 * InstiateObject dresses children from AllPrefabs. RemoveDressing sees only listed points, so the
 * lists must be filled before it runs.
 */
#include "game/levels/LevelScript.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/GameManagerScript.h"
#include "game/vehicle/VehicleManagerScript.h"

void LevelScript::Start() {
    RunAuthoringFlags();
    engine::Transform* end = EndPointPosition.get();
    if (!end) return;
    // The level controller's end marker stands on this course's end point ...
    if (GameManagerScript* game = GameManagerScript::instance.get())
        if (engine::GameObject* marker = game->EndPoint.get()) {
            marker->transform()->SetPositionAndRotation(end->position(), end->rotation());
            marker->SetActive(true);
        }
    // ... and the level car's seating drops the passenger there.
    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get())
        if (auto* seating = car->GetComponentInChildren<CharacterSittingScript>(true))
            seating->ParkingEndPoint = end;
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
    // List i belongs to AllProps[i]. Clearing the lists keeps a second run from listing a child
    // twice; without AllPrefabs no lists remain.
    AllPropsPositions.resize(n);
    for (auto& list : AllPropsPositions) list.clear();
    for (engine::Transform* child : transform()->children()) {
        for (size_t i = 0; i < n; ++i)
            if (AllPrefabs->AllProps[i].Name == child->gameObject()->name()) {
                AllPropsPositions[i].push_back(child);
                // The first matching entry wins, so a child lands in at most one list even if two
                // entries share a name.
                break;
            }
    }
    engine::Debug::Log("07");
}

void LevelScript::RemoveDressing() {
    for (auto& list : AllPropsPositions)
        for (const auto& point : list) {
            if (!point) continue;
            // Only what hangs under a point is destroyed; the point itself stays and can be
            // dressed again.
            for (engine::Transform* dressed : point->children()) engine::Destroy(dressed->gameObject());
        }
}

void LevelScript::RunAuthoringFlags() {
    // The order matters when several flags are set: removal needs the lists Populate fills, and it
    // walks the points before InstiateObject adds new props under them.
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
