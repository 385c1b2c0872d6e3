#pragma once
// The route line from the taxi to where the ride is heading. Lives in the
// taxi's children; the newest one is published in `_instance` so the spawner
// and the map view can retarget it. Every third frame it asks the navigation
// mesh for a road path from the taxi to `Target` and gives its corners to the
// controller's route line; off the road the last good route stays up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class LineRenderer;
}

class DrawMapPath : public engine::Component {
public:
    static engine::Ref<DrawMapPath> _instance;

    // Mask (1 << index) of a named navigation area, or 0 when there is no such
    // area: a bad name must draw nothing, not shift by -1. `warned` keeps the
    // log line to one per caller, as the route recomputes every third frame.
    static int AreaMask(std::string_view areaName, bool& warned);

    engine::Ref<engine::Transform> Target;   // where the line leads; the taxi itself between rides
    engine::Ref<engine::LineRenderer> line;  // the controller's route line unless set before Start
    engine::NavMeshPath path;                // the last path computed
    engine::NavHit hit;                      // the last sample of the taxi's position
    std::string roadAreaName = "Road";
    int RoadArea = 0;                 // mask of roadAreaName, refreshed at each recomputation
    std::vector<engine::Vector3> aa;  // corners of the last path that had any
    int totalPositions = 0;           // their count
    float waitTime = 2;               // frames skipped between recomputations
    float counter = 0;                // frames since the last recomputation
    bool isTaxi = false;              // set by ResetTarget

    static constexpr float kSampleRadius = 2.0f;  // metres from the taxi to the road
    // The ribbon the drawer adds when the scene gave the route object no renderer:
    // a guide strip in the success green, raised off the road so it reads as
    // guidance rather than paint, with chevrons that run toward the destination.
    static constexpr float kLineWidth = 2.2f;      // metres
    static constexpr float kLift = 0.35f;          // metres the corners are raised over the road
    static constexpr float kChevronLength = 3.0f;  // metres of ribbon per chevron
    static constexpr float kChevronSpeed = 1.5f;   // chevrons a second

    void Awake() override;
    void Start() override;
    void Update() override;

    // Collapses the line onto the taxi (a customer has got out).
    void ResetTarget();
    // Draws the route from `startTrans` to Target at once, without waiting for the next recomputation.
    void SetDestinationAtFirst(const engine::Transform* startTrans);

private:
    void Recompute();
    void Draw(const std::vector<engine::Vector3>& points, int count);
    void AddRibbon(engine::GameObject& lineObject);
    bool ownsRibbon_ = false;  // the renderer is the drawer's own ribbon, so it scrolls it
    bool warnedNoLine_ = false;
    bool warnedArea_ = false;
};
