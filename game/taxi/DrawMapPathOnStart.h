#pragma once
// A walking-path line drawn from its object to a target over the pavements
// ("Walkable"): drawn once by SetDestinationAtFirst, and redrawn every frame
// toward the same target while DrawPath is set. Placed in the scene on objects
// that show a customer the way; draws on its own LineRenderer unless given one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class LineRenderer;
}

class DrawMapPathOnStart : public engine::Component {
public:
    engine::NavMeshPath path;
    engine::Ref<engine::LineRenderer> line;
    engine::NavHit hit;
    std::string walkAreaName = "Walkable";
    int RoadArea = 0;                      // mask of walkAreaName
    bool DrawPath = false;                 // keep redrawing every frame
    engine::Ref<engine::Transform> trans;  // the target

    static constexpr float kSampleRadius = 2.0f;  // metres

    void Update() override;
    void SetDestinationAtFirst(engine::Transform* TargetPos);

private:
    // Corner count drawn, or -1 when nothing could be drawn.
    int Redraw(const engine::Transform& target);
    bool warnedArea_ = false;
};
