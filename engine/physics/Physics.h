#pragma once
// Game-facing physics queries and settings, reaching the current PhysicsWorld.
// Queries see colliders added or removed since the last step, and every body
// and collider where the last step left it; transforms moved (and layers
// changed) by code since then are picked up by the next step, or at once by
// SyncTransforms (or for every query with autoSyncTransforms, at the cost of
// a pass over the scene per query). Directions need not be unit length; a zero or non-finite
// direction, origin or distance gives no hit. Triggers are skipped unless the
// filter asks for them.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// What a query may hit.
struct QueryFilter {
    int layerMask = ~0;  // bit n: objects on layer n
    bool hitTriggers = false;
    const Rigidbody* ignoreBody = nullptr;  // skip this body's colliders (a camera skipping its car)
};

struct Physics {
    static constexpr int AllLayers = ~0;
    // Casts further than this are cut to it (metres), so "infinite" rays stay finite.
    static constexpr float MaxQueryDistance = 100000.0f;

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        const QueryFilter& filter, RaycastHit& hit);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask = AllLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance, const QueryFilter& filter);
    // Sweeps a sphere of `radius` from origin; colliders it starts inside are not hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit& hit);
    // Colliders overlapping the sphere (each once), in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = AllLayers);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                const QueryFilter& filter);

    // Layer collision matrix (layers 0-31), applied to contacts, triggers and vehicle wheels.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Moves bodies and colliders to their transforms now, instead of at the next step.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);  // default off
};

}  // namespace engine
