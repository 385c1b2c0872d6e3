/*
 * Reports the level car's contacts to GameManagerScript, which owns the panels, score and level
 * end. Start hands the controller, the HUD input and the follow camera their references to this
 * car. After that the physics callbacks read an object's tag and pick the reaction. Falls run
 * through a small state machine of flags and a counter, while obstacles and the final spot go
 * through EndCutScene before the controller is told the result. The controller is looked up at
 * each use and may be absent, in which case the car's own part still runs.
 */
#include "game/levels/CarScript.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/OnBlink.h"
#include "game/levels/GameManagerScript.h"
#include "game/menu/SoundManager.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace {
constexpr float kCoinEffectSeconds = 2.0f;
constexpr float kPlaneBackSeconds = 1.0f;  // a plane that showed the chance panel shows again after this
constexpr int kParkingSwingDegrees = 140;  // the follow camera swings round to the car's front

// The object touched with that tag: the collider's own, or the body's it belongs to.
engine::GameObject* TaggedObject(const engine::Collision& collision, const char* tag) {
    // The collider's own object is tried first, so a tagged child collider is returned rather than
    // the body that carries it. The result is null when neither has the tag.
    engine::GameObject* own = collision.collider ? collision.collider->gameObject() : nullptr;
    if (own && own->CompareTag(tag)) return own;
    if (collision.gameObject && collision.gameObject->CompareTag(tag)) return collision.gameObject;
    return nullptr;
}

// Starts before the follow camera, which takes the car's view configuration in its own start step.
struct Order {
    Order() { engine::SetExecutionOrder<CarScript>(-50); }
} g_order;
}  // namespace

// Clears the three fall flags but leaves `chance` and the two single-call latches at their member
// values. The controller needs `levelCar` to read the remaining chances and to hide the car when
// the level ends.
void CarScript::Start() {
    finishFirstTime = false;
    VideoTime = false;
    finishLastTime = false;
    if (GameManagerScript* game = GameManagerScript::instance.get()) {
        game->BrakeLights = BrakeLights;
        game->vehicleNitro = vehicleNitro;
        game->levelCar = gameObject();
        // The HUD's controls drive this car.
        if (VehicleStandardInput* input = game->inp.get())
            input->target = GetComponent<engine::VehicleController>();
    }
    // The follow camera reads the view in its own start step, which runs after this one.
    if (CameraFollow* camera = CameraFollow::instance.get())
        camera->vehicleView = GetComponent<engine::VehicleViewConfig>();
}

void CarScript::OnCollisionEnter(const engine::Collision& collision) {
    GameManagerScript* game = GameManagerScript::instance.get();
    if (TaggedObject(collision, "pickpassenger") && game) game->PassengerPickFun();
    // A car resting against obstacles can report many contacts. The latch lets the first one
    // through, since another ShowGameOver would start a second fail sequence.
    if (engine::GameObject* obstacle = TaggedObject(collision, "hurdle"); obstacle && !isSingleCall) {
        OnBlink::BlinkIfPresent(obstacle);
        EndCutScene();
        if (game) game->ShowGameOver(LevelFailCause::Obstacle);
        engine::Debug::Log("LevelFailed");
        isSingleCall = true;
    }
}

void CarScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    GameManagerScript* game = GameManagerScript::instance.get();
    if (go->CompareTag("coin")) {
        if (game) game->CoinsPick();
        go->SetActive(false);
        if (game && game->CoinsParticles) {
            // The effect is a separate object, so it goes on playing after the coin is switched
            // off, and its own delayed destroy removes it.
            CoinsParticles = engine::Instantiate(game->CoinsParticles, go->transform()->position(),
                                                 engine::Quaternion::identity());
            engine::Destroy(CoinsParticles, kCoinEffectSeconds);
        }
    }
    if (go->CompareTag("point")) {
        // Keeps the checkpoint's transform, which still holds its position once the object is
        // inactive.
        VehicleManagerScript::lastpointPosition = go->transform();
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySfx(SoundManager::checkpointSound);
        go->SetActive(false);
    }
    // The two tags are easily confused: "Finish" marks a plane under the course that catches
    // falls, "FinishPoint" marks the goal.
    if (go->CompareTag("Finish")) FallPlane(*go);
    if (go->CompareTag("FinishPoint") && !SingleCompleteCall) FinishSpot(*go);
    if (go->CompareTag("hurdle")) ObstacleTrigger();
}

void CarScript::FallPlane(engine::GameObject& plane) {
    GameManagerScript* game = GameManagerScript::instance.get();
    // Tested first because the fifth fall sets both finishFirstTime and VideoTime. No timer brings
    // the plane back here; the controller shows it again through FinishPlane after a watched
    // video.
    if (VideoTime) {
        plane.SetActive(false);
        VideoTime = false;
        finishLastTime = true;
        if (game) {
            game->ActiveVideoPanel();
            game->FinishPlane = &plane;
        }
    } else if (!finishFirstTime) {
        plane.SetActive(false);
        // Must drop before CrashedPanel, which prints it: from 5, the first fall shows "4 chances
        // left", and the fifth leaves 0 and arms the video.
        chance -= 1;
        if (chance <= 0) {
            finishFirstTime = true;
            VideoTime = true;
        }
        if (game) {
            game->CrashedPanel();
            game->FinishPlane = &plane;
        }
        Invoke(&CarScript::ShowFinishPlaneAgain, kPlaneBackSeconds);
    } else if (finishLastTime) {
        plane.SetActive(false);
        finishLastTime = false;
        if (game) game->ShowGameOver(LevelFailCause::Fell);
    }
}

void CarScript::ShowFinishPlaneAgain() {
    if (GameManagerScript* game = GameManagerScript::instance.get())
        engine::SetActiveIfAlive(game->FinishPlane, true);
}

void CarScript::FinishSpot(engine::GameObject& spot) {
    SingleCompleteCall = true;
    // The child count is checked first because a spot without children has no child 0 to hide.
    if (spot.transform()->childCount() > 0) spot.transform()->GetChild(0)->gameObject()->SetActive(false);
    EndCutScene();
    GameManagerScript* game = GameManagerScript::instance.get();
    if (!game) return;
    engine::SetActiveIfAlive(game->Fireworks, true);
    game->ShowGameComplete();
}

void CarScript::ObstacleTrigger() {
    EndCutScene();
    if (GameManagerScript* game = GameManagerScript::instance.get())
        game->ShowGameOver(LevelFailCause::Obstacle);
    engine::Debug::Log("LevelFailed Trigger");
}

void CarScript::EndCutScene() {
    if (GameManagerScript* game = GameManagerScript::instance.get())
        engine::SetActiveIfAlive(game->Controls, false);
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        camera->mode = CameraFollow::Mode::SmoothFollow;
        camera->changeCamfor_Parking(kParkingSwingDegrees);
    }
    // A kinematic body no longer answers to forces or gravity, so the car stays where it is.
    // Nothing in this class makes it dynamic again.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}
