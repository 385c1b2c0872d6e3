#pragma once
// A time dilation: drives the game's time scale with the mix of its clips'
// scales and, for the weight left over, the scale in force when playback
// began; that scale comes back when playback stops.
#include <vector>

#include "engine/sdk/TimelineClip.h"
#include "engine/sdk/TimelineTrack.h"

namespace engine {

class TimelineTimeDilationTrack : public TimelineTrack {
public:
    struct Clip : TimelineClip {
        float timeScale = 1.0f;
    };

    std::vector<Clip> clips;

    void Begin() override;
    void Evaluate(double time) override;
    void End() override;
    double duration() const override;

private:
    float original_ = 1.0f;
    bool begun_ = false;
};

}  // namespace engine
