#pragma once
// Plays a Timeline on a scene object: advances its time each frame on game
// time (slowed and paused with the time scale) or unscaled time, evaluates its
// tracks, and stops at the end (or holds the last frame, or loops). Stopping,
// disabling or destroying the director gives back what the tracks changed.
// Added by the scene to a cut-scene's object; plays when enabled if
// `playOnEnable` is set.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/sdk/Timeline.h"

namespace engine {

class TimelineDirector : public Component {
public:
    enum class UpdateMode { GameTime, UnscaledGameTime };
    enum class WrapMode { None, Hold, Loop };
    enum class State { Stopped, Playing, Paused };

    std::shared_ptr<Timeline> playableAsset;
    UpdateMode timeUpdateMode = UpdateMode::GameTime;
    WrapMode extrapolationMode = WrapMode::None;
    bool playOnEnable = true;
    std::function<void()> stopped;  // called once each time playback stops

    void Play();
    void Pause();
    void Stop();
    // Seconds into the timeline; setting it evaluates the tracks there at once while playing.
    double time() const { return time_; }
    void SetTime(double seconds);
    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
    State state() const { return state_; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Evaluate();

    double time_ = 0;
    State state_ = State::Stopped;
    std::shared_ptr<Timeline> playing_;  // the timeline whose tracks began
};

}  // namespace engine
