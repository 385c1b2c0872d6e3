/*
 * Drives a bound text widget from weighted clips. Begin saves the widget's colour, font size and
 * text, Evaluate mixes from those saved values rather than the current ones, so the blend does not
 * build up over frames, and End writes them back.
 */
#include "engine/sdk/TimelineTextSwitchTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace engine {

void TimelineTextSwitchTrack::Begin() {
    if (Text* t = binding.get()) {
        color_ = t->color;
        fontSize_ = t->fontSize;
        text_ = t->text();
        begun_ = true;
    }
}

void TimelineTextSwitchTrack::Evaluate(double time) {
    Text* t = binding.get();
    if (!t) return;
    if (!begun_) Begin();
    Color color = Color::clear();
    float size = 0, total = 0, heaviest = 0;
    const std::string* text = nullptr;
    for (const Clip& c : clips) {
        const float w = c.WeightAt(time);
        if (w <= 0) continue;
        color = color + c.color * w;
        size += static_cast<float>(c.fontSize) * w;
        total += w;
        // The strict comparison lets the earlier clip in the list keep the text when weights are
        // equal.
        if (w > heaviest) {
            heaviest = w;
            text = &c.text;
        }
    }
    // Overlapping clips may weigh more than 1 together: they then share it all.
    if (total > 1) {
        color = color * (1 / total);
        size /= total;
        total = 1;
    }
    const float rest = 1 - total;  // the widget's own share
    t->color = color + color_ * rest;
    // One clip of size 30 at weight 0.25 over a saved size of 14 gives 7.5 + 10.5 = 18.
    t->fontSize = static_cast<int>(std::lround(size + static_cast<float>(fontSize_) * rest));
    // At weight 0.25 that clip loses to a rest of 0.75 and the saved text shows; a tie at 0.5 goes
    // to the clip.
    t->SetText(text && heaviest >= rest ? *text : text_);
}

void TimelineTextSwitchTrack::End() {
    if (Text* t = binding.get(); t && begun_) {
        t->color = color_;
        t->fontSize = fontSize_;
        t->SetText(text_);
    }
    begun_ = false;
}

double TimelineTextSwitchTrack::duration() const {
    double d = 0;
    for (const Clip& c : clips) d = std::max(d, c.end());
    return d;
}

}  // namespace engine
