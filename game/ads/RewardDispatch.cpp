// The grant of a watched rewarded video: `Data_Vey::RewardedAdWatched`, called
// on the main thread by the rewarded source that showed the video, once per
// earned reward. The purpose code the requesting screen stored in
// `Data_Vey::AdType` picks the reward; the reward is the completion operation
// of the screen that asked for it. Every screen is looked up as the grant
// runs, because the player may have left it while the video played: a screen
// that is gone grants nothing and says so in the debug log. The profile
// (codes 1 and 7) is always there. `AdType` is left as it is, so a second
// reward reported for the same request is granted again.
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/levels/GameManagerScript.h"
#include "game/menu/LevelSelectionScript.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ModeUnlockHandler.h"
#include "game/menu/StoreScript.h"
#include "game/menu/VehicleSelection.h"
#include "game/menu/WatchVideoStore.h"
#include "game/taxi/FreeVehicleManager.h"
#include "game/taxi/GamePlayScript.h"

namespace {

constexpr int kVideoCoins = 1000, kSmallVideoCoins = 500;

void Granted(int code, const std::string& what) {
    engine::Debug::Log("Rewarded video watched (purpose " + std::to_string(code) + "): " + what);
}

void NotGranted(int code, const std::string& target) {
    engine::Debug::Log("Rewarded video watched (purpose " + std::to_string(code) + "): " + target +
                       " is not open; nothing granted");
}

// Calls `op` on the live target, or reports it missing; true when granted.
template <class T>
bool Grant(int code, T* target, const char* targetName, void (T::*op)(), const char* opName) {
    if (!target) {
        NotGranted(code, targetName);
        return false;
    }
    (target->*op)();
    Granted(code, std::string(targetName) + "." + opName);
    return true;
}

void Coins(int code, int amount) {
    DatabaseManager::EarnCoins(amount);
    Granted(code, std::to_string(amount) + " coins");
}

}  // namespace

void Data_Vey::RewardedAdWatched() {
    const int code = AdType.load();
    switch (code) {
        case 1:
            Coins(code, kVideoCoins);
            return;
        case 2:
            Grant(code, VehicleSelection::instance.get(), "VehicleSelection",
                  &VehicleSelection::UpdateCoinsTextOnWatchAd, "UpdateCoinsTextOnWatchAd");
            return;
        case 3:
            Grant(code, GamePlayScript::_instance.get(), "GamePlayScript",
                  &GamePlayScript::RepairCompleteOnVideo, "RepairCompleteOnVideo");
            return;
        case 4:
            Grant(code, GamePlayScript::_instance.get(), "GamePlayScript", &GamePlayScript::FillFuelOnVideo,
                  "FillFuelOnVideo");
            return;
        case 5:
            Grant(code, GamePlayScript::_instance.get(), "GamePlayScript", &GamePlayScript::DoubleReward,
                  "DoubleReward");
            return;
        case 6:
            Grant(code, StoreScript::instance.get(), "StoreScript", &StoreScript::WatchStatus, "WatchStatus");
            return;
        case 7:
            Coins(code, kSmallVideoCoins);
            return;
        case 8:
            Grant(code, GameManagerScript::instance.get(), "GameManagerScript",
                  &GameManagerScript::ResetVehicleOnVideoWatched, "ResetVehicleOnVideoWatched");
            return;
        case 9:
            Grant(code, MainMenu::instance.get(), "MainMenu", &MainMenu::DoubleDailyReward,
                  "DoubleDailyReward");
            return;
        case 10:
            Grant(code, GameManagerScript::instance.get(), "GameManagerScript",
                  &GameManagerScript::DoubleCashReward, "DoubleCashReward");
            return;
        case 11:
            Grant(code, FreeVehicleManager::Instance.get(), "FreeVehicleManager",
                  &FreeVehicleManager::UnlockOnVideo, "UnlockOnVideo");
            return;
        case 12:
            Grant(code, engine::FindObjectOfType<ModeUnlockHandler>(), "ModeUnlockHandler",
                  &ModeUnlockHandler::UnlockParkingMode, "UnlockParkingMode");
            return;
        case 13:
            Grant(code, engine::FindObjectOfType<ModeUnlockHandler>(), "ModeUnlockHandler",
                  &ModeUnlockHandler::UnlockFreeMode, "UnlockFreeMode");
            return;
        case 14:
            if (Grant(code, VehicleSelection::instance.get(), "VehicleSelection",
                      &VehicleSelection::TryAnimal, "TryAnimal"))
                LogEvent("RewardedGiven_TryVehicles");
            return;
        case 15:
            if (Grant(code, VehicleSelection::instance.get(), "VehicleSelection",
                      &VehicleSelection::WatchStatus, "WatchStatus"))
                LogEvent("RewardedGiven_TryVehicles");
            return;
        case 16:
            if (Grant(code, LevelSelectionScript::instance.get(), "LevelSelectionScript",
                      &LevelSelectionScript::UnlockonVideo, "UnlockonVideo"))
                LogEvent("RewardedGiven_UnlockLevel");
            return;
        case 17:
            if (Grant(code, LevelSelectionScript::instance.get(), "LevelSelectionScript",
                      &LevelSelectionScript::PlayonVideo, "PlayonVideo"))
                LogEvent("RewardedGiven_ToPlayLevel");
            return;
        case WatchVideoStore::kPurposeCode:
            Grant(code, WatchVideoStore::_instance.get(), "WatchVideoStore",
                  &WatchVideoStore::WatchVideoCompleted, "WatchVideoCompleted");
            return;
        default:
            // Nothing asked for a video (0) or a code nobody defined: no reward.
            engine::Debug::Log("Rewarded video watched (purpose " + std::to_string(code) +
                               "): no reward for this purpose");
            return;
    }
}
