#include "game/taxi/CustomerData.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

namespace {

constexpr float kLineUpDegreesPerSecond = 200.0f;
constexpr float kLineUpUnitsPerSecond = 200.0f;  // a snap onto the door position in practice
constexpr float kLinedUpDegrees = 0.5f;
constexpr float kSitUnitsPerSecond = 1.0f;
constexpr float kSitDegreesPerSecond = 200.0f;
constexpr float kSitScalePerSecond = 1.0f;
constexpr float kSeatedDistance = 0.1f;  // metres from the seat
constexpr float kExitDegreesPerSecond = 5.0f;
constexpr float kExitScalePerSecond = 0.05f;

void ReleaseTaxi() {
    if (engine::Rigidbody* body = SpawnHandler::_rigidbody.get()) body->SetIsKinematic(false);
}

// One step of a slide: position, rotation and local scale each at their own
// rate. Returns the world position stepped to, before it goes through the
// parent's transform (re-reading it far from the origin can be off by more than
// the vector equality allows, and the slide would never arrive).
engine::Vector3 SlideToward(engine::Transform& t, const engine::Vector3& position, float unitsPerSecond,
                            const engine::Quaternion& rotation, float degreesPerSecond,
                            const engine::Vector3& scale, float scalePerSecond) {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 next = engine::Vector3::MoveTowards(t.position(), position, unitsPerSecond * dt);
    t.SetPosition(next);
    t.SetRotation(engine::Quaternion::RotateTowards(t.rotation(), rotation, degreesPerSecond * dt));
    t.SetLocalScale(engine::Vector3::MoveTowards(t.localScale(), scale, scalePerSecond * dt));
    return next;
}

void Seated(CustomerData& who, engine::Transform& seat);
void GotOut(CustomerData& who, engine::Transform& exit);

}  // namespace

// ---------------------------------------------------------------------------
// Waiting
// ---------------------------------------------------------------------------
void CustomerData::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    animator = Character ? Character->GetComponent<engine::Animator>()
                         : GetComponentInChildren<engine::Animator>(true);
    rb = GetComponent<engine::Rigidbody>();
    if (engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get()) PlayerTransform = taxi->transform();
    // A taxi already standing here with a full gauge can pick this customer up
    // in a physics step before this first frame: keep that walk to the door
    // instead of stranding the customer (and the frozen taxi) at the spot.
    if (move) return;
    move = rotate = moveToSit = moveToExitPoint = false;
    distance = 0;
    if (engine::Animator* a = animator.get()) a->Play("Wave");
    SeePlayer = true;
}

void CustomerData::Update() {
    if (SeePlayer) {
        // The taxi may have been replaced since this customer appeared.
        if (!PlayerTransform || !PlayerTransform->gameObject()->activeInHierarchy())
            if (engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get())
                PlayerTransform = taxi->transform();
        engine::Transform* taxi = PlayerTransform.get();
        engine::GameObject* model = Character.get();
        if (!taxi || !model) return;
        // Turn about the vertical axis only: look at the taxi at the model's own height.
        const engine::Vector3 own = model->transform()->position();
        const engine::Vector3 at = taxi->position();
        targetPostition = {at.x, own.y, at.z};
        if ((targetPostition - own).sqrMagnitude() > 1e-6f) model->transform()->LookAt(targetPostition);
    } else if (move) {
        engine::NavMeshAgent* walker = agent.get();
        if (!walker || !target || !walker->isActiveAndEnabled()) return;
        walker->updateRotation = true;
        walker->SetDestination(target->position());
    } else if (rotate) {
        engine::Transform* stand = target.get();
        if (!stand) return;
        engine::Transform& self = *transform();
        const float dt = engine::Time::deltaTime();
        self.SetRotation(engine::Quaternion::RotateTowards(self.rotation(), stand->rotation(),
                                                           kLineUpDegreesPerSecond * dt));
        self.SetPosition(
            engine::Vector3::MoveTowards(self.position(), stand->position(), kLineUpUnitsPerSecond * dt));
        angle = engine::Quaternion::Angle(self.rotation(), stand->rotation());
        if (self.rotation() == stand->rotation() || angle < kLinedUpDegrees) {
            if (engine::Animator* a = animator.get()) a->Play("OpenDoor");
            if (auto* hand = GetComponentInChildren<IKScriptSingleHand>(true)) hand->ikActive = true;
            rotate = false;
            OpenCarDoor();
        }
    } else if (moveToSit) {
        engine::Transform* seat = SitingPos.get();
        if (!seat) return;
        engine::Transform& self = *transform();
        const engine::Vector3 at = SlideToward(self, seat->position(), kSitUnitsPerSecond, seat->rotation(),
                                               kSitDegreesPerSecond, seat->localScale(), kSitScalePerSecond);
        distance = engine::Vector3::Distance(at, seat->position());
        if (distance < kSeatedDistance) Seated(*this, *seat);
    } else if (moveToExitPoint) {
        engine::Transform* exit = ExitPosition.get();
        if (!exit) return;
        engine::Transform& self = *transform();
        // A slide speed of 0 or less would never arrive.
        const float speed = testspeed > 0.0f ? testspeed : 1.0f;
        const engine::Vector3 at =
            SlideToward(self, exit->position(), speed, exit->rotation(), kExitDegreesPerSecond,
                        engine::Vector3::one(), kExitScalePerSecond);
        if (at == exit->position()) GotOut(*this, *exit);
    }
}

