/*
 * Stores the points of a line and enters it in the RenderWorld list while enabled. Single points
 * can be written only within the current count, so SetPositionCount or SetPositions comes first.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderWorld.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::clamp(count, 0, 1 << 20);
    // Taken before the resize, which may drop the last point. Growing from 2 points to 4 repeats
    // the second one, so the line does not jump to the origin.
    Vector3 fill = positions_.empty() ? Vector3::zero() : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("Render: LineRenderer on '" + gameObject()->name() + "' has " +
                          std::to_string(positionCount()) + " positions; index " + std::to_string(index) +
                          " ignored");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

// Replaces the count along with the points.
void LineRenderer::SetPositions(const std::vector<Vector3>& points) { positions_ = points; }

void LineRenderer::OnEnable() { detail::RenderWorld::Add(detail::RenderWorld::Get().lines, this); }
void LineRenderer::OnDisable() { detail::RenderWorld::Remove(detail::RenderWorld::Get().lines, this); }

}  // namespace engine
