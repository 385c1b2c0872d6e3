#include "game/menu/WatchVideoStore.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"

engine::Ref<WatchVideoStore> WatchVideoStore::_instance;
int WatchVideoStore::wV1 = 0;
int WatchVideoStore::wV2 = 0;
int WatchVideoStore::wV3 = 0;
int WatchVideoStore::wV4 = 0;
int WatchVideoStore::wV5 = 0;
int WatchVideoStore::wV10 = 0;

const WatchVideoStore::Tier* WatchVideoStore::FindTier(int videos) {
    for (const Tier& t : kTiers)
        if (t.videos == videos) return &t;
    return nullptr;
}

int& WatchVideoStore::Counter(int videos) {
    switch (videos) {
        case 1:
            return wV1;
        case 2:
            return wV2;
        case 3:
            return wV3;
        case 4:
            return wV4;
        case 5:
            return wV5;
        default:
            return wV10;
    }
}

engine::Text* WatchVideoStore::Label(int videos) const {
    switch (videos) {
        case 1:
            return watchVideo1.get();
        case 2:
            return watchVideo2.get();
        case 3:
            return watchVideo3.get();
        case 4:
            return watchVideo4.get();
        case 5:
            return watchVideo5.get();
        default:
            return watchVideo10.get();
    }
}

int WatchVideoStore::Stored(int videos) { return std::max(0, ProfileKeys::WatchVideoTier.Get(videos)); }

void WatchVideoStore::Awake() { _instance = this; }

void WatchVideoStore::OnEnable() { Init_WatchVideos(); }

void WatchVideoStore::WatchVideoAd(int a) {
    if (FindTier(a)) GameConstants::watchVideoAdCount = a;
}

void WatchVideoStore::ShowRewardedAd() { RewardedAdsController::Request(kPurposeCode); }

void WatchVideoStore::WatchVideoCompleted() {
    const Tier* tier = FindTier(GameConstants::watchVideoAdCount);
    if (!tier) return;
    // From the profile, not the mirror: the video may end before the page was
    // ever shown in this run, and a stored count must not be lost to a stale 0.
    int count = engine::Mathf::SaturatingAdd(Stored(tier->videos), 1);
    // At least the tier's count: a count stored past it (or a second reward for
    // one video) pays instead of never paying again.
    if (count >= tier->videos) {
        DatabaseManager::EarnCoins(tier->coins);
        count = 0;
    }
    Counter(tier->videos) = count;
    ProfileKeys::WatchVideoTier.Set(tier->videos, count);
    Init_WatchVideos();
    if (refreshHeader) refreshHeader();
}

void WatchVideoStore::Init_WatchVideos() {
    for (const Tier& t : kTiers) {
        int& counter = Counter(t.videos);
        counter = Stored(t.videos);
        if (engine::Text* label = Label(t.videos))
            label->SetText(std::to_string(counter) + "/" + std::to_string(t.videos));
    }
}
