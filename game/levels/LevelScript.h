#pragma once
// The content of one course, on the course's root: the end point (where the
// passenger is dropped and the level controller's end marker stands) and the
// prop catalogue its points are dressed from. Before the first frame it moves
// the controller's end marker to `EndPointPosition` and hands that point to
// the level car's seating component as its parking end point. The authoring
// operations (populate, remove and add dressing) are run by content tools.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/Stuntprefabs.h"

class LevelScript : public engine::Component {
public:
    engine::Ref<engine::Transform> EndPointPosition;
    std::shared_ptr<const Stuntprefabs> AllPrefabs;
    // One entry per catalogue prop: the course points named after it.
    std::vector<std::vector<engine::Ref<engine::Transform>>> AllPropsPositions;
    bool isPopulate = false, isRemoveMashes = false, isAddMashes = false;

    void Start() override;

    // Dresses every child of the course with the first catalogue entry of its
    // name (created as the child's own child); children without one stay bare.
    void InstiateObject();
    // Authoring: runs whichever of the three flags is set, then clears it.
    void RunAuthoringFlags();

private:
    void Populate();
    void RemoveDressing();
};
