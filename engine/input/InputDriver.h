#pragma once
// Something that feeds input at the start of every frame, before that frame's
// input is applied: the input script, the autopilot. Owned by InputService
// (AddDriver); what a driver injects in BeforeInput is seen by the same frame.
namespace engine {

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // `frameTime`: seconds of frame time since start (unscaled, so a paused game
    // with time scale 0 still advances it).
    virtual void BeforeInput(double frameTime) = 0;
};

}  // namespace engine
