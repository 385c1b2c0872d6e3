#pragma once
// A cut-scene's timeline: its tracks, in order, and its length. Made by the
// scene that shows the cut-scene and handed to a TimelineDirector, which plays
// it; shared, so several directors may play one timeline (one at a time).
#include <memory>
#include <vector>

#include "engine/sdk/TimelineTrack.h"

namespace engine {

class Timeline {
public:
    std::vector<std::unique_ptr<TimelineTrack>> tracks;
    // Seconds; 0 means "to the end of the last clip of any track".
    double fixedDuration = 0;

    template <class T>
    T& AddTrack() {
        auto track = std::make_unique<T>();
        T& ref = *track;
        tracks.push_back(std::move(track));
        return ref;
    }
    double duration() const;
};

}  // namespace engine
