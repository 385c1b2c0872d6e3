/*
 * Controls one run of a stunt or parking level, from its set-up to the panel that ends it. Awake
 * publishes the instance, Start reads the level and mode from the profile, and Update runs the
 * clock while GameStart is set and GameComplete is not. Cars and buttons report events here. A
 * failure or completion raises GameComplete, which stops the clock, and starts a routine that
 * swaps the panels and hides the car. Coins gathered in the run reach the profile through
 * GrantReward.
 */
#include "game/levels/GameManagerScript.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMob.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/data/PrefsManager.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/CarScript.h"
#include "game/levels/LevelCounts.h"
#include "game/menu/SoundManager.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "game/vehicle/VehicleNitro1.h"

engine::Ref<GameManagerScript> GameManagerScript::instance;
// These statics outlive a scene, so Start sets them again for each run.
bool GameManagerScript::GameStart = false;
bool GameManagerScript::GameComplete = false;
float GameManagerScript::currentTime = GameManagerScript::kLevelSeconds;

namespace {

// Falls back to reading the profile key directly when no DatabaseManager exists.
float StoredSoundVolume() {
    return DatabaseManager::instance ? DatabaseManager::instance->GetSoundVolume()
                                     : ProfileKeys::SoundVolume.Get();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

const char* FailReasonText(LevelFailCause cause) {
    switch (cause) {
        case LevelFailCause::TimeUp:
            return "The clock ran out.";
        case LevelFailCause::Obstacle:
            return "The car hit an obstacle.";
        case LevelFailCause::Fell:
            return "The car fell off the course.";
        case LevelFailCause::Unknown:
            // Leaves the switch for the general sentence below, which also serves a value outside
            // the enum.
            break;
    }
    return "This run has ended.";
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and start
// ---------------------------------------------------------------------------
void GameManagerScript::Awake() {
    // Set in Awake so that the Start methods of other components, such as the car's, can already
    // find the controller.
    instance = this;
    // Pausing sets the global time scale and the listener volume to 0. Both are restored here so
    // that a new run cannot begin frozen or silent.
    engine::Time::SetTimeScale(1.0f);
    engine::SetActiveIfAlive(StartPoint, true);
    engine::AudioListener::SetVolume(StoredSoundVolume());
    PrefsManager::SetTryAnimal(0);
}

void GameManagerScript::OnEnable() { AdMob::bannerShow(); }
void GameManagerScript::OnDisable() { AdMob::bannerHide(); }

void GameManagerScript::Start() {
    if (SoundManager* sound = SoundManager::instance.get()) {
        // Other tracks are stopped before the level music starts; in the reverse order the stop
        // could silence the new track too.
        sound->StopAllBackgroundSounds();
        PlayLevelMusic(true);
    }
    GameStart = false;
    GameComplete = false;
    currentLevel = ProfileKeys::CurrentLevel.Get();
    Data_Vey::SendStuntModeStartEvent(currentLevel);
    currentTime = kLevelSeconds;
    // 1 is parking and 0 is stunt. It has to be read before ProgressionName is called. With
    // another value, none of the scene objects below are switched and no progression event is
    // sent.
    levelMode_ = ProfileKeys::LevelMode.Get();
    if (levelMode_ == 1) {
        engine::SetActiveIfAlive(myMainCamera, false);  // the course's start set-up shows it again
        engine::SetActiveIfAlive(StartPoint, false);
        engine::SetActiveIfAlive(EndPoint, false);
        engine::SetActiveIfAlive(StuntLevelStartEffect, false);
        engine::SetActiveIfAlive(PessangerBusPoint, false);
        engine::SetActiveIfAlive(ParkingBuildings, true);
        engine::Debug::Log("LevelMode 1");
        engine::SetActiveIfAlive(stuntDirectionalLight, false);
        engine::SetActiveIfAlive(ParkingDirectionLight, true);
        // Geometry more than 600 units from the camera is not drawn on a parking course.
        if (myMainCamera)
            if (auto* cam = myMainCamera->GetComponentInChildren<engine::Camera>(true))
                cam->farClipPlane = 600.0f;
        engine::SetActiveIfAlive(TimeBar, false);
        engine::SetActiveIfAlive(CoinBar, false);
        engine::SetActiveIfAlive(ResetButton, false);
        engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start, ProgressionName());
    } else if (levelMode_ == 0) {
        engine::SetActiveIfAlive(PessangerBusPoint, true);
        engine::Debug::Log("LevelMode 0");
        engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start, ProgressionName());
    }
    engine::Debug::Log("LevelMode " + std::to_string(levelMode_));
    isRevive = false;
}

// Level 3 in mode 1 gives "Mode Parking Level 3". A mode other than 1 gets the stunt wording, so
// callers test for 0 or 1 first.
std::string GameManagerScript::ProgressionName() const {
    return (levelMode_ == 1 ? "Mode Parking Level " : "Mode Stunt Level ") + std::to_string(currentLevel);
}

void GameManagerScript::PlayLevelMusic(bool on) {
    SoundManager* sound = SoundManager::instance.get();
    // Either the sound manager or its music source may be absent; the call then does nothing.
    engine::AudioSource* music = sound ? sound->stuntmodeSound.get() : nullptr;
    if (!music) return;
    if (on)
        music->Play();
    else
        music->Stop();
}

// ---------------------------------------------------------------------------
// Timer
// ---------------------------------------------------------------------------
void GameManagerScript::Update() {
    if (!GameStart || GameComplete) return;
    if (currentTime > 0.0f) {
        // The last step can pass zero: 0.01 left and a 0.02 second frame give -0.01, shown as "0 :
        // 00". The level then fails on the next frame.
        currentTime -= engine::Time::deltaTime();
        SetText(TimeText, ToMinuteSeconds(currentTime));
    } else {
        ShowGameOver(LevelFailCause::TimeUp);
        GameComplete = true;
    }
}

std::string GameManagerScript::ToMinuteSeconds(float time) {
    // The last frame can take the clock below zero (or a broken clock gives NaN): show the floor.
    if (!(time > 0.0f)) time = 0.0f;
    // The cap keeps the conversion within int range. 65.9 truncates to 65, which is 1 minute and 5
    // seconds, and the added zero gives "1 : 05".
    const int t = engine::Mathf::TruncToInt(std::min(time, 1.0e9f));
    const int minutes = t / 60, seconds = t % 60;
    return std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}

// ---------------------------------------------------------------------------
// End of the level
// ---------------------------------------------------------------------------
void GameManagerScript::ShowGameOver() { ShowGameOver(LevelFailCause::Unknown); }

// Shows the result at once and leaves the panel to FailedSequence. Each call plays the clip,
// starts a sequence and sends the fail events, which is why CarScript latches its obstacle
// collisions.
void GameManagerScript::ShowGameOver(LevelFailCause cause) {
    failCause = cause;
    SetText(failReason, FailReasonText(cause));
    if (SoundManager* sound = SoundManager::instance.get()) {
        PlayLevelMusic(false);
        sound->PlaySfx(SoundManager::levelfailedClip);
    }
    engine::SetActiveIfAlive(faildimage, true);
    GameComplete = true;
    engine::SetActiveIfAlive(Controls, false);
    StartRoutine(FailedSequence());
    Data_Vey::SendStuntModeFailEvent(currentLevel);
    if (levelMode_ == 0 || levelMode_ == 1)
        engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Fail, ProgressionName());
}

