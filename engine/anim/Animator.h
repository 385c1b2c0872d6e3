#pragma once
// Plays AnimationClips on an object and its descendants through a state machine
// (named states, bool parameters, transitions, cross-fades, speed), then two-bone
// IK on a humanoid's hands and feet. Added to a character's or door's root by
// content code and set up in code (AnimatorControllers); AnimationService runs it
// once per frame after LateUpdate. Disabled, it keeps its pose and its clock.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Playback multiplier for every state and blend (3 = three times as fast).
    // Negative or not-a-number reads as 0, which holds the pose.
    float speed = 1.0f;
    // Plays on unscaled time, for characters in menus shown while the game is paused.
    bool unscaledTime = false;

    // --- set-up, in code ------------------------------------------------------
    // Adds a state playing `clip` at `stateSpeed`; a null clip is a state that
    // holds the rest pose. The first state added is where the animator starts.
    // A duplicate name is logged and refused.
    bool AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                  float stateSpeed = 1.0f);
    bool HasState(const std::string& name) const;
    // Both states must exist; a transition with neither a condition nor an exit
    // time would fire every frame and is refused. Logged when refused.
    bool AddTransition(const AnimatorTransition& transition);
    // Declares a bool parameter (transitions declare theirs as they are added).
    void AddBool(const std::string& name, bool initial = false);
    // Binds clip tracks to objects by name again, after bones were added or replaced.
    void Rebind();

    // --- playback ---------------------------------------------------------------
    // Switches to the state at once, from `normalizedTime` of its clip (0 = start).
    // An unknown name writes a log line and the current state keeps playing.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    // Restarts the state and blends into it over `normalizedDuration` lengths of
    // its clip (1 = one whole clip). Interrupting a blend starts from the pose on
    // screen. Unknown names are logged and ignored, as in Play.
    void CrossFade(const std::string& state, float normalizedDuration);
    // Undeclared parameters are logged (once per name) and read as false.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // The state playing (the target while blending); empty before any state exists.
    const std::string& currentStateName() const;
    // Playback position of the current state in clip lengths, counting loops:
    // 0.5 is halfway through the first pass, 1 or more means a one-shot ended.
    float normalizedTime() const;
    const AnimationClip* currentClip() const;
    bool IsInTransition() const { return fading_; }

    // --- IK, set from OnAnimatorIK ---------------------------------------------
    // Targets are world positions and rotations of the wrist or ankle. Weights
    // (0-1) blend from the animated pose to the solved one and return to 0 before
    // every IK pass, so a goal only acts in the frames it is set. A hint is a
    // world point the elbow or knee should point toward (also cleared each pass).
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKHintPosition(AvatarIKGoal goal, const Vector3& position);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    // The humanoid bone under this object, or null (not a humanoid, or missing).
    Transform* GetBoneTransform(HumanBone bone);

    // --- driven by AnimationService (and benchmarks) ---------------------------
    // Takes a due transition, advances the clock by deltaSeconds × speed and
    // writes the pose to the bound transforms.
    void Evaluate(float deltaSeconds);
    // Clears the IK weights and hints before OnAnimatorIK runs.
    void BeginIKPass();
    // Solves the goals with a weight above 0 on the pose written by Evaluate.
    void ApplyIK();

private:
    friend class AnimationService;
    // Frame time held back while the service poses this animator at a reduced rate, seconds.
    float owedScaled_ = 0.0f;
    float owedUnscaled_ = 0.0f;

    struct Binding {
        std::string target;  // object name; "" is this object
        Ref<Transform> transform;
        Quaternion restRotation;  // local pose when bound: clips rotate and offset from it
        Vector3 restPosition;
        bool writesPosition = false;  // some state has an offset track for it
        Quaternion lastRotation;      // last local pose asked for, to skip unchanged writes
        Quaternion storedRotation;    // what the transform held after that write
        Vector3 lastPosition;
        bool written = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        // Plays on unscaled time, for characters in menus shown while the game is paused.
        bool unscaledTime = false;
        std::vector<int> trackBindings;  // per clip track: index into bindings_, -1 when not found
    };
    struct Transition {
        int from = -1;  // -1 = any state
        int to = 0;
        std::vector<std::pair<int, bool>> conditions;  // parameter index, value
        float blendSeconds = 0.0f;
        float exitTime = -1.0f;
    };
    struct Playback {
        int state = -1;
        float time = 0.0f;  // seconds played, not wrapped
    };
    struct LocalPose {
        Quaternion rotation;  // relative to the rest rotation
        Vector3 offset;       // relative to the rest position
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vector3 hint;
        bool hasHint = false;
    };

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    int DeclareParameter(const std::string& name, bool initial);
    void WarnParameter(const std::string& name) const;
    float StateLength(int state) const;
    float EffectiveSpeed() const;
    void Bind();
    int BindingFor(const std::string& target);
    void StartFade(int state, float seconds);
    void TakeTransition();
    void Sample(const Playback& playback, std::vector<LocalPose>& out) const;
    void Write();
    std::string Who() const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::pair<std::string, bool>> parameters_;
    mutable std::vector<std::string> warnedParameters_;

    std::vector<Binding> bindings_;
    bool bindDirty_ = true;
    Rig rig_;
    bool rigFound_ = false;
    float humanScale_ = 1.0f;  // this character's hips height over the default person's

    Playback current_;
    Playback previous_;
    bool fading_ = false;
    bool fadeFromSnapshot_ = false;  // blending from a frozen pose (an interrupted blend)
    float fadeElapsed_ = 0.0f;       // seconds, scaled by speed
    float fadeDuration_ = 0.0f;
    std::vector<LocalPose> pose_;      // the pose written last
    std::vector<LocalPose> fromPose_;  // scratch: the pose blended from
    std::vector<LocalPose> snapshot_;

    std::array<Goal, kAvatarIKGoalCount> goals_{};
};

}  // namespace engine
