#pragma once
// Moves every enabled NavMeshAgent over the current navigation mesh, once per
// frame after LateUpdate (before rendering, so drawn poses are this frame's),
// by the scaled frame time. The app registers one with Engine::AddService; it
// owns the crowd simulation and rebuilds it when the current mesh changes.
#include <functional>
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace detail {
class NavCrowd;
}

class NavigationService : public EngineService {
public:
    // Room for this many agents at first; the crowd doubles when it fills.
    explicit NavigationService(int initialCapacity = 128);
    ~NavigationService() override;

    void AfterLateUpdate() override;
    void Quit() override;

    // One update of `seconds` (what AfterLateUpdate runs with the frame's scaled time).
    void Step(float seconds);
    // Agents standing on the mesh and simulated.
    int placedAgentCount() const;

    // Where the player looks from (the main camera); false when there is none.
    // Agents farther than about 50 m from it follow their paths without
    // steering round each other, which costs far less; without a viewer every
    // agent steers.
    void SetViewer(std::function<bool(Vector3&)> viewer) { viewer_ = std::move(viewer); }

private:
    std::unique_ptr<detail::NavCrowd> crowd_;
    std::function<bool(Vector3&)> viewer_;
};

}  // namespace engine
