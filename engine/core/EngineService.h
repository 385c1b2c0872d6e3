#pragma once
// A subsystem that plugs into the frame (input, physics, animation, render,
// audio, preferences). The engine calls every service's hooks in registration
// order at the points written in Engine::Frame.
namespace engine {

class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void PollInput() {}  // start of frame
    virtual void FixedStep(float /*stepSeconds*/) {
    }                                  // after FixedUpdate: simulate one step and dispatch its events
    virtual void AfterLateUpdate() {}  // animation evaluation and the IK pass
    virtual void Render() {}
    virtual void Audio() {}
    virtual void ApplicationPause(bool /*paused*/) {}
    virtual void SceneChanged() {}  // after a scene was loaded or unloaded
    virtual void Quit() {}          // application quit, after every scene was unloaded
};

}  // namespace engine
