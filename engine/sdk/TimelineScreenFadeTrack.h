#pragma once
// A screen fade: drives the colour of a full-screen graphic (an image over the
// whole canvas) with the mix of its clips' colours, so a black clip eased in
// and out fades the screen to black and back. Outside every clip the graphic is
// clear; the colour it had comes back when playback stops.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/sdk/TimelineClip.h"
#include "engine/sdk/TimelineTrack.h"

namespace engine {

class Graphic;

class TimelineScreenFadeTrack : public TimelineTrack {
public:
    struct Clip : TimelineClip {
        Color color = Color::black();
    };

    Ref<Graphic> binding;
    std::vector<Clip> clips;

    void Begin() override;
    void Evaluate(double time) override;
    void End() override;
    double duration() const override;

private:
    Color original_;
    bool begun_ = false;
};

}  // namespace engine
