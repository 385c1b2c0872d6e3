/*
 * Picks the first unowned vehicle when the panel is enabled, asks for a video on request, and on
 * reward stores ownership and selection before respawning the taxi. Closing, accepting and having
 * nothing to offer all end in HidePanelAndComplete, which hands the ride on to its payout.
 */
#include "game/taxi/FreeVehicleManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/data/PrefsManager.h"
#include "game/data/ProfileKeys.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

engine::Ref<FreeVehicleManager> FreeVehicleManager::Instance;

void FreeVehicleManager::Awake() { Instance = this; }

void FreeVehicleManager::OnEnable() {
    for (auto& visual : AllRickshwa) engine::SetActiveIfAlive(visual, false);
    ActiveRickshwa = false;
    // With RickshwaNumber {4, 6} and vehicle 4 owned, the loop stops at i = 1:
    // ActiveRickshwaNumber becomes 1, a list position, while the vehicle offered is 6.
    for (size_t i = 0; i < RickshwaNumber.size(); ++i) {
        if (ProfileKeys::VehicleOwned.Get(RickshwaNumber[i]) != 0) continue;
        if (i < AllRickshwa.size()) engine::SetActiveIfAlive(AllRickshwa[i], true);
        ActiveRickshwa = true;
        ActiveRickshwaNumber = static_cast<int>(i);
        return;
    }
    // Every rickshaw is owned: nothing to offer, the ride ends as usual.
    HidePanelAndComplete();
    engine::Debug::LogError("Disable Panel WithOut Save");
}

void FreeVehicleManager::ShowVideo() { RewardedAdsController::Request(kOfferVideo); }

void FreeVehicleManager::UnlockOnVideo() {
    // The flag is cleared once an offer is accepted, so a repeated reward cannot complete the ride
    // twice.
    if (!ActiveRickshwa || !engine::InRange(RickshwaNumber, ActiveRickshwaNumber)) {
        engine::Debug::Log("Rickshaw offer: no offer is showing");
        return;
    }
    const int v = RickshwaNumber[static_cast<size_t>(ActiveRickshwaNumber)];
    ProfileKeys::VehicleOwned.Set(v, 1);
    ProfileKeys::CurrentVehicle.Set(v);
    // The garage shows the vehicle in use when the player returns to it.
    if (DatabaseManager* db = DatabaseManager::instance.get()) db->currentVehicle = v;
    PrefsManager::SetTryRickshwa(1);
    ActiveRickshwa = false;
    HidePanelAndComplete();
    if (SpawnHandler* spawner = SpawnHandler::instance.get()) {
        spawner->SavePosition();
        spawner->SpawnTaxi();
    }
    // The event's suffix is the list position, not the vehicle index.
    Data_Vey::LogEvent("Unlock_Rickshwa_OnVideo_" + std::to_string(ActiveRickshwaNumber));
}

void FreeVehicleManager::Close() { HidePanelAndComplete(); }

// LevelComplete also turns the canvas back on, which ShowCompleteEffect disabled before showing
// this panel.
void FreeVehicleManager::HidePanelAndComplete() {
    gameObject()->SetActive(false);
    if (GamePlayScript* game = GamePlayScript::_instance.get()) game->LevelComplete();
}
