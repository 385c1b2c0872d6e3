/*
 * One-off requests and the per-frame refresh share Redraw, which samples the mesh at the object's
 * position, computes a path and hands its corners to the line.
 */
#include "game/taxi/DrawMapPathOnStart.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/taxi/DrawMapPath.h"

void DrawMapPathOnStart::SetDestinationAtFirst(engine::Transform* TargetPos) {
    if (!TargetPos) {
        engine::Debug::LogWarning("Walking path on " + gameObject()->name() + ": no target");
        return;
    }
    const int corners = Redraw(*TargetPos);
    // Kept even when nothing could be drawn, so with DrawPath set Update tries this target again
    // next frame.
    trans = TargetPos;
    engine::Debug::Log("Target Name : " + TargetPos->gameObject()->name() + " Corners " +
                       std::to_string(corners < 0 ? 0 : corners));
}

void DrawMapPathOnStart::Update() {
    if (DrawPath && trans) Redraw(*trans);
}

int DrawMapPathOnStart::Redraw(const engine::Transform& target) {
    RoadArea = DrawMapPath::AreaMask(walkAreaName, warnedArea_);
    if (!line) {
        line = GetComponent<engine::LineRenderer>();
        if (!line) line = gameObject()->AddComponent<engine::LineRenderer>();
    }
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    const engine::Vector3 from = transform()->position();
    // A zero mask means the area name is unknown. Any failure here returns before SetPositions, so
    // the line keeps its previous corners.
    if (RoadArea == 0 || !mesh || !mesh->SamplePosition(from, kSampleRadius, RoadArea, hit)) return -1;
    mesh->CalculatePath(from, target.position(), RoadArea, path);
    line->SetPositions(path.corners);
    return static_cast<int>(path.corners.size());
}
