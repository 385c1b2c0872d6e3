/*
 * Runs the pick-up as a chain of states held in ispark, boarded_ and isSit. Awake creates the
 * passenger and Start links it with the seating of the selected car, while the trigger callbacks
 * set ispark and Update turns that into bar fill. A full bar leads to Board, whose Boarding
 * routine plays the walk and finally sets isSit, which lets Update slide the holder to its seat.
 * On arrival the component disables itself and a delayed activeIk finishes the job. The seats are
 * copied once in Start, so the car has to be selected by then; with no seats the slide never
 * begins.
 */
#include "game/levels/PassengerSitScript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraFollow.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/GameManagerScript.h"
#include "game/levels/IKScriptPassenger.h"
#include "game/levels/LevelCarInputs.h"
#include "game/levels/PassengerIkPoints.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/vehicle/VehicleManagerScript.h"

engine::Ref<PassengerSitScript> PassengerSitScript::instance;

namespace {

// Looked up afresh at each use, and null when no car is selected or the car has no seating
// component, so each caller tests the result.
CharacterSittingScript* CarSeating() {
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    return car ? car->GetComponent<CharacterSittingScript>() : nullptr;
}

bool IsLevelCar(const engine::Collider* other) {
    if (!other) return false;
    // The car's colliders sit on its parts; the tag is on the car, which owns the body.
    const engine::Rigidbody* body = other->attachedRigidbody();
    return other->gameObject()->CompareTag("Player") || (body && body->gameObject()->CompareTag("Player"));
}

}  // namespace

engine::GameObject* PassengerSitScript::BarShown() const {
    engine::Image* bar = ParkingBar.get();
    if (!bar) return nullptr;
    // A fill inside its gauge's frame shows and hides with the frame.
    engine::Transform* frame = bar->transform()->parent();
    // Only a direct parent that carries an Image counts as the frame; otherwise the bar's own
    // object is switched.
    return frame && frame->gameObject()->GetComponent<engine::Image>() ? frame->gameObject()
                                                                       : bar->gameObject();
}

int PassengerSitScript::NextPassengerNumber(int stored) {
    return stored >= 0 && stored < kModels - 1 ? stored + 1 : 0;
}

void PassengerSitScript::Awake() {
    ispark = false;
    instance = this;
    const int stored = ProfileKeys::PassengerNum.Get();
    randomNum = NextPassengerNumber(stored);
    if (stored < 0 || stored >= kModels)
        engine::Debug::Log("Passenger: stored number " + std::to_string(stored) +
                           " is out of range; starting again at 0");
    // Stored before the checks below, so the number moves on for the next run even if no model can
    // be created in this one.
    ProfileKeys::PassengerNum.Set(randomNum);
    if (passengers.empty() || !Passenger) return;
    // The modulo keeps the index valid when fewer than five models are listed: number 4 with three
    // models picks index 1.
    const engine::TemplateRef& model = passengers[randomNum % passengers.size()];
    engine::GameObject* created = engine::Instantiate(model, Passenger->transform());
    if (!created) return;
    created->transform()->SetLocalPosition(engine::Vector3::zero());
    // This turn and the 90 degrees given to the holder at the seat add up to 360, so the seated
    // model ends up with the seat's own rotation.
    created->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 270.0f, 0.0f));
    tempPassenger = created;
}

void PassengerSitScript::Start() {
    isSit = false;
    if (GameManagerScript* controller = GameManagerScript::instance.get())
        ParkingBar = controller->ParkingBar;
    if (CharacterSittingScript* seating = CarSeating()) {
        passengerPosition = seating->passengerPosition;
        // The seating refers to the holder until Board replaces it with the model itself.
        seating->Passenger = Passenger;
        seating->tempPassenger = tempPassenger;
    }
}

void PassengerSitScript::OnDestroy() {
    // A spot created later may already have taken over the reference, so it is cleared only if it
    // still points here.
    if (instance.get() == this) instance.reset();
}

