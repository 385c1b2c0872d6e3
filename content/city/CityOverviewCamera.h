#pragma once
// A camera over the city at an angle, made by the city scene builder so the
// city is seen before the gameplay's follow camera exists (screenshots, the
// loading moments). It switches itself off as soon as another screen camera
// is enabled, and leaves the map-only markers out.
#include "engine/core/Component.h"

namespace content {

class CityOverviewCamera : public engine::Component {
public:
    // Adds the camera object at the top level of the scene.
    static CityOverviewCamera* Create();

    void Update() override;
};

}  // namespace content