// The fail image stays up for 3 seconds in all, then the panel replaces it and the car disappears
// in the same step.
engine::Routine GameManagerScript::FailedSequence() {
    co_await engine::WaitForSeconds{1.0f};
    co_await engine::WaitForSeconds{2.0f};
    engine::SetActiveIfAlive(faildimage, false);
    engine::SetActiveIfAlive(FailedPanel, true);
    engine::SetActiveIfAlive(levelCar, false);
}

void GameManagerScript::ShowGameComplete() {
    engine::SetActiveIfAlive(Controls, false);
    if (SoundManager* sound = SoundManager::instance.get()) {
        PlayLevelMusic(false);
        sound->PlaySfx(SoundManager::levelCompleteClip);
    }
    GameComplete = true;
    StartRoutine(CompleteSequence());
    // Must be computed before GrantReward, which pays totalCoins, and before a later doubling,
    // which pays the same amount again.
    totalCoins = coinsCount + kLevelReward;
    SetText(completeCoinsText, std::to_string(coinsCount));
    SetText(completeRewardText, std::to_string(kLevelReward));
    SetText(completeTotalCoinsText, std::to_string(totalCoins));
    GrantReward();
    Data_Vey::SendStuntModeCompleteEvent(currentLevel);
}

// The image appears 3 seconds after completion and the panel at 4.5 seconds, when the car is
// hidden too.
engine::Routine GameManagerScript::CompleteSequence() {
    co_await engine::WaitForSeconds{3.0f};
    engine::SetActiveIfAlive(completeimage, true);
    co_await engine::WaitForSeconds{1.5f};
    engine::SetActiveIfAlive(CompletePanel, true);
    engine::SetActiveIfAlive(completeimage, false);
    if (levelMode_ == 0 || levelMode_ == 1)
        engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Complete, ProgressionName());
    engine::SetActiveIfAlive(levelCar, false);
}

