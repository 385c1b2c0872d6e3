/*
 * Forwards static calls to whichever physics world is current, looked up afresh on each call so no
 * pointer is kept between them. Overloads taking a layer mask wrap it in a QueryFilter and go
 * through the filter overloads, leaving one route into the world per query. With no world, queries
 * return a neutral result and setters do nothing, after at most one warning.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Debug.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
namespace {

// Returns null when there is no world, so callers must test the result; `what` only names the call
// in the log.
detail::WorldImpl* World(const char* what) {
    detail::WorldImpl* w = detail::WorldImpl::Current();
    if (!w) {
        // One flag serves all callers, so just the first call made without a world is named and a
        // query repeated every frame can't flood the log.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Debug::LogWarning(std::string("Physics.") + what +
                              ": no PhysicsWorld has been added to the engine");
        }
    }
    return w;
}

// Other fields keep their defaults: triggers are skipped and no body is ignored.
QueryFilter MaskOnly(int layerMask) {
    QueryFilter f;
    f.layerMask = layerMask;
    return f;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    return Raycast(origin, direction, maxDistance, MaskOnly(layerMask), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      const QueryFilter& filter, RaycastHit& hit) {
    auto* w = World("Raycast");
    // Without a world the short circuit returns false and leaves `hit` untouched.
    return w && w->Raycast(origin, direction, maxDistance, filter, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask) {
    return RaycastAll(origin, direction, maxDistance, MaskOnly(layerMask));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, const QueryFilter& filter) {
    auto* w = World("RaycastAll");
    return w ? w->RaycastAll(origin, direction, maxDistance, filter) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                         int layerMask, RaycastHit& hit) {
    return SphereCast(origin, radius, direction, maxDistance, MaskOnly(layerMask), hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                         const QueryFilter& filter, RaycastHit& hit) {
    auto* w = World("SphereCast");
    return w && w->SphereCast(origin, radius, direction, maxDistance, filter, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    return OverlapSphere(center, radius, MaskOnly(layerMask));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              const QueryFilter& filter) {
    auto* w = World("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, filter) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (auto* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    auto* w = World("GetIgnoreLayerCollision");
    // The world answers whether layers collide, hence the negation; with no world the pair reads
    // as not ignored.
    return w && !w->LayersCollide(layerA, layerB);
}

Vector3 Physics::gravity() {
    auto* w = World("gravity");
    // Falls back to Earth gravity, so code that reads it before a world exists still gets a usable
    // vector.
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    // With no world the value is dropped, not remembered for a later one.
    if (auto* w = World("SetGravity")) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (auto* w = World("SyncTransforms")) w->Sync();
}

bool Physics::autoSyncTransforms() {
    // Asks for the world directly, so merely reading this setting neither logs nor uses up the
    // single warning.
    auto* w = detail::WorldImpl::Current();
    return w && w->autoSync();
}

void Physics::SetAutoSyncTransforms(bool on) {
    if (auto* w = World("SetAutoSyncTransforms")) w->SetAutoSync(on);
}

}  // namespace engine
