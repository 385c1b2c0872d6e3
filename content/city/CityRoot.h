#pragma once
// Sits on the city's "Environment" root and owns what outlives the build: the
// layout and the navigation mesh. Publishes both while it lives and withdraws
// them when the city is unloaded, so nothing reads a dead city.
#include <memory>

#include "content/city/CityLayout.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace content {

class CityRoot : public engine::Component {
public:
    CityLayout layout;
    std::unique_ptr<engine::NavMesh> navMesh;
    bool navLoadedFromCache = false;

    // Makes this city's layout and mesh the current ones.
    void Publish();
    void OnDestroy() override;
    ~CityRoot() override;
};

}  // namespace content
