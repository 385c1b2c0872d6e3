// Fare, ride quality and rewards of the taxi gameplay: the fare label, the
// customer's mood and the penalties of a ride, the coin and experience badges,
// the ride-complete sequence with its payout, the double reward and the step
// back to driving.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameAmounts.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/CareerLevelProgress.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

namespace {

constexpr int kWarning = static_cast<int>(engine::ErrorSeverity::Warning);

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The text label of a HUD badge: its second child (or a label inside it).
engine::Text* BadgeLabel(const engine::Ref<engine::GameObject>& badge) {
    if (!badge || badge->transform()->childCount() < 2) return nullptr;
    return badge->transform()->GetChild(1)->gameObject()->GetComponentInChildren<engine::Text>(true);
}

engine::GameObject* BadgeDetail(const engine::Ref<engine::GameObject>& badge) {
    if (!badge || badge->transform()->childCount() < 2) return nullptr;
    return badge->transform()->GetChild(1)->gameObject();
}

// Mood by the counted crashes before this one: two crashes a step, "Angry" from six.
struct Mood {
    const char* word;
    int face;
};
constexpr Mood kMoods[] = {{"Happy", 0}, {"Scared", 1}, {"Sad", 2}, {"Angry", 3}};

// Runs one guarded step; an exception becomes a Warning error event with the step's prefix.
void GuardedStep(const char* prefix, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Data_Vey::SendError(kWarning, prefix, e.what());
    }
}

// A notice banner under `parent` for one second, kept in `slot` while it lives.
// A missing template or parent just skips the notice.
void ShowNotice(const engine::TemplateRef& notice, const engine::Ref<engine::GameObject>& parent,
                engine::Ref<engine::GameObject>& slot) {
    if (!notice || !parent) return;
    engine::GameObject* obj = engine::Instantiate(notice, parent->transform());
    slot = obj;
    engine::Destroy(obj, 1.0f);
}

// The career level of this level-mode run, from 0; -1 when none is in play.
int PlayedCareerLevel(const GamePlayScript& game) {
    const LevelPropertiesCareerMode* level = game.CurrentLevelProperties.get();
    if (!level) return -1;
    for (size_t i = 0; i < game.Levels.size(); ++i)
        if (game.Levels[i].get() == level->gameObject()) return static_cast<int>(i);
    return -1;
}

int CareerLevelCount(const GamePlayScript& game) { return static_cast<int>(game.Levels.size()); }

}  // namespace

// The ride's video offers go to the one rewarded-video door; the reward comes
// back through the dispatch (DoubleReward, FillFuelOnVideo, RepairCompleteOnVideo).
void GamePlayScript::RequestRewardedVideo(int purpose) { RewardedAdsController::Request(purpose); }

// ---------------------------------------------------------------------------
// Coins: the store is the one truth; the profile's cache follows every write.
// ---------------------------------------------------------------------------
void GamePlayScript::AddCoins(int a) { DatabaseManager::EarnCoins(a); }

void GamePlayScript::MinusCoins(int a) {
    int balance = ProfileKeys::Coins.Get();
    int after = std::max(0, engine::Mathf::SaturatingAdd(balance, -static_cast<int64_t>(a)));
    if (DatabaseManager* db = DatabaseManager::instance.get())
        db->SubtractCoins(Saturate(static_cast<int64_t>(balance) - after));
    else
        ProfileKeys::Coins.Set(after);
}

// ---------------------------------------------------------------------------
// Fare and ride quality
// ---------------------------------------------------------------------------
void GamePlayScript::AddFair(int fair) {
    SetLabel(FairText, std::to_string(fair));
    TotalFair = fair;
}

void GamePlayScript::Crashed() {
    if (NewcurrentMode != NewGameMode::CareerMode) return;
    if (PlayerTriggerHandler::pickCustomer) {
        int before = crashedCount;
        crashedCount = before + 1;
        if (before >= 0 && before < 8) {
            const Mood& mood = kMoods[before / 2];
            SetLabel(RideQualityText, mood.word);
            SetLabel(EmojiMode, mood.word);
            if (engine::InRange(smilies, mood.face)) {
                if (SmilieImgGameplay) SmilieImgGameplay->sprite = smilies[static_cast<size_t>(mood.face)];
                if (SmilieImg) SmilieImg->sprite = smilies[static_cast<size_t>(mood.face)];
            }
        }
        if (crashedCount > 7) crashedCount = 8;
    }
    ShowNotice(crashedPrefab, redLightParent, _crashedObj);
    MinusCoins(GameAmounts::kCrashPenalty);
    AddCrashDamage();
}

void GamePlayScript::SpeedCheck() {
    ShowNotice(SpeedPrefab, redLightParent, _speedObj);
    MinusCoins(GameAmounts::kSpeedingPenalty);
}

void GamePlayScript::SignaleCrossed() { ShowNotice(redlight, redLightParent, _tempredlightObj); }

void GamePlayScript::SignaleCrossedwithPanelty() {
    ShowNotice(redLightPanelty, redLightParent, _tempredlightObjPanelty);
    MinusCoins(GameAmounts::kRedLightPenalty);
}

