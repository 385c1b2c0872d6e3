/*
 * Each LateUpdate picks one target, flattens the offset to it and either turns the arrow that way
 * or hides its renderers. CurrentTarget ranks the sources, waiting customers and the route
 * drawer's Target, by whether a customer has been picked. A null target from either source means
 * no direction and ends in a hidden arrow.
 */
#include "game/taxi/TargetArrow.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"

namespace {

engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// The search starts at the taxi's root and includes inactive children. If it finds no drawer,
// route_ stays empty and RouteTarget yields null.
void TargetArrow::Start() {
    if (engine::Transform* root = transform()->root())
        route_ = root->gameObject()->GetComponentInChildren<DrawMapPath>(true);
}

void TargetArrow::LateUpdate() {
    engine::Transform* target = CurrentTarget();
    const engine::Vector3 toTarget =
        target ? Flat(target->position() - transform()->position()) : engine::Vector3{};
    // The distance test also keeps a zero-length vector away from normalized() and LookRotation
    // while hideWithin is positive.
    const bool show = target && toTarget.magnitude() >= hideWithin;
    ShowLook(show);
    if (show)
        transform()->SetRotation(engine::Quaternion::LookRotation(toTarget.normalized()) *
                                 engine::Quaternion::Euler(-tilt, 0, 0));
}

engine::Transform* TargetArrow::CurrentTarget() const {
    // Boarding or riding: the route leads the way (between rides it collapses onto the taxi).
    if (PlayerTriggerHandler::pickCustomer) return RouteTarget();
    if (engine::Transform* customer = NearestWaitingCustomer()) return customer;
    // A taxi level's route starts out leading to its customer.
    return RouteTarget();
}

// Height is ignored and inactive customers are skipped. On equal distances the earlier list entry
// wins, and null lets CurrentTarget fall back to the route.
engine::Transform* TargetArrow::NearestWaitingCustomer() const {
    const GamePlayScript* game = GamePlayScript::_instance.get();
    if (!game) return nullptr;
    const engine::Vector3 from = transform()->position();
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<engine::GameObject>& ref : game->customersList) {
        engine::GameObject* customer = ref.get();
        if (!customer || !customer->activeInHierarchy()) continue;
        const float d = Flat(customer->transform()->position() - from).magnitude();
        if (d < bestDistance) bestDistance = d, best = customer->transform();
    }
    return best;
}

engine::Transform* TargetArrow::RouteTarget() const {
    const DrawMapPath* route = route_.get();
    if (!route) return nullptr;
    engine::Transform* target = route->Target.get();
    // ResetTarget points the route at the drawer itself: no ride, no direction.
    return target == route->transform() ? nullptr : target;
}

// Switches the renderers instead of the object, because a deactivated object would get no
// LateUpdate to show itself again.
void TargetArrow::ShowLook(bool on) {
    if (on == lookShown_) return;
    lookShown_ = on;
    for (engine::MeshRenderer* look : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        look->SetEnabled(on);
}
