#pragma once
// Moves every enabled NavMeshAgent over the current navigation mesh, once per
// frame after LateUpdate (before rendering, so drawn poses are this frame's),
// by the scaled frame time. The app registers one with Engine::AddService; it
// owns the crowd simulation and rebuilds it when the current mesh changes.
#include <memory>

#include "engine/core/EngineService.h"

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

private:
    std::unique_ptr<detail::NavCrowd> crowd_;
};

}  // namespace engine
