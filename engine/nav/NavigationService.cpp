/*
 * Hands the scaled frame time and the viewer's position to the crowd, which does the agent work.
 */
#include "engine/nav/NavigationService.h"

#include "engine/core/FramePhases.h"
#include "engine/core/Time.h"
#include "engine/nav/detail/NavCrowd.h"

namespace engine {

NavigationService::NavigationService(int initialCapacity)
    : crowd_(std::make_unique<detail::NavCrowd>(initialCapacity)) {}

// Defaulted here because unique_ptr needs the complete NavCrowd type to delete it.
NavigationService::~NavigationService() = default;

void NavigationService::AfterLateUpdate() { Step(Time::deltaTime()); }

void NavigationService::Quit() { crowd_->Release(); }

void NavigationService::Step(float seconds) {
    FramePhases::Scope phase(Phase::Navigation);  // the crowd: avoidance, path following, agent moves
    Vector3 eye;
    // An unset viewer_ is not called; the crowd then gets null.
    const bool hasEye = viewer_ && viewer_(eye);
    crowd_->Step(seconds, hasEye ? &eye : nullptr);
}

int NavigationService::placedAgentCount() const { return crowd_->placedCount(); }

}  // namespace engine
