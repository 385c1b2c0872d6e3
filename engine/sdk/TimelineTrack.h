#pragma once
// One track of a timeline: clips of one kind, mixed by their weights into what
// the track drives (an image's colour, a text, the time scale). The director
// calls Begin when playback starts, Evaluate at each time it plays, and End
// when it stops, which gives back what the track changed.
#include <string>

namespace engine {

class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;

    std::string name;
    bool muted = false;  // a muted track is neither evaluated nor restored

    virtual void Begin() = 0;
    virtual void Evaluate(double time) = 0;
    virtual void End() = 0;
    // Seconds to the end of the track's last clip (0 for none).
    virtual double duration() const = 0;
};

}  // namespace engine
