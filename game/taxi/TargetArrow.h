#pragma once
// The guide arrow over the taxi's roof (the trigger handler's `Arrow`). Built
// by the taxi template; every frame, after the taxi has moved, it turns about
// the vertical to face where the driver should go next: the nearest waiting
// customer while nobody is aboard, then the route line's target (the ride's
// destination, or a station tapped on the map). With nowhere to point, or the
// target right beside the taxi, its look is hidden.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class DrawMapPath;

class TargetArrow : public engine::Component {
public:
    float hideWithin = 8.0f;  // metres (flat): a target this close needs no arrow
    float tilt = 35.0f;       // degrees the tip is raised, so the chase camera sees the arrow's face

    void Start() override;
    void LateUpdate() override;

    // Where the arrow leads this frame, or null when there is nowhere to go.
    engine::Transform* CurrentTarget() const;

private:
    engine::Transform* NearestWaitingCustomer() const;
    engine::Transform* RouteTarget() const;
    void ShowLook(bool on);

    engine::Ref<DrawMapPath> route_;  // the taxi's route drawer
    bool lookShown_ = true;
};