// ---------------------------------------------------------------------------
// At the door
// ---------------------------------------------------------------------------
void CustomerData::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("doorPos")) return;
    engine::GameObject* stand = other->gameObject();
    move = false;
    if (auto* shape = GetComponent<engine::Collider>()) shape->SetEnabled(false);
    if (engine::Rigidbody* body = rb.get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // The door position sits in its point set; the set names the door it opens.
    engine::Transform* set = stand->transform()->parent();
    if (CarPoints* points =
            set ? set->gameObject()->GetComponent<CarPoints>() : stand->GetComponentInParent<CarPoints>())
        Door = points->Door;
    rotate = true;
    if (engine::NavMeshAgent* walker = agent.get()) walker->SetEnabled(false);
    stand->SetActive(false);
}

void CustomerData::SetIkpoint(engine::Transform* t) {
    if (auto* hand = GetComponentInChildren<IKScriptSingleHand>(true)) {
        hand->rightPoint = t;
        hand->isLeft = false;
    }
}

void CustomerData::SetSecondIkpoint(engine::Transform* t) {
    if (auto* hand = GetComponentInChildren<IKScriptSingleHand>(true)) {
        hand->isLeft = true;
        hand->leftpoint = t;
    }
}

void CustomerData::OpenCarDoor() { StartRoutine(BoardingDoor()); }

void CustomerData::GetoutFromCar() { StartRoutine(GetOutDoor()); }

namespace {

void SetDoor(const engine::Ref<engine::GameObject>& door, const char* name, bool value) {
    if (engine::GameObject* go = door.get())
        if (auto* a = go->GetComponent<engine::Animator>()) a->SetBool(name, value);
}

}  // namespace

engine::Routine CustomerData::BoardingDoor() {
    SetDoor(Door, "open", true);
    co_await engine::WaitForSeconds{1.0f};
    moveToSit = true;
    // Sits down while sliding in, so the customer rides seated, not standing in the car.
    if (engine::Animator* a = animator.get(); a && a->HasState("Sit")) a->CrossFade("Sit", 0.3f);
    co_await engine::WaitForSeconds{0.6f};
    SetDoor(Door, "close", true);
    SetDoor(Door, "open", false);
    co_await engine::WaitForSeconds{3.0f};
    SetDoor(Door, "close", false);
    if (auto* hand = GetComponentInChildren<IKScriptSingleHand>(true)) hand->ikActive = false;
}

engine::Routine CustomerData::GetOutDoor() {
    SetDoor(Door, "open", true);
    co_await engine::WaitForSeconds{2.5f};
    SetDoor(Door, "close", true);
    SetDoor(Door, "open", false);
    co_await engine::WaitForSeconds{3.0f};
    SetDoor(Door, "close", false);
}

// ---------------------------------------------------------------------------
// Seated and out again
// ---------------------------------------------------------------------------
namespace {

void Seated(CustomerData& who, engine::Transform& seat) {
    who.transform()->SetParent(&seat, true);
    who.transform()->SetLocalPosition(engine::Vector3::zero());
    who.moveToSit = false;
    ReleaseTaxi();
    PlayerTriggerHandler::HideNavPlane();
    who.SetEnabled(false);
    // The ride starts now: destination, meter, request panel, then the ride timer.
    if (SpawnHandler* spawner = SpawnHandler::instance.get()) spawner->SpawnFinalPosition();
    if (GamePlayScript* game = GamePlayScript::_instance.get()) game->CustomerSitInCar();
}

void GotOut(CustomerData& who, engine::Transform& exit) {
    engine::Transform& self = *who.transform();
    self.SetParent(&exit, true);
    self.SetParent(nullptr, true);
    who.moveToSit = false;
    ReleaseTaxi();
    if (engine::Rigidbody* body = who.rb.get()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    self.SetLocalScale(engine::Vector3::one());
    if (auto* shape = who.GetComponent<engine::Collider>()) shape->SetEnabled(true);
    // Runs on this component, which stays disabled: routines go on regardless.
    if (GamePlayScript* game = GamePlayScript::_instance.get())
        who.StartRoutine(game->CustomerReachedRoutine());
    who.SetEnabled(false);
    if (engine::NavMeshAgent* walker = who.agent.get()) {
        walker->updatePosition = true;
        walker->updateRotation = true;
    }
    if (auto* rules = who.GetComponent<ClientRequirement>()) engine::Destroy(rules);
}

}  // namespace
