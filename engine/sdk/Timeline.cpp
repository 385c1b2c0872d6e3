/*
 * Works out a timeline's length: a positive fixedDuration wins, otherwise the longest track
 * decides, giving 0 without tracks.
 */
#include "engine/sdk/Timeline.h"

#include <algorithm>

namespace engine {

double Timeline::duration() const {
    if (fixedDuration > 0) return fixedDuration;
    double d = 0;
    for (const auto& t : tracks) d = std::max(d, t->duration());
    return d;
}

}  // namespace engine
