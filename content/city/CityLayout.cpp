/*
 * Answers point queries by linear scan and holds the current layout as a bare, non-owning pointer,
 * so its owner must clear it before the layout dies.
 */
#include "content/city/CityLayout.h"

namespace content {
namespace {
const CityLayout* current = nullptr;
}

bool CityLayout::OnRoad(float x, float z, float margin) const {
    for (const auto& r : roads)
        if (r.Contains(x, z, margin)) return true;
    return false;
}

int CityLayout::BuildingAt(float x, float z) const {
    // Footprint edges count as inside; on a shared edge the lower index wins.
    for (size_t i = 0; i < buildings.size(); ++i)
        if (buildings[i].footprint.Contains(x, z)) return static_cast<int>(i);
    return -1;
}

const CityLayout* CityLayout::Current() { return current; }
void CityLayout::SetCurrent(const CityLayout* layout) { current = layout; }

}  // namespace content
