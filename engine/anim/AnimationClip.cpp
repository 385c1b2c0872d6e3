/*
 * Stores keyframes per target and blends between them on request. Keys are checked and clamped on
 * the way in, then inserted in time order, and sampling relies on that order to find neighbours by
 * binary search. A playback position has to pass through WrapTime before it is sampled. Sampling
 * changes nothing in the clip, so playback state stays with the caller.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr float kMinLength = 1.0f / 30.0f;  // seconds; one frame of a 30 fps key rate

// Finds the keys around `time` and the blend factor between them (keys sorted,
// at least one). When a single key applies, a == b and f is 0.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, float length, bool loop, size_t& a, size_t& b,
             float& f) {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    size_t n = keys.size();
    size_t i = static_cast<size_t>(after - keys.begin());  // first key strictly after `time`
    f = 0.0f;
    if (n == 1) {
        a = b = 0;
        return;
    }
    if (i == 0 || i == n) {
        if (!loop) {  // a one-shot holds its first key before it and its last key after it
            a = b = (i == 0 ? 0 : n - 1);
            return;
        }
        // Across the loop point: from the last key to the first one, one length later.
        a = n - 1;
        // With keys at 0.2 and 0.8 in a 1 s loop, the span runs from 0.8 to 1.2. Time 0.9 gives f
        // = 0.25; time 0.1 comes before the first key, counts as 1.1 and gives 0.75.
        b = 0;
        float t0 = keys[a].time, t1 = keys[b].time + length;
        float t = i == 0 ? time + length : time;
        float span = t1 - t0;
        f = span > 1e-6f ? (t - t0) / span : 0.0f;
        return;
    }
    a = i - 1;
    b = i;
    float span = keys[b].time - keys[a].time;
    f = span > 1e-6f ? (time - keys[a].time) / span : 0.0f;
}

template <class Key, class V>
void Insert(std::vector<Key>& keys, float time, const V& value) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // Replacing on an equal time keeps key times unique, so neighbouring keys never share one.
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, Key{time, value});
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), length_(lengthSeconds), loop_(loop) {
    // Length must stay above zero because WrapTime divides by it. NaN needs its own test, since it
    // compares false with everything.
    if (!std::isfinite(length_) || length_ < kMinLength) {
        Debug::LogWarning("AnimationClip '" + name_ + "': length " + std::to_string(lengthSeconds) +
                          " s is not usable; using 1/30 s");
        length_ = kMinLength;
    }
}

void AnimationClip::SetMetresPerCycle(float metres) {
    metresPerCycle_ = (std::isfinite(metres) && metres > 0.0f) ? metres : 0.0f;
}

float AnimationClip::SpeedForGroundSpeed(float metresPerSecond) const {
    if (metresPerCycle_ <= 0.0f || !std::isfinite(metresPerSecond)) return 1.0f;
    // A clip of 1 s covering 1.32 m, asked for 2.64 m/s, plays at speed 2. Backward speeds give 0,
    // which holds the pose.
    return std::max(0.0f, metresPerSecond) * length_ / metresPerCycle_;
}

// Changes `time` in place, so the caller inserts the clamped value. A clamped key can land on an
// existing end key and replace it.
bool AnimationClip::CheckKey(const std::string& target, float& time, bool finiteValue) const {
    if (!std::isfinite(time) || !finiteValue) {
        Debug::LogWarning("AnimationClip '" + name_ + "': dropped a non-finite key on '" + target + "'");
        return false;
    }
    if (time < 0.0f || time > length_) {
        Debug::LogWarning("AnimationClip '" + name_ + "': key at " + std::to_string(time) + " s on '" +
                          target + "' lies outside the clip; clamped");
        time = std::clamp(time, 0.0f, length_);
    }
    return true;
}

// The reference points into tracks_ and is invalid once another track is added, so use it at once.
// Callers run CheckKey first, so a dropped key leaves no empty track behind.
AnimationClip::Track& AnimationClip::TrackFor(const std::string& target) {
    int i = FindTrack(target);
    if (i >= 0) return tracks_[static_cast<size_t>(i)];
    tracks_.push_back(Track{target, {}, {}});
    return tracks_.back();
}

void AnimationClip::AddRotationKey(const std::string& target, float time, const Quaternion& rotation) {
    // A quaternion of nearly zero length cannot be normalized, so it is refused like a non-finite
    // one.
    bool finite = std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                  std::isfinite(rotation.w) && Quaternion::Dot(rotation, rotation) > 1e-12f;
    if (!CheckKey(target, time, finite)) return;
    Insert(TrackFor(target).rotations, time, rotation.normalized());
}

void AnimationClip::AddEulerKey(const std::string& target, float time, const Vector3& degrees) {
    if (!Finite(degrees)) {
        // Passing false makes CheckKey log the drop; its result is not needed.
        CheckKey(target, time, false);
        return;
    }
    AddRotationKey(target, time, Quaternion::Euler(degrees));
}

void AnimationClip::AddOffsetKey(const std::string& target, float time, const Vector3& offset) {
    if (!CheckKey(target, time, Finite(offset))) return;
    Insert(TrackFor(target).offsets, time, offset);
}

int AnimationClip::FindTrack(const std::string& target) const {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].target == target) return static_cast<int>(i);
    return -1;
}

float AnimationClip::WrapTime(float seconds) const {
    if (!std::isfinite(seconds)) return 0.0f;
    if (!loop_) return std::clamp(seconds, 0.0f, length_);
    // Floor also wraps negative positions forward: -0.25 s in a 1 s loop becomes 0.75 s.
    float t = seconds - std::floor(seconds / length_) * length_;
    return (t >= length_ || t < 0.0f) ? 0.0f : t;  // rounding can land exactly on length
}

Quaternion AnimationClip::SampleRotation(const Track& track, float time) const {
    const auto& keys = track.rotations;
    if (keys.empty()) return Quaternion::identity();
    size_t a, b;
    float f;
    Bracket(keys, time, length_, loop_, a, b, f);
    // Equal indices mean one key applies alone, so its value is returned without blending.
    return a == b ? keys[a].value : Quaternion::Slerp(keys[a].value, keys[b].value, f);
}

// The track should belong to this clip, whose length and loop flag decide how the ends are joined.
Vector3 AnimationClip::SampleOffset(const Track& track, float time) const {
    const auto& keys = track.offsets;
    if (keys.empty()) return Vector3::zero();
    size_t a, b;
    float f;
    Bracket(keys, time, length_, loop_, a, b, f);
    return a == b ? keys[a].value : Vector3::Lerp(keys[a].value, keys[b].value, f);
}

}  // namespace engine
