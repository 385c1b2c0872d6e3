/*
 * Runs a timeline as a state machine: Play begins the unmuted tracks, Update advances the time and
 * evaluates them, and Stop ends them. Play keeps its own reference in playing_, so changing
 * playableAsset during playback does not change which timeline is evaluated and ended.
 */
#include "engine/sdk/TimelineDirector.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void TimelineDirector::OnEnable() {
    if (playOnEnable) Play();
}

void TimelineDirector::OnDisable() { Stop(); }
void TimelineDirector::OnDestroy() { Stop(); }

void TimelineDirector::Play() {
    if (state_ == State::Playing) return;
    // Resuming from Paused skips this block, so tracks are not begun twice and the time carries
    // on.
    if (state_ == State::Stopped) {
        playing_ = playableAsset;
        if (!playing_) return;
        time_ = 0;
        for (auto& t : playing_->tracks)
            if (!t->muted) t->Begin();
    }
    state_ = State::Playing;
    Evaluate();
}

void TimelineDirector::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void TimelineDirector::Stop() {
    if (state_ == State::Stopped) return;
    // Set first, so a second Stop, such as OnDestroy after OnDisable, returns early and does not
    // repeat the callback.
    state_ = State::Stopped;
    if (playing_)
        for (auto& t : playing_->tracks)
            if (!t->muted) t->End();
    playing_.reset();
    time_ = 0;
    // Comes last so that the callback may call Play without the new playback being reset here.
    if (stopped) stopped();
}

void TimelineDirector::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    if (state_ != State::Stopped) Evaluate();
}

void TimelineDirector::Update() {
    if (state_ != State::Playing || !playing_) return;
    const double dt = timeUpdateMode == UpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    time_ += dt;
    const double length = playing_->duration();
    if (time_ < length) {
        Evaluate();
        return;
    }
    switch (extrapolationMode) {
        case WrapMode::Loop:
            // Keeps the overshoot: 10.5 s on a 10 s timeline continues at 0.5 s. A zero length is
            // handled apart because fmod by 0 gives NaN.
            time_ = length > 0 ? std::fmod(time_, length) : 0.0;
            Evaluate();
            break;
        case WrapMode::Hold:
            // The state stays Playing, so the end is evaluated again each frame until Stop or
            // SetTime.
            time_ = length;
            Evaluate();
            break;
        case WrapMode::None:
            time_ = length;
            Evaluate();  // the last frame is shown before the tracks give back what they changed
            Stop();
            break;
    }
}

void TimelineDirector::Evaluate() {
    if (!playing_) return;
    for (auto& t : playing_->tracks)
        if (!t->muted) t->Evaluate(time_);
}

}  // namespace engine
