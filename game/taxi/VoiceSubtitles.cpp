/*
 * Say looks up the words, fills the label, shows the strip and sets a countdown that Update runs
 * down in scaled time. A new line replaces the current one and restarts the countdown.
 */
#include "game/taxi/VoiceSubtitles.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

engine::Ref<VoiceSubtitles> VoiceSubtitles::instance;

void VoiceSubtitles::Awake() { instance = this; }

void VoiceSubtitles::Start() {
    // A line said before Start has already set left_, so its strip stays up.
    if (left_ <= 0 && strip) strip->SetActive(false);
}

void VoiceSubtitles::Update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0 && strip) strip->SetActive(false);
}

std::string VoiceSubtitles::TextOf(const std::string& line) {
    if (line == "slow-down") return "Slow down, please!";
    if (line == "crazy") return "Are you crazy? Watch the road!";
    if (line == "thank-you") return "Thank you, have a nice day!";
    return {};
}

void VoiceSubtitles::Say(const std::string& line) {
    VoiceSubtitles* self = instance.get();
    const std::string words = TextOf(line);
    if (!self || words.empty()) return;
    if (self->label) self->label->SetText("\u201C" + words + "\u201D");
    if (self->strip) self->strip->SetActive(true);
    // A 30-letter line gives 1.8 s and is raised to 2.5 s; length decides from 42 letters on.
    self->left_ = std::max(self->minSeconds, self->secondsPerLetter * static_cast<float>(words.size()));
}
