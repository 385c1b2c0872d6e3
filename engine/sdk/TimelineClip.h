#pragma once
// A span of a timeline track: where it starts and how long it lasts, and how
// long it eases in and out. Its weight at a time is what the track mixes by:
// 0 outside the clip, rising over the ease-in, 1 in the middle, falling over
// the ease-out. Track types derive their clip data from it.
namespace engine {

struct TimelineClip {
    double start = 0;     // s on the timeline
    double duration = 1;  // s
    double easeIn = 0;    // s from the start to full weight
    double easeOut = 0;   // s from full weight to the end

    double end() const { return start + duration; }
    // In [0, 1]; a clip counts from its start to its end, both included.
    float WeightAt(double time) const;
};

}  // namespace engine