void GameManagerScript::GrantReward() {
    // A parking level can be completed twice in one run (the passenger's drop-off and the
    // final spot): the coins, the unlock and the completion count are stored once.
    if (rewardGranted_) return;
    rewardGranted_ = true;
    DatabaseManager::EarnCoins(totalCoins);
    if (levelMode_ == 1) {
        const int open = ProfileKeys::ParkingLevel.Get();
        // With level 3 as the highest open, finishing 3 opens 4, while replaying 2 changes
        // nothing.
        if (currentLevel >= open)
            ProfileKeys::ParkingLevel.Set(engine::Mathf::SaturatingAdd(currentLevel, 1));
    } else if (levelMode_ == 0) {
        totalLevels = ProfileKeys::StuntLevelsOpen.Get();
        // Completing the newest open level opens one more: with 4 open, finishing 4 gives 5 and
        // finishing 2 gives nothing. The second test stops the count at the last stunt level.
        if (totalLevels == currentLevel && totalLevels != LevelCounts::kStunt)
            ProfileKeys::StuntLevelsOpen.Set(engine::Mathf::SaturatingAdd(totalLevels, 1));
    }
    ProfileKeys::MyLevelsCount1.Set(engine::Mathf::SaturatingAdd(ProfileKeys::MyLevelsCount1.Get(), 1));
}

// ---------------------------------------------------------------------------
// Falls, the chance panel and the video revive
// ---------------------------------------------------------------------------
void GameManagerScript::CrashedPanel() {
    engine::SetActiveIfAlive(Controls, false);
    // CarScript has already taken off this fall's chance, so the number shown is what remains. At
    // 0 the text announces the video, because the next fall opens that offer.
    if (CarScript* car = levelCar ? levelCar->GetComponent<CarScript>() : nullptr)
        SetText(chanceText, car->chance > 1    ? std::to_string(car->chance) + " chances left"
                            : car->chance == 1 ? "1 chance left"
                                               : "The next fall needs a video to carry on");
    engine::SetActiveIfAlive(chancePanel, true);
}

void GameManagerScript::ContinueAfterChance() {
    engine::SetActiveIfAlive(chancePanel, false);
    // The car goes back before the controls return, so the player cannot steer it from where it
    // fell.
    ResetLevelCar();
    engine::SetActiveIfAlive(Controls, true);
}

void GameManagerScript::ActiveVideoPanel() {
    // A revive earlier in the run does not count for this offer; an older count still
    // running must not end the level over this one.
    isRevive = false;
    // A nonzero handle means a count is still running; VideoCountdown sets it to 0 when it ends.
    if (countdown_) StopRoutine(countdown_);
    engine::SetActiveIfAlive(ResetVideoPanel, true);
    countdown_ = StartRoutine(VideoCountdown());
}

engine::Routine GameManagerScript::VideoCountdown() {
    // Shows 5 down to 0 with a second after each number, so the offer lasts 6 seconds, not 5.
    for (int n = 5; n >= 0; --n) {
        SetText(VideoCountText, std::to_string(n));
        co_await engine::WaitForSeconds{1.0f};
    }
    countdown_ = 0;
    engine::SetActiveIfAlive(ResetVideoPanel, false);
    // A watched video does not stop this routine. It sets isRevive, and the count then ends
    // without failing the level.
    if (!isRevive) ShowGameOver(LevelFailCause::Fell);
}

// Asking for the video changes nothing in the run; the revive happens in
// ResetVehicleOnVideoWatched.
void GameManagerScript::WatchVideoToReset() { RewardedAdsController::Request(kRevivePurpose); }

void GameManagerScript::ResetVehicleOnVideoWatched() {
    // Has to be set before the running countdown ends, since that is when the flag is tested.
    isRevive = true;
    engine::SetActiveIfAlive(ResetVideoPanel, false);
    ResetLevelCar();
    // The fall that opened the offer left its plane hidden. It comes back after the car has been
    // reset, ready to catch the next fall.
    engine::SetActiveIfAlive(FinishPlane, true);
}

void GameManagerScript::WatchVideoToDoubleCoins() { RewardedAdsController::Request(kDoubleCoinsPurpose); }

void GameManagerScript::DoubleCashReward() {
    // Pays the level's total once more, once: a second reward report pays nothing.
    if (!rewardGranted_) return;
    if (doubleCoinsButton) doubleCoinsButton->interactable = false;
    if (coinsDoubled_) return;
    coinsDoubled_ = true;
    // With a total of 150 the label shows 300, but 150 is paid here because GrantReward has
    // already paid the first 150.
    SetText(completeTotalCoinsText, std::to_string(engine::Mathf::SaturatingAdd(totalCoins, totalCoins)));
    DatabaseManager::EarnCoins(totalCoins);
}

void GameManagerScript::ResetLevelCar() {
    // The vehicle manager owns the reset to the last checkpoint.
    if (VehicleManagerScript* manager = VehicleManagerScript::instance.get())
        manager->ResetVehicle();
    else
        engine::Debug::Log("GameManager: no vehicle manager to reset the level car");
}

