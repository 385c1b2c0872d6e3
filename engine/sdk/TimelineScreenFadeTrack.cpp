/*
 * Fades a bound graphic by summing clip colours scaled by their weights; Begin saves its colour,
 * Evaluate overwrites it and End puts it back.
 */
#include "engine/sdk/TimelineScreenFadeTrack.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void TimelineScreenFadeTrack::Begin() {
    if (Graphic* g = binding.get()) {
        original_ = g->color;
        begun_ = true;
    }
}

void TimelineScreenFadeTrack::Evaluate(double time) {
    Graphic* g = binding.get();
    if (!g) return;
    // Covers a graphic bound after playback began: its colour must be saved before the first
    // overwrite.
    if (!begun_) Begin();
    Color mixed = Color::clear();
    for (const Clip& c : clips) mixed = mixed + c.color * c.WeightAt(time);
    g->color = mixed;
}

void TimelineScreenFadeTrack::End() {
    if (Graphic* g = binding.get(); g && begun_) g->color = original_;
    begun_ = false;
}

double TimelineScreenFadeTrack::duration() const {
    double d = 0;
    for (const Clip& c : clips) d = std::max(d, c.end());
    return d;
}

}  // namespace engine
