/*
 * Runs a ride as a chain of trigger callbacks and timed routines. OnTriggerStay fills the stop
 * gauge until it calls PickUp or DropOff. PickUp freezes the taxi, publishes the customer's
 * requirements in GamePlayScript and gives CustomerData a door to walk to; DropOff leaves the exit
 * to GetOutRoutine. In between, Update steps the fare while pickCustomer and isAddFair are both
 * set. FixedUpdate keeps the speed by which OnCollisionEnter judges a crash.
 */
#include "game/taxi/PlayerTriggerHandler.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/SoundManager.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/RagdollScript.h"
#include "game/taxi/SpawnHandler.h"
#include "game/taxi/VoiceSubtitles.h"

bool PlayerTriggerHandler::pickCustomer = false;

namespace {

GamePlayScript* Game() { return GamePlayScript::_instance.get(); }

// A kinematic body is not pushed by forces or contacts, so the taxi holds still while a customer
// gets in or out. A missing body is ignored.
void Freeze(engine::Rigidbody* body, bool frozen) {
    if (body) body->SetIsKinematic(frozen);
}

// Full within float rounding: a hundred steps of 0.01 fill the gauge, as they should.
bool Full(const engine::Image& gauge) { return gauge.fillAmount() >= 1.0f - 1e-4f; }

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// From the ride-complete effect to "Next": the last fare is still being paid, so
// nobody new may board (their meter start would overwrite it).
bool RideClosing(const GamePlayScript* game) {
    if (!game) return false;
    return (!game->AllEffects.empty() && Shown(game->AllEffects.front())) ||
           Shown(game->levelcompleteScreen) || Shown(game->FreeRickshwa);
}

// Drops the fraction, so 12.9 m counts as 12 and the meter compares whole metres.
int WholeMetres(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Mathf::TruncToInt(engine::Vector3::Distance(a, b));
}

}  // namespace

// ---------------------------------------------------------------------------
// Before the first frame
// ---------------------------------------------------------------------------
void PlayerTriggerHandler::Start() {
    fairprice = 50;
    rb = GetComponent<engine::Rigidbody>();
    // The flag is static and outlives the component, so a ride left unfinished would otherwise
    // still count as running here.
    pickCustomer = false;
    engine::SetActiveIfAlive(Arrow, true);
    if (carpoints) {
        doorPosition = carpoints->DoorPosition;
        SittingPosition = carpoints->SittingPosition;
        ExitPosition = carpoints->ExitPosition;
    }
    // The second set supplies just its door; the seat and exit points come from the first set
    // whichever door is used.
    if (CarPoint2) secondDoorPosition = CarPoint2->DoorPosition;
    isHighSpeed = false;
    isAddFair = false;
    tempFair = 0;
    spawnScript = SpawnHandler::instance;
    if (GamePlayScript* game = Game()) parkingImg = game->parkingImg;
}

// A taxi without a vehicle controller reads as standing still, so it can neither speed nor crash
// hard.
float PlayerTriggerHandler::ForwardSpeed() const {
    if (auto* car = GetComponent<engine::VehicleController>()) return car->speed();
    return 0.0f;
}

void PlayerTriggerHandler::FixedUpdate() { speedBeforeStep_ = ForwardSpeed(); }

// ---------------------------------------------------------------------------
// Every frame: the speeding check, then the fare meter
// ---------------------------------------------------------------------------
void PlayerTriggerHandler::Update() {
    ClientRequirement* rules = GamePlayScript::clientRequirement.get();
    // The limit applies only while the current customer's requirements ask for it. isHighSpeed
    // then blocks another report until SpeedCooldown clears it, so steady speeding is punished
    // about every three seconds rather than every frame.
    if (!isHighSpeed && rules && rules->overspeed && ForwardSpeed() >= kOverSpeed) {
        PlayVoiceLine("slow-down", 0.5f, 0.5f);
        isHighSpeed = true;
        if (GamePlayScript* game = Game()) game->SpeedCheck();
        StartRoutine(SpeedCooldown());
        // The frame that reports speeding skips the fare meter; the meter carries on with the next
        // one.
        return;
    }
    engine::Transform* destination = SpawnHandler::TargetTrans.get();
    if (pickCustomer && destination && isAddFair) {
        const int d = WholeMetres(transform()->position(), destination->position());
        distanceCovered = d;
        // Each step needs the taxi closer than the stored distance, which then shrinks by 10. With
        // 500 stored, 499 m triggers a step and leaves 490, so the next one needs 489 m or less.
        // Driving away adds nothing, and ground covered twice is not charged twice.
        if (d < GamePlayScript::DistanceFromFinalPoint) {
            GamePlayScript::DistanceFromFinalPoint -= 10;
            // Closes the meter until CheckFairAgain has booked this step, so one routine at a time
            // adds to the fare.
            isAddFair = false;
            StartRoutine(CheckFairAgain());
        }
    }
}

