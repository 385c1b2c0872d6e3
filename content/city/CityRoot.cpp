/*
 * Makes one city's layout and navigation mesh the current ones, and withdraws each only if it is
 * still the current one.
 */
#include "content/city/CityRoot.h"

namespace content {

void CityRoot::Publish() {
    CityLayout::SetCurrent(&layout);
    if (navMesh) engine::NavMesh::SetCurrent(navMesh.get());
}

void CityRoot::OnDestroy() {
    if (CityLayout::Current() == &layout) CityLayout::SetCurrent(nullptr);
    if (navMesh && engine::NavMesh::Current() == navMesh.get()) engine::NavMesh::SetCurrent(nullptr);
}

// After an earlier OnDestroy the comparisons no longer match, so this second run changes nothing.
CityRoot::~CityRoot() { OnDestroy(); }

}  // namespace content
