#include "content/game/AdServices.h"
#include "content/game/GameScenes.h"
#include "content/game/LoadingCover.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdsIds_Brasket.h"
#include "game/ads/CheckInternetPing_Brasket.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/firebasecall.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/menu/SoundManager.h"

namespace content {

void CreatePersistentServices() {
    // The event bridge first: everything after it may send log events.
    engine::GameObject::Create("firebasecall")->AddComponent<firebasecall>();
    auto* db = engine::GameObject::Create("DatabaseManager")->AddComponent<DatabaseManager>();
    db->moreGamesURL = GameConstants::_MoreApps;
    engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    engine::GameObject::Create("RewardedAdsController")->AddComponent<RewardedAdsController>();
    // The facade's fallback units, before the facade wakes; then the ad services and the probe.
    engine::GameObject::Create("AdsIds")->AddComponent<AdsIds_Brasket>();
    CreateAdServices();
    engine::GameObject::Create("CheckInternetPing")->AddComponent<CheckInternetPing_Brasket>();
    DecorateSceneLoader();
}

}  // namespace content