// Uses the same number that chose the model, wrapped to the seats the car has: number 3 in a car
// with two seats gives seat 1. Null when the car supplied no seats.
engine::Transform* PassengerSitScript::Seat() const {
    if (passengerPosition.empty()) return nullptr;
    return passengerPosition[randomNum % passengerPosition.size()].get();
}

void PassengerSitScript::Update() {
    const float dt = engine::Time::deltaTime();
    // At 0.7 per second an empty bar needs about 1.43 seconds of parking to fill, and it drains at
    // the same rate once ispark is false. After boarding the bar is left alone, so the zero set by
    // Board stays.
    if (engine::Image* bar = ParkingBar.get(); bar && !boarded_)
        bar->SetFillAmount(bar->fillAmount() + (ispark ? kBarRate : -kBarRate) * dt);

    if (!isSit) return;
    engine::Transform* seat = Seat();
    engine::GameObject* holder = Passenger.get();
    if (!seat || !holder) return;
    engine::Transform* t = holder->transform();
    // MoveTowards stops at the target instead of overshooting, which lets the equality test below
    // succeed. The car is kinematic during the slide, so physics does not push the seat away
    // meanwhile; one unit of distance takes 2 seconds.
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), seat->position(), kSlideSpeed * dt));
    if (!(t->position() == seat->position())) return;

    // Seated: ride along with the car, and give the car back to the player.
    isSit = false;
    // This call must still arrive after the component is disabled at the end of this method,
    // because activeIk is what shows the HUD controls again, 3.5 seconds after the passenger is
    // seated.
    Invoke(&PassengerSitScript::activeIk, kSeatedIkDelay);
    engine::SetActiveIfAlive(passengerPickBox, false);
    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get())
        t->SetParent(car->transform(), true);
    // The model sits a quarter turn inside its holder (it faced the car at the spot): face along the seat.
    t->SetRotation(seat->rotation() * engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Undoes the kinematic state set in Board, so physics moves the car again.
    if (engine::Rigidbody* body = VehicleManagerScript::rigidbody.get()) body->SetIsKinematic(false);
    LevelCarInputs::Release();
    if (CharacterSittingScript* seating = CarSeating()) seating->passengerAboard = true;
    SetEnabled(false);
}

void PassengerSitScript::OnTriggerStay(engine::Collider* other) {
    // boarded_ is never reset, so a spot boards one passenger and ignores the car from then on.
    if (boarded_ || !IsLevelCar(other)) return;
    ispark = true;
    if (engine::GameObject* shown = BarShown(); shown && !shown->activeSelf()) shown->SetActive(true);
    // The full bar is tested here and not in Update, so boarding can start only while the car is
    // reported inside the volume.
    if (engine::Image* bar = ParkingBar.get(); bar && bar->fillAmount() >= 1.0f) Board();
}

// Clears the flag for whichever collider leaves; if the car is still inside, its next
// OnTriggerStay sets it again.
void PassengerSitScript::OnTriggerExit(engine::Collider*) { ispark = false; }

// Freezes the scene for the walk: hides the bar and the controls, puts the car exactly on the
// spot, hides the spot and starts both routines. The flag goes up first so that later trigger
// calls cannot start a second boarding.
void PassengerSitScript::Board() {
    boarded_ = true;
    GameManagerScript* controller = GameManagerScript::instance.get();
    if (engine::Image* bar = ParkingBar.get()) bar->SetFillAmount(0.0f);
    if (engine::GameObject* shown = BarShown()) shown->SetActive(false);
    if (controller) engine::SetActiveIfAlive(controller->Controls, false);
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        camera->mode = CameraFollow::Mode::SmoothFollow;
        camera->changeCamfor_Parking(140);
    }

    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get()) {
        car->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        // Keeps the car from rolling or being pushed off the spot until Update releases it at the
        // seat.
        if (engine::Rigidbody* body = VehicleManagerScript::rigidbody.get()) body->SetIsKinematic(true);
    }
    VehicleManagerScript::lastpointPosition = transform();

    // The spot is hidden piece by piece, since its object has to stay active for Update and for
    // the routines started below.
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(false);
    const auto& children = transform()->children();
    if (!children.empty()) children.front()->gameObject()->SetActive(false);
    if (CharacterSittingScript* seating = CarSeating()) seating->Passenger = tempPassenger;

    // The two routines run side by side. RemoveBody acts at 4.0 seconds and Boarding sets isSit at
    // 1.9 + 0.4 + 1.0 + 1.0 = 4.3 seconds, so the model has lost its rigidbody and box collider
    // shortly before the slide begins.
    StartRoutine(Boarding());
    StartRoutine(RemoveBody());
}