// Books one fare step on the frame after Update found it, then reopens the meter. tempFair is the
// running total of the ride, and AddFair is handed that total rather than the increment.
engine::Routine PlayerTriggerHandler::CheckFairAgain() {
    co_await engine::NextFrame{};
    isAddFair = true;
    // Uses the distance already lowered by Update: 490 left at a price of 50 adds 9, the fraction
    // being lost. Steps far from the destination therefore add more than near ones. A price of
    // zero falls back to 50 to avoid dividing by zero.
    tempFair += GamePlayScript::DistanceFromFinalPoint / (fairprice != 0 ? fairprice : 50);
    if (GamePlayScript* game = Game()) game->AddFair(tempFair);
}

engine::Routine PlayerTriggerHandler::SpeedCooldown() {
    co_await engine::WaitForSeconds{3.0f};
    isHighSpeed = false;
}

// Holds `once` for 15 seconds, during which entering further "Traffic" volumes costs nothing.
engine::Routine PlayerTriggerHandler::RedLightCooldown() {
    once = true;
    co_await engine::WaitForSeconds{15.0f};
    once = false;
}

// ---------------------------------------------------------------------------
// Volumes
// ---------------------------------------------------------------------------
void PlayerTriggerHandler::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* volume = other->gameObject();
    GamePlayScript* game = Game();
    if (volume->CompareTag("coin")) {
        if (game) game->CoinsPick();
        // Hidden as soon as it is counted, so the same coin is not collected again; this happens
        // even without a game object to count it.
        volume->SetActive(false);
        if (game && game->CoinsParticles) {
            engine::GameObject* fx = engine::Instantiate(
                game->CoinsParticles, volume->transform()->position(), engine::Quaternion::identity());
            if (fx) {
                CoinsParticles = fx;
                // The effect is removed after two seconds, so effects do not pile up as coins are
                // collected.
                engine::Destroy(fx, 2.0f);
            }
        }
    }
    if (volume->CompareTag("water") && game) {
        engine::Debug::Log("The taxi fell into the water at " + volume->name());
        game->LevelFailed(FailCause::Water);
    }
    if (volume->CompareTag("ServiceStation")) {
        if (game) game->CheckRepairStatus();
    } else if (volume->CompareTag("GasStation")) {
        if (game) game->CheckFuleStatus();
    }
    if (volume->CompareTag("Traffic") && !once) {
        StartRoutine(RedLightCooldown());
        if (!minusXP) {
            const int xp = ProfileKeys::TotalXP.Get(GameConstants::_TotalCoins);
            // The loss is taken whole or not at all: a player with less than ConstMinusXP keeps
            // what they have, and one with exactly that amount pays it.
            if (xp >= ConstMinusXP && game) game->MinusXP(ConstMinusXP);
        }
    }
    // Entering only shows the gauge; filling it is left to OnTriggerStay and emptying it to
    // OnTriggerExit.
    if (volume->CompareTag("Customer") || volume->CompareTag("ReachPoint")) {
        if (parkingImg) parkingImg->gameObject()->SetActive(true);
        return;
    }
    if (volume->CompareTag("Hurdles")) {
        if (!once) {
            engine::Debug::Log("The taxi ran into the hurdle " + volume->name());
            if (game) game->LevelFailed(FailCause::RoadWorks);
            once = true;
        }
    } else if (volume->CompareTag("FinalPositionPath")) {
        // Passing a spot makes its destination the spawner's current one, so the spot entered last
        // decides.
        if (FinalPoint* spot = volume->GetComponent<FinalPoint>())
            if (spawnScript) spawnScript->CustomerFinalPosition = spot->FinalPosition;
    }
}