// ---------------------------------------------------------------------------
// Coin and experience badges
// ---------------------------------------------------------------------------
void GamePlayScript::CoinsPick() {
    AddCoins(GameAmounts::kRoadCoin);
    SetLabel(coinsText, " " + std::to_string(DatabaseManager::CoinBalance()));
}

void GamePlayScript::ResetCoins() {
    engine::SetActiveIfAlive(Coins, false);
    StartRoutine(DelayCoins(0));
}

engine::Routine GamePlayScript::DelayCoins(int done) {
    co_await engine::WaitForSeconds{0.5f};
    engine::SetActiveIfAlive(Coins, true);
    if (done == 0) co_return;
    if (engine::GameObject* detail = BadgeDetail(Coins)) detail->SetActive(true);
    co_await engine::WaitForSeconds{1.2f};
    if (engine::GameObject* detail = BadgeDetail(Coins)) detail->SetActive(false);
}

void GamePlayScript::AddXP(int a) {
    // An absent total starts from the coin balance, as the profile always did.
    int total = ProfileKeys::TotalXP.Get(ProfileKeys::Coins.Get());
    ProfileKeys::TotalXP.Set(engine::Mathf::SaturatingAdd(total, a));
    engine::SetActiveIfAlive(XP, false);
    if (engine::Text* label = BadgeLabel(XP)) label->SetText("+" + std::to_string(a));
    StartRoutine(DelayXP(1));
}

void GamePlayScript::MinusXP(int a) {
    int total = ProfileKeys::TotalXP.Get(ProfileKeys::Coins.Get());
    if (total >= a) {
        ProfileKeys::TotalXP.Set(engine::Mathf::SaturatingAdd(total, -static_cast<int64_t>(a)));
        if (engine::Text* label = BadgeLabel(XP)) label->SetText("-" + std::to_string(a));
    }
    engine::SetActiveIfAlive(XP, false);
    StartRoutine(DelayXP(1));
}

void GamePlayScript::ResetXP() {
    engine::SetActiveIfAlive(XP, false);
    StartRoutine(DelayXP(0));
}

engine::Routine GamePlayScript::DelayXP(int done) {
    co_await engine::WaitForSeconds{0.5f};
    engine::SetActiveIfAlive(XP, true);
    if (done == 0) co_return;
    if (engine::GameObject* detail = BadgeDetail(XP)) detail->SetActive(true);
    co_await engine::WaitForSeconds{1.2f};
    if (engine::GameObject* detail = BadgeDetail(XP)) detail->SetActive(false);
}

// ---------------------------------------------------------------------------
// Ride complete
// ---------------------------------------------------------------------------
engine::Routine GamePlayScript::ShowCompleteEffect() {
    try {
        if (!AllEffects.empty()) engine::SetActiveIfAlive(AllEffects[0], true);
        // Real time: the effect plays out even while the game is paused.
        co_await engine::WaitForSecondsRealtime{3.0f};
        int delivered = ProfileKeys::CustomerDrop.Get();
        // An interstitial as the effect ends, whichever screen follows it.
        if (AdsMediatorManagerWex* ads = AdsMediatorManagerWex::instance.get())
            ads->ShowMediatorInterstitial();
        if (delivered < 2 || delivered % 2 != 0) {
            LevelComplete();
        } else if (!FreeRickshwa) {
            // Without the offer nothing would ever close it: pay at once.
            LevelComplete();
        } else {
            co_await engine::WaitForSecondsRealtime{1.0f};
            if (_canvas) _canvas->SetEnabled(false);
            engine::SetActiveIfAlive(FreeRickshwa, true);
        }
    } catch (const std::exception& e) {
        Data_Vey::SendError(kWarning, "GamePlayScript ShowCompleteEffect error ", e.what());
    }
}