engine::Routine PassengerSitScript::Boarding() {
    engine::Animator* animator =
        tempPassenger ? tempPassenger->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (animator) animator->SetBool("idletocar", true);
    co_await engine::WaitForSeconds{1.9f};
    // The animator is fetched again because the model may have been destroyed during the wait; the
    // seating is looked up again below for the same reason.
    if (engine::Animator* a =
            tempPassenger ? tempPassenger->GetComponentInChildren<engine::Animator>(true) : nullptr)
        a->SetBool("sitCar", true);
    co_await engine::WaitForSeconds{0.4f};
    CharacterSittingScript* seating = CarSeating();
    if (Passenger)
        if (auto* hand = Passenger->GetComponentInChildren<IKScriptSingleHand>(true)) {
            hand->isLeft = false;
            // Without a seating component the target is cleared, so no old point stays in use.
            hand->rightPoint = seating ? seating->rightHandPessanger : engine::Ref<engine::Transform>();
            hand->ikActive = true;
            hand->SetEnabled(true);
        }
    co_await engine::WaitForSeconds{1.0f};
    seating = CarSeating();
    if (engine::Animator* door = seating ? seating->rightDoor.get() : nullptr) {
        door->SetEnabled(true);
        door->CrossFade("DoorOpen", 1.0f);
    }
    // Gives the door's one-second cross-fade time to finish before the passenger starts to move.
    co_await engine::WaitForSeconds{1.0f};
    // Hands over to Update, which slides the holder from the next time it runs.
    isSit = true;
}

engine::Routine PassengerSitScript::RemoveBody() {
    co_await engine::WaitForSeconds{kBodyRemoval};
    if (engine::GameObject* model = tempPassenger.get()) {
        if (auto* body = model->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
        if (auto* box = model->GetComponent<engine::BoxCollider>()) engine::Destroy(box);
    }
}

// Swaps the one-handed reach used at the door for the full seated pose. The seat's points are
// copied before the pose is enabled; a seat without PassengerIkPoints leaves the pose with the
// targets it already had.
void PassengerSitScript::activeIk() {
    if (Passenger)
        if (auto* hand = Passenger->GetComponentInChildren<IKScriptSingleHand>(true)) hand->SetEnabled(false);
    if (engine::GameObject* model = tempPassenger.get())
        if (auto* pose = model->GetComponentInChildren<IKScriptPassenger>(true)) {
            // The limbs hold on to the points of the seat the passenger took.
            if (engine::Transform* seat = Seat())
                if (auto* points = seat->gameObject()->GetComponent<PassengerIkPoints>()) {
                    pose->rightPoint = points->rightPoint;
                    pose->leftPoint = points->leftPoint;
                    pose->Lfoot = points->Lfoot;
                    pose->RFoot = points->RFoot;
                }
            pose->ikActive = true;
            pose->SetEnabled(true);
            _ikScriptPassenger = pose;
        }
    if (engine::Animator* barrier = barierAnim.get()) barrier->SetEnabled(true);
    if (GameManagerScript* controller = GameManagerScript::instance.get())
        engine::SetActiveIfAlive(controller->Controls, true);
}
