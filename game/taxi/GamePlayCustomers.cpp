// The taxi controller's side of the customers: the request panel shown when a
// ride starts, the ride timer, and turning waiting or served customers into
// ordinary pedestrians.
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/Analytics.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficManager.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/PrefsManger.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

engine::Ref<ClientRequirement> GamePlayScript::clientRequirement;

namespace {

constexpr int kWalkableOnly = 1 << engine::NavMesh::kWalkableArea;
// The ride timer: whole seconds from 240 to 499.
constexpr int kRideSecondsMin = 240, kRideSecondsEnd = 500;

void FreezeTaxi(bool frozen) {
    if (engine::Rigidbody* body = SpawnHandler::_rigidbody.get()) body->SetIsKinematic(frozen);
}

// A customer's part, from its behaviour when it has one, else by the template's child name.
engine::GameObject* Part(engine::GameObject& who, const engine::Ref<engine::GameObject>* field,
                         const char* childName) {
    if (field && *field) return field->get();
    engine::Transform* child = who.transform()->Find(childName);
    return child ? child->gameObject() : nullptr;
}

engine::GameObject* Model(engine::GameObject& who) {
    auto* data = who.GetComponent<CustomerData>();
    return Part(who, data ? &data->Character : nullptr, "Character");
}

void StopTaxiCall(engine::GameObject& who) {
    auto* data = who.GetComponent<CustomerData>();
    engine::AudioSource* call = data ? data->TaxiCall.get() : nullptr;
    if (!call)
        if (engine::GameObject* go = Part(who, nullptr, "TaxiCall"))
            call = go->GetComponent<engine::AudioSource>();
    if (call) call->Stop();
}

void ResetModelRotation(engine::GameObject& who) {
    if (engine::GameObject* model = Model(who))
        model->transform()->SetLocalRotation(engine::Quaternion::identity());
}

void SetWalkBool(engine::GameObject& who) {
    engine::GameObject* model = Model(who);
    auto* a =
        model ? model->GetComponent<engine::Animator>() : who.GetComponentInChildren<engine::Animator>(true);
    if (a) a->SetBool("walk", true);
}

// Tag, walkable ground, and the walking AI: from here on the character is a
// pedestrian. Like the city's own pedestrians it rides on its agent with a
// kinematic body: a free body would fight the agent over the transform every
// step and the customer would crawl instead of walking away. It joins the
// city's crowd and is culled like the rest of it: left to walk on, every
// customer ever served would stay alive for the rest of the run, and its culler
// would lower a crowd count it never raised.
void BecomePedestrian(engine::GameObject& who) {
    who.SetTag("People");
    if (auto* body = who.GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(true);
    }
    if (auto* walker = who.GetComponent<engine::NavMeshAgent>()) {
        walker->areaMask = kWalkableOnly;
        walker->SetEnabled(true);
    }
    if (auto* ai = who.GetComponent<engine::CharacterAIControl>()) ai->SetEnabled(true);
    if (auto* character = who.GetComponent<engine::ThirdPersonCharacter>()) character->SetEnabled(true);
    if (engine::TrafficManager* crowd = engine::TrafficManager::Instance().get()) crowd->AdoptHuman(&who);
    if (auto* culler = who.GetComponent<engine::DestroyGameObject>()) culler->SetEnabled(true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Request panel
// ---------------------------------------------------------------------------
void GamePlayScript::ShowClientPanel() {
    if (PrefsManger::GetFirstTimeAd() != 1) PrefsManger::SetFirstTimeAd(1);
    engine::SetActiveIfAlive(clientPanelObject, true);
    FreezeTaxi(true);
}

void GamePlayScript::OK_ButtonPressedClientPanel() {
    engine::SetActiveIfAlive(clientPanelObject, false);
    engine::SetActiveIfAlive(FairObject, true);
    FreezeTaxi(false);
    engine::SetActiveIfAlive(rccButtons, true);
}

void GamePlayScript::CustomerSitInCar() {
    StartTimer(static_cast<float>(engine::Random::Range(kRideSecondsMin, kRideSecondsEnd)));
}

void GamePlayScript::ResetVehicleOnDieCustomer() {
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    if (auto* handler = taxi ? taxi->GetComponent<PlayerTriggerHandler>() : nullptr) handler->PlayerDie();
}

// ---------------------------------------------------------------------------
// Dismissal
// ---------------------------------------------------------------------------
void GamePlayScript::CustomerPicked() {
    // The picked customer has left the list already; everyone else gives up.
    for (const engine::Ref<engine::GameObject>& ref : customersList) {
        engine::GameObject* who = ref.get();
        if (!who) continue;
        auto* data = who->GetComponent<CustomerData>();
        engine::Destroy(Part(*who, data ? &data->CheckPoint : nullptr, "CheckPoint"));
        ResetModelRotation(*who);
        if (engine::GameObject* box = Part(*who, data ? &data->CheckingBox : nullptr, "CheckingBox"))
            box->SetActive(true);
        StopTaxiCall(*who);
        engine::Destroy(data);
        engine::Destroy(who->GetComponent<ClientRequirement>());
        SetWalkBool(*who);
        BecomePedestrian(*who);
    }
    customersList.clear();
}

void GamePlayScript::MovePlayerToPath() {
    engine::GameObject* who = _currentCustomer.get();
    if (!who) return;
    auto* data = who->GetComponent<CustomerData>();
    engine::Destroy(Part(*who, data ? &data->CheckPoint : nullptr, "CheckPoint"));
    if (engine::GameObject* box = Part(*who, data ? &data->CheckingBox : nullptr, "CheckingBox"))
        box->SetActive(true);
    StopTaxiCall(*who);
    ResetModelRotation(*who);
    if (data) {
        data->SeePlayer = false;
        // A declined customer walks off on its own; it must not keep heading for the door.
        data->move = false;
    }
    SetWalkBool(*who);
    if (auto* shape = who->GetComponent<engine::Collider>()) shape->SetEnabled(true);
    who->transform()->SetLocalScale(engine::Vector3::one());
    BecomePedestrian(*who);
}

// The customer has got out: the route line collapses onto the taxi, the
// customer walks away, and the career pick points come back if the scene has
// them. Each step reports its own failure and the next one still runs.
engine::Routine GamePlayScript::CustomerReachedRoutine() {
    try {
        SpawnHandler::instance->mapPath->ResetTarget();
    } catch (const std::exception& e) {
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Error), "Excaption at ResetTarget ",
                            e.what());
    }
    co_await engine::NextFrame{};
    try {
        BecomePedestrian(*_currentCustomer);
    } catch (const std::exception& e) {
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Error), "Excaption at _currentCustomer ",
                            e.what());
    }
    try {
        // The controller may have gone while the routine waited a frame.
        if (_instance->PickPoints) _instance->PickPoints->SetActive(true);
    } catch (const std::exception& e) {
        Data_Vey::SendError(static_cast<int>(engine::ErrorSeverity::Error), "Excaption at PickPoints ",
                            e.what());
    }
}