void GamePlayScript::LevelComplete() {
    // Freeze the taxi: no drive, no sound.
    if (_canvas) _canvas->SetEnabled(true);
    if (engine::VehicleController* car = SpawnHandler::_carcontroller.get()) car->SetEnabled(false);
    allAudioSource.clear();
    if (engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get())
        for (engine::AudioSource* source : taxi->GetComponentsInChildren<engine::AudioSource>()) {
            source->SetEnabled(false);
            allAudioSource.emplace_back(source);
        }

    if (DoubleRewardBtn) DoubleRewardBtn->interactable = true;
    engine::SetActiveIfAlive(FairObject, false);
    engine::SetActiveIfAlive(levelcompleteScreen, true);
    if (!AllEffects.empty()) engine::SetActiveIfAlive(AllEffects[0], false);

    SetLabel(LevelCompleteCoinsText, std::to_string(TotalFair));
    SetLabel(DistanceTraveledText, std::to_string(TotalDistanceFromFinalPoint));
    crashedCount = 0;
    SetLabel(LevelCompleteTotalCoinsText, std::to_string(TotalFair));

    // Experience: from 100 up to the ride's distance; a ride of 100 m or less gives 100.
    int xp =
        TotalDistanceFromFinalPoint <= 100 ? 100 : engine::Random::Range(100, TotalDistanceFromFinalPoint);
    SetLabel(XpText, std::to_string(xp));
    ProfileKeys::TotalXP.Set(engine::Mathf::SaturatingAdd(ProfileKeys::TotalXP.Get(), xp));

    AddCoins(TotalFair);

    if (ProfileKeys::AchievementClaimed.Get(5) == 0) {
        int earnings = engine::Mathf::SaturatingAdd(ProfileKeys::GameEarnings.Get(), 1000);
        ProfileKeys::GameEarnings.Set(earnings);
        if (earnings > 4999) ProfileKeys::AchievementAvailable.Set(5, 1);
    }

    customerPickCount = engine::Mathf::SaturatingAdd(ProfileKeys::CustomerDrop.Get(), 1);
    ProfileKeys::CustomerDrop.Set(customerPickCount);
    if (ProfileKeys::AchievementClaimed.Get(0) == 0 && customerPickCount == 10)
        ProfileKeys::AchievementAvailable.Set(0, 1);
    if (ProfileKeys::AchievementClaimed.Get(4) == 0 && customerPickCount == 15)
        ProfileKeys::AchievementAvailable.Set(4, 1);
    if (customerPickCount == 3) {
        engine::Debug::Log("RateUs ShowRateUs Screen");
        Invoke(&GamePlayScript::ShowRateScreen, 2.0f);
    }

    // A taxi level ends at its delivery: the highest open level opens the next,
    // and Next plays the following open level (the menu after the last).
    if (NewcurrentMode == NewGameMode::LevelMode) {
        const int level = PlayedCareerLevel(*this);
        CareerLevelProgress::Complete(level, CareerLevelCount(*this));
        const bool more = CareerLevelProgress::NextOpenLevel(level, CareerLevelCount(*this)) >= 0;
        SetLabel(NextButtonText, more ? "Next level" : "Main menu");
    }

    Data_Vey::SendOpenWordEvent(ModeName, ProfileKeys::EnvironmentTime.Get(), customerPickCount);
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Complete,
                                           std::string("Mode ") + ModeEnumName(NewcurrentMode));
}

void GamePlayScript::ShowDoubleReward() { RequestRewardedVideo(5); }

void GamePlayScript::DoubleReward() {
    if (DoubleRewardBtn) DoubleRewardBtn->interactable = false;
    int reward = Saturate(2 * static_cast<int64_t>(TotalFair));
    AddCoins(reward);
    SetLabel(LevelCompleteTotalCoinsText, std::to_string(reward));
}

// ---------------------------------------------------------------------------
// Back to driving
// ---------------------------------------------------------------------------
void GamePlayScript::NextButtonClick() {
    engine::SetActiveIfAlive(loading, true);
    if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
    if (NewcurrentMode == NewGameMode::LevelMode) {
        // The level is over: the city opens again with the next open level, or the menu after the last.
        const int next =
            CareerLevelProgress::NextOpenLevel(PlayedCareerLevel(*this), CareerLevelCount(*this));
        if (next >= 0) {
            ProfileKeys::CurrentCareerLevel.Set(next);
            engine::Debug::Log("Career level " + std::to_string(next) + " next");
            engine::SceneLoader::LoadLevel(VehicleSelection::CurrentEnvName);
        } else {
            engine::Debug::Log("Career levels complete");
            engine::SceneLoader::LoadLevel("_MainMenu");
        }
        return;
    }
    Invoke(&GamePlayScript::ResetEmojiMode, 3.0f);
}

void GamePlayScript::ResetEmojiMode() {
    GuardedStep("Loading Exp ", [this] {
        if (loading) loading->SetActive(false);
        if (rccButtons) rccButtons->SetActive(true);
    });
    GuardedStep("RideQualityText ", [this] { SetLabel(RideQualityText, "Happy"); });
    GuardedStep("EmojiMode ", [this] { SetLabel(EmojiMode, "Happy"); });
    GuardedStep("SmilieImgGameplay ", [this] {
        if (SmilieImgGameplay && !smilies.empty()) SmilieImgGameplay->sprite = smilies[0];
    });
    GuardedStep("SmilyObj ", [this] { engine::SetActiveIfAlive(SmilyObj, false); });
    GuardedStep("SpawnHandler.instance ", [] {
        if (!SpawnHandler::instance) return;
        if (engine::VehicleController* car = SpawnHandler::_carcontroller.get()) car->SetEnabled(true);
    });
    GuardedStep("SpawnHandler.instance ", [this] {
        for (const engine::Ref<engine::AudioSource>& source : allAudioSource)
            if (source) source->SetEnabled(true);
    });
    engine::SetActiveIfAlive(rccButtons, true);
}

// ---------------------------------------------------------------------------
// Rating request
// ---------------------------------------------------------------------------
void GamePlayScript::ShowRateScreen() { engine::SetActiveIfAlive(rateScreen, true); }

void GamePlayScript::Rate() {
    // No system opener is wired into the engine yet: the address goes to the log, as in headless runs.
    engine::Debug::Log("Open URL " + GameConstants::_RateUs);
    engine::SetActiveIfAlive(rateScreen, false);
}

void GamePlayScript::NotNow() { engine::SetActiveIfAlive(rateScreen, false); }
