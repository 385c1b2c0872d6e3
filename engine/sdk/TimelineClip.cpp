/*
 * Computes a clip's mixing weight from its two ease ramps.
 */
#include "engine/sdk/TimelineClip.h"

#include <algorithm>

namespace engine {

float TimelineClip::WeightAt(double time) const {
    if (duration < 0 || time < start || time > end()) return 0.0f;
    double w = 1.0;
    if (easeIn > 0 && time < start + easeIn) w = (time - start) / easeIn;
    // Where the eases overlap the lower ramp wins: a 4 s clip with 3 s eases gives min(0.5, 0.83)
    // at 1.5 s.
    if (easeOut > 0 && time > end() - easeOut) w = std::min(w, (end() - time) / easeOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

}  // namespace engine
