#include "game/menu/StoreScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"

engine::Ref<StoreScript> StoreScript::instance;

namespace {
void SetLabel(const std::vector<engine::Ref<engine::Text>>& labels, size_t i, const std::string& text) {
    if (i < labels.size())
        if (engine::Text* label = labels[i].get()) label->SetText(text);
}
}  // namespace

void StoreScript::Start() {
    ShowBalance(money.get());
    instance = this;
    for (size_t i = 0; i < reward.size(); ++i) SetLabel(rewardText, i, std::to_string(reward[i]));
    ShowProgress();
}

void StoreScript::OnEnable() {
    // The page is shown again: counts and balance may have changed while it was away.
    if (instance.get() != this) return;  // not started yet: Start shows them
    ShowBalance(money.get());
    ShowProgress();
}

void StoreScript::ShowRewardedAd(int no) {
    CurrentVideoNo = no;
    RewardedAdsController::Request(kPurposeCode);
}

void StoreScript::WatchStatus() {
    const int no = CurrentVideoNo;
    if (!HasOffer(no)) {
        engine::Debug::Log("Store offer " + std::to_string(no) + " does not exist: nothing granted");
        return;
    }
    int watched = engine::Mathf::SaturatingAdd(WatchedFor(no), 1);
    // At least the count, not exactly it: an offer whose count was lowered since
    // (or a second reward for one video) still pays instead of never again.
    if (watched >= numberOfvideo[static_cast<size_t>(no)]) {
        const int coins = reward[static_cast<size_t>(no)];
        DatabaseManager::EarnCoins(coins);
        watched = 0;
    }
    ProfileKeys::OfferVideosWatched.Set(no, watched);
    ShowBalance(cashtext.get());
    ShowProgress();
    if (refreshHeader) refreshHeader();
}

int StoreScript::WatchedFor(int no) { return std::max(0, ProfileKeys::OfferVideosWatched.Get(no)); }

bool StoreScript::HasOffer(int no) const {
    return no >= 0 && static_cast<size_t>(no) < numberOfvideo.size() &&
           static_cast<size_t>(no) < reward.size();
}

void StoreScript::ShowProgress() {
    for (size_t i = 0; i < numberOfvideo.size() && i < progressText.size(); ++i)
        SetLabel(progressText, i,
                 std::to_string(WatchedFor(static_cast<int>(i))) + "/" + std::to_string(numberOfvideo[i]));
}

void StoreScript::ShowBalance(engine::Text* label) {
    if (label) label->SetText(std::to_string(DatabaseManager::CoinBalance()));
}
