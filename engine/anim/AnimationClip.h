#pragma once
// A keyframed animation made in code: per target object (a bone name, or ""
// for the animated object itself) a track of local rotations and of position
// offsets, both relative to the target's rest pose. Built once (AnimationClipLibrary,
// content code) and shared read-only by every Animator that plays it.
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class AnimationClip {
public:
    struct RotationKey {
        float time;        // seconds from the clip start
        Quaternion value;  // rotation applied after the rest rotation
    };
    struct OffsetKey {
        float time;     // seconds from the clip start
        Vector3 value;  // metres added to the rest position, in the parent's space
    };
    struct Track {
        std::string target;
        std::vector<RotationKey> rotations;  // sorted by time
        std::vector<OffsetKey> offsets;      // sorted by time
    };

    // A non-positive or non-finite length is logged and becomes 1/30 s.
    AnimationClip(std::string name, float lengthSeconds, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    // Ground covered by one loop of a locomotion clip (0 = not a locomotion clip),
    // so a walker can match its playback speed to how fast it moves.
    float metresPerCycle() const { return metresPerCycle_; }
    void SetMetresPerCycle(float metres);
    // Playback speed that makes the feet keep pace with a body moving at
    // `metresPerSecond` (1 for clips that are not locomotion).
    float SpeedForGroundSpeed(float metresPerSecond) const;
    // Humanoid clips are authored on the default 1.75 m person: the Animator scales
    // their offsets (hips lowered to sit, the walk's bob) to the character's size.
    bool humanoid() const { return humanoid_; }
    void SetHumanoid(bool on) { humanoid_ = on; }

    // Keys are kept sorted; a key at an existing time replaces it. Times outside
    // [0, length] are clamped and non-finite values dropped, each with a log line.
    void AddRotationKey(const std::string& target, float time, const Quaternion& rotation);
    // Convenience: Euler degrees, same order as Quaternion::Euler (Z, then X, then Y).
    void AddEulerKey(const std::string& target, float time, const Vector3& degrees);
    void AddOffsetKey(const std::string& target, float time, const Vector3& offset);

    const std::vector<Track>& tracks() const { return tracks_; }
    // Index of the target's track, or -1.
    int FindTrack(const std::string& target) const;

    // Clip time of a playback position in seconds: wrapped into [0, length) when
    // looping, clamped to [0, length] otherwise.
    float WrapTime(float seconds) const;
    // Values at clip time `time` (already wrapped). Between keys rotations are
    // slerped and offsets lerped; a looping clip interpolates from its last key
    // back to its first across the loop point; a one-shot holds its end keys.
    // A track without keys of that kind gives identity / zero.
    Quaternion SampleRotation(const Track& track, float time) const;
    Vector3 SampleOffset(const Track& track, float time) const;

private:
    Track& TrackFor(const std::string& target);
    bool CheckKey(const std::string& target, float& time, bool finiteValue) const;

    std::string name_;
    float length_;
    bool loop_;
    float metresPerCycle_ = 0.0f;
    bool humanoid_ = false;
    std::vector<Track> tracks_;
};

}  // namespace engine
