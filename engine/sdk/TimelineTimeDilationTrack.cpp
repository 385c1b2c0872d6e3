/*
 * Mixes clip scales into the global time scale, filling any weight short of 1 with the scale Begin
 * saved, which End restores.
 */
#include "engine/sdk/TimelineTimeDilationTrack.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void TimelineTimeDilationTrack::Begin() {
    original_ = Time::timeScale();
    begun_ = true;
}

void TimelineTimeDilationTrack::Evaluate(double time) {
    if (!begun_) Begin();
    float scale = 0, total = 0;
    for (const Clip& c : clips) {
        const float w = c.WeightAt(time);
        // A negative clip scale counts as 0.
        scale += std::max(0.0f, c.timeScale) * w;
        total += w;
    }
    if (total > 1) {
        scale /= total;
        total = 1;
    }
    // A clip scale of 0.2 at weight 0.5 over a saved 1.0 gives 0.1 + 0.5 = 0.6.
    Time::SetTimeScale(scale + original_ * (1 - total));
}

void TimelineTimeDilationTrack::End() {
    if (begun_) Time::SetTimeScale(original_);
    begun_ = false;
}

double TimelineTimeDilationTrack::duration() const {
    double d = 0;
    for (const Clip& c : clips) d = std::max(d, c.end());
    return d;
}

}  // namespace engine