void GameManagerScript::ResetClicked() { ResetLevelCar(); }

// ---------------------------------------------------------------------------
// Course events
// ---------------------------------------------------------------------------
void GameManagerScript::CoinsPick() {
    // Counts for this run; the profile's balance does not change until the level is completed. The
    // sum stops at the integer limit instead of overflowing.
    coinsCount = engine::Mathf::SaturatingAdd(coinsCount, kCoinValue);
    SetText(coinsPickText, std::to_string(coinsCount));
}

void GameManagerScript::PassengerPickFun() {
    engine::SetActiveIfAlive(passengerPickpanel, true);
    Invoke(&GameManagerScript::HidePassengerBanner, 2.0f);
}

void GameManagerScript::HidePassengerBanner() { engine::SetActiveIfAlive(passengerPickpanel, false); }

void GameManagerScript::Fading() {
    engine::SetActiveIfAlive(FadePanel, true);
    // The panel hides itself after 1.5 seconds, so callers need not switch it off.
    Invoke(&GameManagerScript::HideFadePanel, 1.5f);
}

void GameManagerScript::HideFadePanel() { engine::SetActiveIfAlive(FadePanel, false); }

void GameManagerScript::HideLights() { engine::SetActiveIfAlive(BrakeLights, false); }

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------
void GameManagerScript::NextClicked() {
    // Picks the length of the current level list. In another mode TotalLevel keeps the value it
    // had.
    if (levelMode_ == 0) TotalLevel = LevelCounts::kStunt;
    if (levelMode_ == 1) TotalLevel = LevelCounts::kParking;
    if (currentLevel < TotalLevel) {
        currentLevel += 1;
        // Stored before loading because the same scene is loaded again and its Start takes the
        // level from the profile. LevelMode is left as it is, so the next level stays in the same
        // mode.
        ProfileKeys::CurrentLevel.Set(currentLevel);
        engine::Debug::Log("Level Continue...");
        StartRoutine(LoadNextScene("StuntLevel"));
    } else {
        engine::Debug::Log("Level Complete...");
        StartRoutine(LoadNextScene("_MainMenu"));
    }
}

void GameManagerScript::RestartClicked() {
    // The button may be pressed while the game is paused with time at 0, so time is set running
    // before LoadNextScene begins its wait. The stored level is untouched, and the same one loads
    // again.
    engine::Time::SetTimeScale(1.0f);
    StartRoutine(LoadNextScene("StuntLevel"));
}

void GameManagerScript::HomeClicked() {
    engine::Time::SetTimeScale(1.0f);
    StartRoutine(LoadNextScene("_MainMenu"));
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait. The short wait gives the loading panel a
// chance to be drawn before loading begins.
engine::Routine GameManagerScript::LoadNextScene(std::string levelName) {
    engine::SetActiveIfAlive(Loading, true);
    co_await engine::WaitForSeconds{0.1f};
    engine::SceneLoader::LoadLevel(levelName);
}

// ResumeGame reverses each of these steps, so a change to one needs its counterpart in the other.
void GameManagerScript::pausebuttonclicked() {
    PlayLevelMusic(false);
    engine::SetActiveIfAlive(PauseDialouge, true);
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    AdMob::bannerHide();
}

void GameManagerScript::ResumeGame() {
    engine::SetActiveIfAlive(PauseDialouge, false);
    PlayLevelMusic(true);
    // Takes the stored volume, not the one heard before the pause, so a setting changed in the
    // meantime applies.
    engine::AudioListener::SetVolume(StoredSoundVolume());
    engine::Time::SetTimeScale(1.0f);
    AdMob::bannerShow();
}

void GameManagerScript::LikeClicked() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
    // Recorded as soon as the store page is requested, whether or not the player leaves a rating.
    ProfileKeys::AlreadyRated.Set(1);
    engine::SetActiveIfAlive(RateusPanel, false);
}

void GameManagerScript::ActiveBrakeLights(bool status) { engine::SetActiveIfAlive(BrakeLights, status); }

void GameManagerScript::PressureBrake(bool status) {
    // Goes through the nitro component's static instance, whereas NosClick uses the reference that
    // the car passed on in its Start.
    if (VehicleNitro1* nitro = VehicleNitro1::instance.get()) nitro->PressureBrake(status);
}

void GameManagerScript::NosClick(bool nosStatus) {
    VehicleNitro1* nitro = vehicleNitro.get();
    // Empty until a car has registered itself, and for a car with no nitro component assigned; the
    // button then has no effect.
    if (!nitro) return;
    if (nosStatus)
        nitro->NitroButtonClickedDown1();
    else
        nitro->NitroButtonClickedUp1();
}
