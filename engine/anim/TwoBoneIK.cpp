#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Any unit direction perpendicular to `axis` (a unit vector).
Vector3 AnyPerpendicular(const Vector3& axis) {
    Vector3 p = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right());
    return p.normalized();
}

}  // namespace

Quaternion TwoBoneIK::RotationBetween(const Vector3& from, const Vector3& to) {
    // q = (a x b, |a||b| + a.b) normalised: no small-angle cut-off, so millimetre
    // corrections at the end of a limb are not rounded away.
    float norms = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (norms < 1e-12f) return Quaternion::identity();
    float d = Vector3::Dot(from, to);
    if (d < -0.999999f * norms) {  // opposite: half a turn about any perpendicular axis
        Vector3 axis = AnyPerpendicular(from.normalized());
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(from, to);
    return Quaternion::Normalize({c.x, c.y, c.z, norms + d});
}

bool TwoBoneIK::Solve(const Chain& chain, const Vector3& target, float weight, const Vector3& pole,
                      bool poleIsHint) {
    if (!chain.upper || !chain.lower || !chain.end) return false;
    if (!Finite(target) || !std::isfinite(weight) || !Finite(pole)) return false;
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) return true;

    const Vector3 a = chain.upper->position();
    const Vector3 b = chain.lower->position();
    const Vector3 c = chain.end->position();
    const float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
    if (l1 < 1e-5f || l2 < 1e-5f) return false;

    const Vector3 goal = Vector3::LerpUnclamped(c, target, weight);
    Vector3 toGoal = goal - a;
    float d = toGoal.magnitude();
    Vector3 dir = d > 1e-6f ? toGoal / d : (c - a).normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = (b - a) / l1;
    // Reach limits: straight limb at most, fully folded at least.
    const float reachMax = l1 + l2, reachMin = std::max(std::fabs(l1 - l2), 1e-4f * reachMax);
    d = std::clamp(d, reachMin, reachMax);

    // Bend direction, perpendicular to the reach.
    Vector3 hint = Vector3::ProjectOnPlane(pole, dir).normalized();
    Vector3 bend;
    if (poleIsHint) {
        bend = hint.sqrMagnitude() > 0.5f ? hint : Vector3::ProjectOnPlane(b - a, dir);
    } else {
        // The current bend dominates once the middle joint is a few degrees off the
        // line; the pole only decides for a straight limb, and the two blend smoothly.
        bend = Vector3::ProjectOnPlane(b - a, dir) + hint * (0.05f * l1);
    }
    bend = bend.normalized();
    if (bend.sqrMagnitude() < 0.5f) bend = AnyPerpendicular(dir);

    // Law of cosines: the angle at the upper joint between the reach and the upper segment.
    float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const Vector3 middle = a + dir * (l1 * cosA) + bend * (l1 * sinA);
    const Vector3 reached = a + dir * d;

    chain.upper->SetRotation(RotationBetween(b - a, middle - a) * chain.upper->rotation());
    const Vector3 b2 = chain.lower->position(), c2 = chain.end->position();
    chain.lower->SetRotation(RotationBetween(c2 - b2, reached - b2) * chain.lower->rotation());
    return true;
}

}  // namespace engine
