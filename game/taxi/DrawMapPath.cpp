#include "game/taxi/DrawMapPath.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/taxi/GamePlayScript.h"

engine::Ref<DrawMapPath> DrawMapPath::_instance;

int DrawMapPath::AreaMask(std::string_view areaName, bool& warned) {
    const int index = engine::NavMesh::GetAreaFromName(areaName);
    if (index >= 0 && index < engine::NavMesh::kMaxAreas) return 1 << index;
    if (!warned)
        engine::Debug::LogWarning("Route: no navigation area \"" + std::string(areaName) + "\"; no route is drawn");
    warned = true;
    return 0;
}

void DrawMapPath::Awake() {
    _instance = this;
    isTaxi = false;
}

void DrawMapPath::Start() {
    if (line) return;
    GamePlayScript* controller = GamePlayScript::_instance.get();
    engine::GameObject* lineObject = controller ? controller->line.get() : nullptr;
    if (!lineObject) return;
    line = lineObject->GetComponent<engine::LineRenderer>();
    if (line) return;
    // The scene gave the route object no renderer: paint a lane-wide ribbon on the road.
    auto* renderer = lineObject->AddComponent<engine::LineRenderer>();
    renderer->alignment = engine::LineAlignment::Flat;
    renderer->SetWidth(kLineWidth);
    line = renderer;
}

void DrawMapPath::Update() {
    counter += 1;
    if (!Target || counter <= waitTime) return;
    counter = 0;
    Recompute();
}

void DrawMapPath::Recompute() {
    RoadArea = AreaMask(roadAreaName, warnedArea_);
    if (RoadArea == 0) {
        Draw({}, 0);
        return;
    }
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    const engine::Vector3 from = transform()->position();
    if (mesh && mesh->SamplePosition(from, kSampleRadius, RoadArea, hit)) {
        mesh->CalculatePath(from, Target->position(), RoadArea, path);
        Draw(path.corners, static_cast<int>(path.corners.size()));
        if (!path.corners.empty()) {
            aa = path.corners;
            totalPositions = static_cast<int>(aa.size());
        }
    } else {
        // Off the road (or no mesh yet): keep showing the last good route.
        Draw(aa, totalPositions);
    }
}

void DrawMapPath::ResetTarget() {
    Target = transform();
    isTaxi = true;
}

void DrawMapPath::SetDestinationAtFirst(const engine::Transform* startTrans) {
    if (!startTrans || !Target) return;
    RoadArea = AreaMask(roadAreaName, warnedArea_);
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    if (RoadArea == 0 || !mesh) {
        Draw({}, 0);
        return;
    }
    mesh->CalculatePath(startTrans->position(), Target->position(), RoadArea, path);
    Draw(path.corners, static_cast<int>(path.corners.size()));
}

void DrawMapPath::Draw(const std::vector<engine::Vector3>& points, int count) {
    engine::LineRenderer* renderer = line.get();
    if (!renderer) {
        if (!warnedNoLine_) engine::Debug::LogWarning("Route: " + gameObject()->name() + " has no route line");
        warnedNoLine_ = true;
        return;
    }
    count = std::clamp(count, 0, static_cast<int>(points.size()));
    if (count == static_cast<int>(points.size())) {
        renderer->SetPositions(points);
        return;
    }
    renderer->SetPositionCount(count);
    for (int i = 0; i < count; ++i) renderer->SetPosition(i, points[i]);
}