void PlayerTriggerHandler::OnTriggerStay(engine::Collider* other) {
    // Without the stop gauge there is no way to show progress: no pick-up, no drop-off.
    engine::Image* gauge = parkingImg.get();
    if (!other || !gauge) return;
    engine::GameObject* volume = other->gameObject();
    if (volume->CompareTag("VIP") || volume->CompareTag("Customer")) {
        // Measures the body's speed in any direction, unlike the speeding and crash checks.
        // Without a body the taxi counts as standing.
        const float bodySpeed = rb ? rb->velocity().magnitude() : 0.0f;
        // From empty, 20 steps of 0.05 fill the gauge. Moving at kStandStill or faster only pauses
        // it; the progress made so far is kept.
        if (bodySpeed < kStandStill) gauge->SetFillAmount(gauge->fillAmount() + 0.05f);
        // A full gauge is not enough: boarding waits while another customer is being served or the
        // last ride is still closing. The test repeats on each step, so the pick-up follows once
        // both have ended.
        if (Full(*gauge) && !pickCustomer && !RideClosing(Game())) PickUp(other);
    } else if (volume->CompareTag("ReachPoint")) {
        // Fills at a fifth of the pick-up rate, and with no speed condition: staying inside the
        // volume is what counts.
        gauge->SetFillAmount(gauge->fillAmount() + 0.01f);
        if (Full(*gauge)) DropOff(other);
    }
}

void PlayerTriggerHandler::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* volume = other->gameObject();
    GamePlayScript* game = Game();
    if (volume->CompareTag("Customer") || volume->CompareTag("ReachPoint")) {
        if (engine::Image* gauge = parkingImg.get()) {
            // Leaving early loses the progress, so the next stop starts from an empty gauge.
            gauge->SetFillAmount(0.0f);
            gauge->gameObject()->SetActive(false);
        }
    } else if (volume->CompareTag("GasStation")) {
        if (game) game->HideFuelPanel();
    } else if (volume->CompareTag("ServiceStation")) {
        if (game) game->HideDemagePanel();
    } else if (volume->CompareTag("Fail")) {
        engine::Debug::Log("The taxi left the play area " + volume->name());
        if (game) game->LevelFailed(FailCause::LeftPlayArea);
    }
}

// ---------------------------------------------------------------------------
// Pick-up and drop-off
// ---------------------------------------------------------------------------
void PlayerTriggerHandler::PickUp(engine::Collider* volume) {
    engine::Transform* parent = volume->transform()->parent();
    if (!parent) return;
    engine::GameObject* who = parent->gameObject();
    auto* data = who->GetComponent<CustomerData>();
    // A customer without its behaviour can never walk to the door: leave it waiting.
    if (!data) return;
    GamePlayScript* game = Game();

    customer = who;
    GamePlayScript::_currentCustomer = who;
    // From here on Update applies this customer's speed rule; GetOutRoutine clears it again. A
    // customer without requirements sets null, which turns the rule off.
    GamePlayScript::clientRequirement = who->GetComponent<ClientRequirement>();
    _customerData = data;

    // Gives the walker the same walkable areas as the game's own agent, so its path to the door
    // may cross the same ground.
    if (auto* walker = who->GetComponent<engine::NavMeshAgent>())
        if (game && game->agent) walker->areaMask = game->agent->areaMask;
    if (data->Character) data->Character->transform()->SetLocalRotation(engine::Quaternion::identity());
    startingPoint = volume->gameObject();

    isAddFair = true;
    if (carpoints && carpoints->mapPath) carpoints->mapPath->SetEnabled(true);
    pickCustomer = true;
    engine::SetActiveIfAlive(navPlane, true);
    if (data->animator) data->animator->Play("walk");

    // With the volume off, this customer cannot fill the gauge again. The gauge is hidden here as
    // well, without relying on an exit callback.
    volume->gameObject()->SetActive(false);
    if (parkingImg) parkingImg->gameObject()->SetActive(false);
    // The taxi must stand still while the customer walks to a door point; DelayCustomerGetIn or
    // PlayerDie releases it.
    Freeze(rb.get(), true);
    if (data->TaxiCall) data->TaxiCall->Stop();
    if (carpoints) engine::SetActiveIfAlive(carpoints->PointsController, false);

    // The nearer door: the customer walks round to the far side only when that is shorter.
    const engine::Vector3 from =
        data->Character ? data->Character->transform()->position() : who->transform()->position();
    auto doorDistance = [&from](const engine::Ref<engine::Transform>& door) {
        // A missing door counts as immensely far, so the other one wins if it exists.
        return door ? engine::Vector3::Distance(from, door->position()) : 1e9f;
    };
    // A tie goes to the first door: 2.1 m against 3.4 m picks it, 3.4 m against 2.1 m the second.
    // With neither door set, no target is assigned below.
    const bool nearSide = doorDistance(doorPosition) <= doorDistance(secondDoorPosition);
    if (nearSide && doorPosition) {
        doorPosition->gameObject()->SetActive(true);
        data->target = doorPosition;
        // The hand target goes with the chosen door, so each branch must set the pair together.
        data->SetIkpoint(ikRight.get());
    } else if (secondDoorPosition) {
        secondDoorPosition->gameObject()->SetActive(true);
        data->target = secondDoorPosition;
        data->SetSecondIkpoint(ikLeft.get());
    }
    data->SitingPos = SittingPosition;
    data->ExitPosition = ExitPosition;
    // Set after the target, seat and exit, so the customer has the whole route when it starts to
    // walk.
    data->move = true;
    data->SeePlayer = false;

    if (parkingImg) parkingImg->SetFillAmount(0.0f);
    if (game) {
        auto& waiting = game->customersList;
        // The customer no longer waits for a taxi. Left in the list, it would keep
        // PickPointsCustomers from seeing the list as empty.
        std::erase_if(waiting, [who](const engine::Ref<engine::GameObject>& c) { return c.get() == who; });
        engine::SetActiveIfAlive(game->rccButtons, false);
        game->CustomerPicked();
    }
}

