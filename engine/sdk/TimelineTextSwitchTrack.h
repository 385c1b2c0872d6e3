#pragma once
// A text switch: drives a text widget from its clips: the text of the clip
// that outweighs the others (and the widget's own text), and colour and font
// size mixed by weight with the widget's own. Outside every clip the widget
// shows what it had; that comes back when playback stops.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/sdk/TimelineClip.h"
#include "engine/sdk/TimelineTrack.h"

namespace engine {

class Text;

class TimelineTextSwitchTrack : public TimelineTrack {
public:
    struct Clip : TimelineClip {
        Color color = Color::white();
        int fontSize = 14;
        std::string text;
    };

    Ref<Text> binding;
    std::vector<Clip> clips;

    void Begin() override;
    void Evaluate(double time) override;
    void End() override;
    double duration() const override;

private:
    Color color_;
    int fontSize_ = 0;
    std::string text_;
    bool begun_ = false;
};

}  // namespace engine
