#pragma once
// Subtitles of the customers' voice lines: each line played is also written at
// the bottom of the screen for a few seconds, so it reaches a player with the
// sound off. Created by the HUD builder on the subtitle strip's holder and
// published in `instance`; the taxi's trigger handler calls Say as it plays a line.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class VoiceSubtitles : public engine::Component {
public:
    static engine::Ref<VoiceSubtitles> instance;

    engine::Ref<engine::GameObject> strip;  // shown while a line is up
    engine::Ref<engine::Text> label;
    float minSeconds = 2.5f;         // game seconds a short line stays up
    float secondsPerLetter = 0.06f;  // longer lines stay longer

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the subtitle of the voice line `line` ("slow-down", "crazy", "thank-you").
    // Unknown lines show nothing. Safe to call without a subtitle strip in the scene.
    static void Say(const std::string& line);
    // The words of a voice line, or an empty string for an unknown one.
    static std::string TextOf(const std::string& line);

private:
    float left_ = 0;  // game seconds the current line stays up
};