// Ends the ride at the reach point. Clearing pickCustomer first stops the fare meter; the taxi is
// then frozen while GetOutRoutine lets the customer out.
void PlayerTriggerHandler::DropOff(engine::Collider* volume) {
    pickCustomer = false;
    engine::GameObject* reach = volume->gameObject();
    // Switched off before being destroyed, so the full gauge cannot trigger a second drop-off from
    // the same volume.
    reach->SetActive(false);
    if (parkingImg) parkingImg->gameObject()->SetActive(false);
    engine::SetActiveIfAlive(StopNavMesh, true);
    engine::Debug::Log("Called Stay Reach Point");
    Freeze(rb.get(), true);
    engine::Destroy(reach);
    StartRoutine(GetOutRoutine());
    // Passes the customer along, so the routine keeps to this one even if `customer` has changed
    // by the time it resumes.
    StartRoutine(EnableColliderLater(customer));
    if (GamePlayScript* game = Game()) engine::SetActiveIfAlive(game->rccButtons, false);
}

// Plays the exit in two stages: the customer gets out at once, the taxi is released and the
// completion effect starts after 2 seconds, and StopNavMesh is switched off 3 seconds later, 5 in
// all.
engine::Routine PlayerTriggerHandler::GetOutRoutine() {
    GamePlayScript* game = Game();
    PlayVoiceLine("thank-you", 0.5f, 0.3f);
    if (game) game->StopTimer(0);
    if (parkingImg) parkingImg->SetFillAmount(0.0f);
    if (CustomerData* data = _customerData.get()) {
        if (data->animator) data->animator->Play("ExitCar");
        data->SetEnabled(true);
        data->moveToExitPoint = true;
        data->GetoutFromCar();
    }
    co_await engine::WaitForSeconds{2.0f};
    // Ends the speed rule of this ride, and the next line clears the fare, before the taxi can
    // move again.
    GamePlayScript::clientRequirement = nullptr;
    tempFair = 0;
    // Looked up again because the game object may have gone during the wait.
    if ((game = Game())) game->StartRoutine(game->ShowCompleteEffect());
    Freeze(rb.get(), false);
    ActivePointController();
    co_await engine::WaitForSeconds{3.0f};
    engine::Debug::Log("ExitCarDonme");
    engine::SetActiveIfAlive(StopNavMesh, false);
}

// Turns the customer's collider on 2.5 seconds after the drop-off, half a second after
// GetOutRoutine frees the taxi. A customer destroyed meanwhile is skipped.
engine::Routine PlayerTriggerHandler::EnableColliderLater(engine::Ref<engine::GameObject> who) {
    co_await engine::WaitForSeconds{2.5f};
    if (who)
        if (auto* shape = who->GetComponent<engine::Collider>()) shape->SetEnabled(true);
}

