/*
 * Plays named clip states on a transform hierarchy, then bends limbs toward goals. Evaluate binds
 * clip tracks to bones when something has changed, takes a transition, advances the clocks,
 * samples and blends into pose_, and writes the result on top of each bone's captured rest pose.
 * States, parameters and bindings are referred to by vector index and are only appended, so stored
 * indices stay valid. IK starts from the bones as Evaluate left them: BeginIKPass clears the
 * weights, the setters fill the goals, and ApplyIK solves them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/HumanoidProportions.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/anim/detail/AnimatorRegistry.h"
#include "engine/core/Debug.h"

namespace engine {

namespace detail {
std::vector<Animator*>& LiveAnimators() {
    // A function-local static is built on first use, so an Animator constructed during static
    // initialization still finds the list.
    static std::vector<Animator*> live;
    return live;
}
}  // namespace detail

namespace {

struct Limb {
    HumanBone upper, lower, end;
    Vector3 pole;  // natural bend direction of the middle joint, in the character's space
};

// Knees point forward; elbows down, back and a little outward, which suits
// reaching forward, down and overhead alike.
Limb LimbOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return {
                HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, {-0.1f, 0.0f, 1.0f}};
        case AvatarIKGoal::RightFoot:
            return {
                HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, {0.1f, 0.0f, 1.0f}};
        case AvatarIKGoal::LeftHand:
            return {
                HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, {-0.5f, -1.0f, -0.5f}};
        case AvatarIKGoal::RightHand:
        default:
            return {HumanBone::RightUpperArm,
                    HumanBone::RightLowerArm,
                    HumanBone::RightHand,
                    {0.5f, -1.0f, -0.5f}};
    }
}

size_t GoalIndex(AvatarIKGoal goal) {
    // A value cast from outside the enum lands on the first or last goal rather than outside the
    // array.
    int i = static_cast<int>(goal);
    return static_cast<size_t>(std::clamp(i, 0, kAvatarIKGoalCount - 1));
}

// NaN would pass through clamp, so it is caught first. Infinity also gives 0, while 1.7 gives 1.
float Weight(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Exact comparison is enough for change detection: a mismatch, even between q and -q, costs only
// an extra write.
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Depth first from `t`, not entering descendants driven by an Animator of their own.
Transform* FindByName(Transform* t, const std::string& name, bool isRoot = true) {
    // A nested Animator poses its own subtree, so a bone there with the same name must not be
    // taken. The root is exempt because it carries this Animator.
    if (!isRoot && t->gameObject()->GetComponent<Animator>()) return nullptr;
    if (t->gameObject()->name() == name) return t;
    for (Transform* child : t->children())
        if (Transform* found = FindByName(child, name, false)) return found;
    return nullptr;
}

// currentStateName returns a reference, so the name for "no state" needs storage that outlives the
// call.
const std::string kNoState;

}  // namespace

Animator::Animator() { detail::LiveAnimators().push_back(this); }

Animator::~Animator() {
    auto& live = detail::LiveAnimators();
    // remove keeps the remaining entries in order, and with it the creation order in which they
    // are evaluated.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::string Animator::Who() const { return "Animator on '" + gameObject()->name() + "'"; }

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------
bool Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                        float stateSpeed) {
    // Lookup returns the first match, so a second state of the same name could not be reached by
    // name.
    if (FindState(name) >= 0) {
        Debug::LogWarning(Who() + ": state '" + name + "' already exists; kept the first");
        return false;
    }
    // Zero is accepted: such a state holds still at its starting time.
    if (!std::isfinite(stateSpeed) || stateSpeed < 0.0f) {
        Debug::LogWarning(Who() + ": state '" + name + "' has an unusable speed; using 1");
        stateSpeed = 1.0f;
    }
    State state;
    state.name = name;
    state.clip = std::move(clip);
    state.speed = stateSpeed;
    states_.push_back(std::move(state));
    // The new clip's tracks have no bindings until the next Evaluate runs Bind.
    bindDirty_ = true;
    return true;
}

bool Animator::HasState(const std::string& name) const { return FindState(name) >= 0; }

bool Animator::AddTransition(const AnimatorTransition& t) {
    Transition resolved;
    // -1 stands for any state. Named states must be added before the transitions that use them.
    resolved.from = t.from.empty() ? -1 : FindState(t.from);
    resolved.to = FindState(t.to);
    if ((!t.from.empty() && resolved.from < 0) || resolved.to < 0) {
        Debug::LogWarning(Who() + ": transition '" + t.from + "' -> '" + t.to +
                          "' names a missing state; refused");
        return false;
    }
    // Negated so that a NaN exit time counts as none. With neither gate, the transition would fire
    // as soon as its source state was current.
    if (t.conditions.empty() && !(t.exitTime >= 0.0f)) {
        Debug::LogWarning(Who() + ": transition '" + t.from + "' -> '" + t.to +
                          "' has neither a condition nor an exit time; refused");
        return false;
    }
    for (const auto& c : t.conditions) {
        int p = FindParameter(c.parameter);
        // An undeclared parameter starts false, so a condition that wants false already holds.
        // Declaring comes after the refusals, so a refused transition leaves no parameter behind.
        if (p < 0) p = DeclareParameter(c.parameter, false);
        resolved.conditions.push_back({p, c.value});
    }
    resolved.blendSeconds = std::isfinite(t.blendSeconds) ? std::max(0.0f, t.blendSeconds) : 0.0f;
    resolved.exitTime = std::isfinite(t.exitTime) ? t.exitTime : -1.0f;
    transitions_.push_back(std::move(resolved));
    return true;
}

void Animator::AddBool(const std::string& name, bool initial) {
    // An existing parameter takes the new value but keeps its index, which transition conditions
    // store.
    int p = FindParameter(name);
    if (p < 0)
        DeclareParameter(name, initial);
    else
        parameters_[static_cast<size_t>(p)].second = initial;
}

void Animator::Rebind() {
    // Nothing is searched here: the next Evaluate binds again, and the rig is found then or by an
    // earlier GetBoneTransform.
    bindDirty_ = true;
    rigFound_ = false;
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].first == name) return static_cast<int>(i);
    return -1;
}

int Animator::DeclareParameter(const std::string& name, bool initial) {
    parameters_.emplace_back(name, initial);
    return static_cast<int>(parameters_.size()) - 1;
}

void Animator::WarnParameter(const std::string& name) const {
    // SetBool and GetBool may be called every frame, so a missing name is logged once per
    // animator.
    if (std::find(warnedParameters_.begin(), warnedParameters_.end(), name) != warnedParameters_.end())
        return;
    warnedParameters_.push_back(name);
    Debug::LogWarning(Who() + ": no parameter '" + name + "'");
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------
float Animator::StateLength(int state) const {
    if (state < 0) return 1.0f;
    const auto& clip = states_[static_cast<size_t>(state)].clip;
    return clip ? clip->length() : 1.0f;  // a pose-only state counts seconds
}

// A negative or non-finite speed freezes playback rather than running it backwards. Fades freeze
// too, as they advance by the same step.
float Animator::EffectiveSpeed() const { return (std::isfinite(speed) && speed > 0.0f) ? speed : 0.0f; }

void Animator::Play(const std::string& state, float normalizedTime) {
    int s = FindState(state);
    if (s < 0) {
        Debug::LogWarning(Who() + ": no state '" + state + "' to play; staying in '" + currentStateName() +
                          "'");
        return;
    }
    // Normalized time becomes seconds: 0.5 in a 2 s clip starts at 1 s. Any fade in progress is
    // dropped, so the new state shows unblended.
    current_ = {s, (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * StateLength(s)};
    fading_ = false;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration) {
    int s = FindState(state);
    if (s < 0) {
        Debug::LogWarning(Who() + ": no state '" + state + "' to cross-fade to; staying in '" +
                          currentStateName() + "'");
        return;
    }
    // The duration is a fraction of the target state's length: 0.25 with a 2 s clip fades for 0.5
    // s. Transitions give their blend in seconds instead.
    float seconds = std::isfinite(normalizedDuration) ? normalizedDuration * StateLength(s) : 0.0f;
    StartFade(s, seconds);
}

void Animator::StartFade(int state, float seconds) {
    // Negated so that NaN also switches at once. Past this point the duration is above zero, which
    // Evaluate needs because it divides by it.
    if (!(seconds > 0.0f) || current_.state < 0) {
        current_ = {state, 0.0f};
        fading_ = false;
        return;
    }
    if (fading_) {
        // Interrupted: blend on from what was last written rather than from two clips at once.
        snapshot_ = pose_;
        fadeFromSnapshot_ = true;
    } else {
        // The outgoing state keeps its time and goes on playing underneath the fade, unlike a
        // snapshot, which is a still pose.
        previous_ = current_;
        fadeFromSnapshot_ = false;
    }
    current_ = {state, 0.0f};
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = seconds;
}

void Animator::SetBool(const std::string& name, bool value) {
    int p = FindParameter(name);
    if (p < 0) {
        WarnParameter(name);
        return;
    }
    parameters_[static_cast<size_t>(p)].second = value;
}

bool Animator::GetBool(const std::string& name) const {
    int p = FindParameter(name);
    if (p < 0) {
        WarnParameter(name);
        return false;
    }
    return parameters_[static_cast<size_t>(p)].second;
}

const std::string& Animator::currentStateName() const {
    return current_.state >= 0 ? states_[static_cast<size_t>(current_.state)].name : kNoState;
}

float Animator::normalizedTime() const {
    return current_.state >= 0 ? current_.time / StateLength(current_.state) : 0.0f;
}

const AnimationClip* Animator::currentClip() const {
    return current_.state >= 0 ? states_[static_cast<size_t>(current_.state)].clip.get() : nullptr;
}

void Animator::TakeTransition() {
    // Transitions are tried in the order they were added and the first that passes wins, so adding
    // them in another order can change behaviour.
    for (const Transition& t : transitions_) {
        // An any-state transition is skipped while its target is current; otherwise a condition
        // that stays true would keep restarting that state. A transition that names its source may
        // still lead back to it.
        if (t.from >= 0 ? t.from != current_.state : t.to == current_.state) continue;
        // State time is not wrapped, so on a looping clip an exit time of 2 waits two full rounds:
        // 3 s for a 1.5 s clip at normal speed.
        if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) continue;
        bool holds = true;
        for (const auto& [p, value] : t.conditions)
            holds = holds && parameters_[static_cast<size_t>(p)].second == value;
        if (!holds) continue;
        StartFade(t.to, t.blendSeconds);
        return;
    }
}

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------
int Animator::BindingFor(const std::string& target) {
    // A target bound earlier keeps its first binding, so a later Bind does not capture an animated
    // pose as the rest pose. The bone must therefore be at rest when it is first bound.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].target == target) return static_cast<int>(i);
    // An empty target means the animator's own object. A target that isn't found is not stored, so
    // the next Bind searches for it again.
    Transform* t = target.empty() ? transform() : FindByName(transform(), target);
    if (!t) return -1;
    Binding b;
    b.target = target;
    b.transform = Ref<Transform>(t);
    b.restRotation = t->localRotation();
    b.restPosition = t->localPosition();
    bindings_.push_back(b);
    return static_cast<int>(bindings_.size()) - 1;
}

void Animator::Bind() {
    bindDirty_ = false;
    if (!rigFound_) {
        rig_ = Rig::FromHierarchy(gameObject());
        rigFound_ = true;
    }
    // Every humanoid bone is written each frame (rest where no clip moves it), so
    // the IK pass always starts from this frame's clip pose, never from last frame's IK.
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* bone = rig_.GetBone(static_cast<HumanBone>(i))) BindingFor(bone->gameObject()->name());
    humanScale_ = 1.0f;
    // Scales clip offsets to the character's size, from the resting hip height against the default
    // proportions. Half the default gives 0.5, five times is held to 3, and a ratio of 0.1 or less
    // leaves the scale at 1.
    if (Transform* hips = rig_.GetBone(HumanBone::Hips)) {
        int b = BindingFor(hips->gameObject()->name());
        float k = bindings_[static_cast<size_t>(b)].restPosition.y / HumanoidProportions{}.hipsHeight();
        if (std::isfinite(k) && k > 0.1f) humanScale_ = std::min(k, 3.0f);
    }
    for (State& s : states_) {
        s.trackBindings.clear();
        if (!s.clip) continue;
        for (const auto& track : s.clip->tracks()) {
            int b = BindingFor(track.target);
            if (b < 0)
                Debug::LogWarning(Who() + ": clip '" + s.clip->name() + "' animates '" + track.target +
                                  "', which is not under this object");
            else if (!track.offsets.empty())
                bindings_[static_cast<size_t>(b)].writesPosition = true;
            // Missing targets are stored as -1 too, because Sample pairs tracks and bindings by
            // position.
            s.trackBindings.push_back(b);
        }
    }
    pose_.resize(bindings_.size());
}

void Animator::Sample(const Playback& playback, std::vector<LocalPose>& out) const {
    // Every binding starts from the default pose, which leaves the bone at rest, so bones without
    // a track in this clip, and states without a clip, return to rest instead of keeping the
    // previous state's pose.
    out.assign(bindings_.size(), LocalPose{});
    if (playback.state < 0) return;
    const State& s = states_[static_cast<size_t>(playback.state)];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float t = clip.WrapTime(playback.time);
    const auto& tracks = clip.tracks();
    for (size_t i = 0; i < tracks.size() && i < s.trackBindings.size(); ++i) {
        int b = s.trackBindings[i];
        if (b < 0) continue;
        LocalPose& p = out[static_cast<size_t>(b)];
        p.rotation = clip.SampleRotation(tracks[i], t);
        // On a character with scale 0.5, a hip offset of 0.1 becomes 0.05. Clips that are not
        // humanoid keep their offsets as authored.
        p.offset = clip.SampleOffset(tracks[i], t) * (clip.humanoid() ? humanScale_ : 1.0f);
    }
}

void Animator::Write() {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        Transform* t = b.transform.get();
        if (!t) continue;
        // Clip rotations are relative to rest: multiplying on the right applies them in the bone's
        // own resting axes.
        Quaternion r = b.restRotation * pose_[i].rotation;
        // Unchanged poses (a closed door, a held sitting pose) skip the write and the
        // hierarchy invalidation it costs. The IK pass or game code may have moved the
        // bone since, so the transform's own value is checked as well.
        if (!b.written || !Same(r, b.lastRotation) || !Same(t->localRotation(), b.storedRotation)) {
            t->SetLocalRotation(r);
            b.lastRotation = r;
            // Read back rather than copied from r, so the next check still matches if the
            // transform holds a slightly different value.
            b.storedRotation = t->localRotation();
        }
        // Bones without an offset track never have their position written, which leaves it free
        // for other code to set.
        if (b.writesPosition) {
            Vector3 p = b.restPosition + pose_[i].offset;
            if (!b.written || !Same(p, b.lastPosition) || !Same(t->localPosition(), b.lastPosition)) {
                t->SetLocalPosition(p);
                b.lastPosition = p;
            }
        }
        b.written = true;
    }
}

void Animator::Evaluate(float deltaSeconds) {
    if (bindDirty_) Bind();
    if (!states_.empty()) {
        // The first state added is the default, entered when nothing has been played yet.
        if (current_.state < 0) current_ = {0, 0.0f};
        // No transition is taken during a fade. Parameters are looked at again once it ends, so a
        // bool that flips and flips back in between goes unnoticed.
        if (!fading_) TakeTransition();
        const float step =
            (std::isfinite(deltaSeconds) ? std::max(0.0f, deltaSeconds) : 0.0f) * EffectiveSpeed();
        // State speed scales the clip's clock but not the fade. With a delta of 0.1, animator
        // speed 2 and state speed 0.5, the clip advances 0.1 while the fade advances 0.2.
        current_.time += step * states_[static_cast<size_t>(current_.state)].speed;
        if (fading_) {
            if (!fadeFromSnapshot_)
                previous_.time += step * states_[static_cast<size_t>(previous_.state)].speed;
            fadeElapsed_ += step;
            // Ending the fade here keeps the blend weight below 1 and lets this frame show the new
            // state alone.
            if (fadeElapsed_ >= fadeDuration_) fading_ = false;
        }
    }
    Sample(current_, pose_);
    if (fading_) {
        if (fadeFromSnapshot_) {
            fromPose_ = snapshot_;
            fromPose_.resize(bindings_.size());  // bindings added since the snapshot start at rest
        } else {
            Sample(previous_, fromPose_);
        }
        // The weight is the new state's share: 0.1 s into a 0.4 s fade is 0.25, so the pose is
        // still three quarters the old one.
        const float w = fadeElapsed_ / fadeDuration_;
        for (size_t i = 0; i < pose_.size(); ++i) {
            pose_[i].rotation = Quaternion::Slerp(fromPose_[i].rotation, pose_[i].rotation, w);
            pose_[i].offset = Vector3::LerpUnclamped(fromPose_[i].offset, pose_[i].offset, w);
        }
    }
    // This runs even with no states, so bound bones are then held at rest.
    Write();
}

// ---------------------------------------------------------------------------
// IK
// ---------------------------------------------------------------------------
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    // A non-finite position is dropped and the goal keeps its previous one, so NaN does not reach
    // the bones.
    if (Finite(position)) goals_[GoalIndex(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
        std::isfinite(rotation.w))
        goals_[GoalIndex(goal)].rotation = rotation.normalized();
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].positionWeight = Weight(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[GoalIndex(goal)].rotationWeight = Weight(weight);
}

void Animator::SetIKHintPosition(AvatarIKGoal goal, const Vector3& position) {
    if (!Finite(position)) return;
    // The hint is a world-space point for the middle joint to bend toward. It lasts for one pass,
    // since BeginIKPass clears the flag.
    goals_[GoalIndex(goal)].hint = position;
    goals_[GoalIndex(goal)].hasHint = true;
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return goals_[GoalIndex(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[GoalIndex(goal)].rotationWeight;
}

Transform* Animator::GetBoneTransform(HumanBone bone) {
    // The rig is found on demand, so bones can be asked for before the first Evaluate.
    if (!rigFound_) {
        rig_ = Rig::FromHierarchy(gameObject());
        rigFound_ = true;
    }
    return rig_.GetBone(bone);
}

void Animator::BeginIKPass() {
    // A goal that no callback weights this frame lets go of its limb. Target positions and
    // rotations are kept, so callers must set the weights in every pass but may leave an unchanged
    // target alone.
    for (Goal& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
        g.hasHint = false;
    }
}

void Animator::ApplyIK() {
    for (int i = 0; i < kAvatarIKGoalCount; ++i) {
        const Goal& g = goals_[static_cast<size_t>(i)];
        if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) continue;
        const Limb limb = LimbOf(static_cast<AvatarIKGoal>(i));
        TwoBoneIK::Chain chain{GetBoneTransform(limb.upper), GetBoneTransform(limb.lower),
                               GetBoneTransform(limb.end)};
        // A rig that lacks any of the three bones skips this limb and still solves the others.
        if (!chain.upper || !chain.lower || !chain.end) continue;
        if (g.positionWeight > 0.0f) {
            // The solver takes a direction, so a hint point is measured from the upper joint. The
            // default bend is turned from character space into world space and so follows the
            // character as it turns.
            Vector3 pole =
                g.hasHint ? g.hint - chain.upper->position() : transform()->TransformDirection(limb.pole);
            TwoBoneIK::Solve(chain, g.position, g.positionWeight, pole, g.hasHint);
        }
        // Rotation comes after the position solve, because turning the upper and lower bones also
        // turns the end bone. Set earlier, the goal rotation would be carried away with them.
        if (g.rotationWeight > 0.0f)
            chain.end->SetRotation(Quaternion::Slerp(chain.end->rotation(), g.rotation, g.rotationWeight));
    }
}

}  // namespace engine
