#pragma once
// The cut-scene camera: while its object is active the cut-scene's own camera
// shows (the gameplay camera hidden, the letterbox bars up), the scene's start
// actions run, and near the timeline's end the completion actions run once,
// whether the end comes by time, by the scene's call or by the object being
// switched off early; then the gameplay camera comes back. Placed by a scene
// on each cut-scene's object with the timeline's director.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class TimelineDirector;
}  // namespace engine

class AnimCamContoller : public engine::Component {
public:
    using Actions = std::vector<std::function<void()>>;

    static constexpr float kEndLead = 1.5f;   // s before the timeline's end that the cut-scene ends
    static constexpr float kFadeLead = 0.5f;  // s before that when the completion actions run

    engine::Ref<engine::GameObject> MainCamera;  // the level's gameplay camera, when there is one
    engine::Ref<engine::GameObject> CutSceneBorder;
    engine::Ref<engine::TimelineDirector> Director;
    bool DisableAfterLifeTime = false;
    bool FadeOutOnEnd = false;
    float AnimLifeTime = 0;        // s: the timeline's duration less kEndLead
    float FadeOutTriggerTime = 0;  // s: AnimLifeTime less kFadeLead
    Actions OnAnimStart, BeforeDisablingAnimEvent, OnAnimComplete;
    bool OnCompleteInvoked = false;

    // Runs the completion actions (once per showing).
    void TriggerFadeInOut();
    // Ends the cut-scene: switches its object off, which brings the gameplay camera back.
    void AfterAnimCompleteSeq();

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Run(const Actions& actions);
};