// Calls off a boarding: frees the taxi, stops the meter and the customer, and hides the path, nav
// plane and both door points that PickUp may have switched on. The pick-up points return after 2
// seconds.
void PlayerTriggerHandler::PlayerDie() {
    Freeze(rb.get(), false);
    isAddFair = false;
    if (carpoints && carpoints->mapPath) carpoints->mapPath->SetEnabled(false);
    pickCustomer = false;
    engine::SetActiveIfAlive(navPlane, false);
    if (doorPosition) doorPosition->gameObject()->SetActive(false);
    if (secondDoorPosition) secondDoorPosition->gameObject()->SetActive(false);
    if (CustomerData* data = _customerData.get()) data->move = false;
    Invoke(&PlayerTriggerHandler::ActivePointController, 2.0f);
    engine::Debug::Log("Player Die Before Sit");
}

void PlayerTriggerHandler::ActivePointController() {
    if (carpoints) engine::SetActiveIfAlive(carpoints->PointsController, true);
}

// Static, so callers need no handler of their own: it goes through the selected taxi and does
// nothing if that, its handler or the plane is missing.
void PlayerTriggerHandler::HideNavPlane() {
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    if (!taxi) return;
    if (auto* handler = taxi->GetComponent<PlayerTriggerHandler>())
        if (handler->navPlane) handler->navPlane->SetActive(false);
}

// Finishes boarding: after 4 seconds the customer's object is hidden and the taxi, frozen since
// PickUp, can drive again. The taxi is released even if the customer has gone by then.
engine::Routine PlayerTriggerHandler::DelayCustomerGetIn(engine::Ref<engine::GameObject> who) {
    co_await engine::WaitForSeconds{4.0f};
    if (parkingImg) parkingImg->SetFillAmount(0.0f);
    if (who) who->SetActive(false);
    Freeze(rb.get(), false);
}

// ---------------------------------------------------------------------------
// Collisions and voices
// ---------------------------------------------------------------------------
void PlayerTriggerHandler::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* hit = collision.gameObject;
    if (!hit) return;
    GamePlayScript* game = Game();
    // The speed the taxi hit with (the contact has already slowed it); forward
    // only: backing into something is never a crash.
    const bool hard = speedBeforeStep_ > kCrashSpeed;
    // Vehicles and bicycles may scream at any contact, while a crash is counted only after a hard
    // hit. People and customers get no scream from here.
    if (hit->CompareTag("Vehicle")) {
        if (hard) {
            if (game) game->Crashed();
            if (pickCustomer) PlayVoiceLine("crazy", 0.5f, 0.5f);
        }
        Scream(hit, 0.12f);
    } else if (hit->CompareTag("Bcycle")) {
        if (hard && game) game->Crashed();
        Scream(hit, 0.4f);
    } else if (hit->CompareTag("People") || hit->CompareTag("Customer")) {
        if (hard && game) game->Crashed();
    }
}

// Needs a RagdollScript on the object that was hit, since its customer type selects the voice;
// without one the contact stays silent.
void PlayerTriggerHandler::Scream(engine::GameObject* hit, float volume) {
    auto* who = hit->GetComponent<RagdollScript>();
    SoundManager* sound = SoundManager::instance.get();
    if (!who || !sound) return;
    sound->PlayEffect(who->_customerType == CustomerType::female ? "FemaleScream" : "MaleScream", volume);
}

// Speaks for the customer of the current or latest ride, so nothing happens before the first
// pick-up. The two volumes balance the recordings: "thank-you" with 0.5 and 0.3 plays FemaleThanku
// at 0.3 or MaleThanku at 0.5.
void PlayerTriggerHandler::PlayVoiceLine(const char* line, float maleVolume, float femaleVolume) {
    SoundManager* sound = SoundManager::instance.get();
    engine::GameObject* served = customer.get();
    if (served) VoiceSubtitles::Say(line);  // the words too, for a player with the sound off
    if (!sound || !served) return;
    auto* voice = served->GetComponent<RagdollScript>();
    if (!voice) return;
    const bool female = voice->_customerType == CustomerType::female;
    // Copied into a string so that the comparisons below match the text; comparing the raw
    // pointers would compare addresses.
    const std::string which = line;
    const char* clip = nullptr;
    if (which == "slow-down")
        clip = female ? "SlowDownFemale" : "SlowDownMale";
    else if (which == "crazy")
        clip = female ? "CrazyFemale" : "CrazyMale";
    else if (which == "thank-you")
        clip = female ? "FemaleThanku" : "MaleThanku";
    // A line matching none of the three names has no clip and plays no sound, though it has
    // already gone to the subtitles.
    if (clip) sound->PlayEffect(clip, female ? femaleVolume : maleVolume);
}
