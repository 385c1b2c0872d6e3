/*
 * Runs one taxi drive from scene start to failure or exit. Awake reads the stored mode and
 * switches the matching objects on; Start then loads fuel and damage, lifts the loading cover and
 * launches the play-time loop. Failures funnel through ShowGameOver into a delayed routine that
 * opens the failed screen and freezes the game. Time scale and listener volume are global and
 * outlive the scene, so the code that changes them has counterparts that put them back. Damage
 * lives in this object and fuel in the vehicle controller; both return to the profile in
 * OnDisable.
 */
#include "game/taxi/GamePlayScript.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Find.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdMob.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameAmounts.h"
#include "game/data/PrefsManager.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/LoadNextScene.h"
#include "game/menu/SoundManager.h"
#include "game/menu/TimerScript.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

engine::Ref<GamePlayScript> GamePlayScript::_instance;
engine::Ref<engine::GameObject> GamePlayScript::_currentCustomer;
int GamePlayScript::TotalFair = 0;
int GamePlayScript::DistanceFromFinalPoint = 0;
int GamePlayScript::TotalDistanceFromFinalPoint = 0;

const char* GamePlayScript::ModeEnumName(NewGameMode m) {
    switch (m) {
        case NewGameMode::FreeMode:
            return "FreeMode";
        case NewGameMode::CareerMode:
            return "CareerMode";
        case NewGameMode::LevelMode:
            return "LevelMode";
    }
    // Reached when an integer outside the three enumerators was cast to the enum; it reads as free
    // mode, like the default case of SetupMode.
    return "FreeMode";
}

const char* ToString(NewGameMode m) { return GamePlayScript::ModeEnumName(m); }

namespace {

// Without a DatabaseManager the stored profile value is used, so Awake and Resume get a volume
// either way.
float SoundVolume() {
    return DatabaseManager::instance ? DatabaseManager::instance->GetSoundVolume()
                                     : ProfileKeys::SoundVolume.Get();
}

// Fractions are dropped, so 12.9 counts as 12. Play time is the difference of two such readings.
int WholeSeconds() { return engine::Mathf::TruncToInt(engine::Time::time()); }

// A stored fraction is outside input: clamp it to [0, 1]; not-a-number gives the default.
float StoredFraction(const IndexedProfileKey<float>& key, int vehicle) {
    float v = key.Get(vehicle);
    // Tested before the clamp because not-a-number compares false with both bounds and could pass
    // through a comparison-based clamp.
    if (std::isnan(v)) return key.fallback;
    return engine::Mathf::Clamp01(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------
void GamePlayScript::Awake() {
    // On the profile's first drive the vehicle gets zero damage and a full tank. This must come
    // before Start, where LoadVehicleCondition reads the same keys.
    if (ProfileKeys::FirstGameplayStart.Get() == 0) {
        ProfileKeys::FirstGameplayStart.Set(1);
        int vehicle = ConditionVehicleIndex();
        ProfileKeys::CarDamage.Set(vehicle, 0.0f);
        ProfileKeys::Fuel.Set(vehicle, 1.0f);
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopAllBackgroundSounds();
    // Pause and the failed screen leave the time scale at 0, which would stall the timed waits of
    // a new run.
    engine::Time::SetTimeScale(1.0f);
    _instance = this;
    // Sets NewcurrentMode, which the analytics event at the end of Awake reports, so it has to run
    // first.
    SetupMode(ProfileKeys::Mode.Get());
    unlockedMissionPlayerPrefs = ProfileKeys::UnlockedMission.Get();
    unlockedDrivingTestPlayerPrefs = ProfileKeys::UnlockedDrivingTest.Get();
    selectedMissionPlayerPrefs = ProfileKeys::SelectedMission.Get();
    selectedDrivingTestPLayerPrefs = ProfileKeys::SelectedDrivingTest.Get();
    // Pause mutes the listener and Restart does not unmute it, so the volume is set again here.
    engine::AudioListener::SetVolume(SoundVolume());
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Start,
                                           std::string("Mode ") + ModeEnumName(NewcurrentMode));
    PrefsManager::SetTryAnimal(0);
}

// Takes the raw stored number: 0 free, 1 career, 2 level mode. Only level mode activates an entry
// of Levels and fills CurrentLevelProperties.
void GamePlayScript::SetupMode(int mode) {
    engine::GameObject* coinsParent = nullptr;
    if (coinsText)
        if (engine::Transform* p = coinsText->transform()->parent()) coinsParent = p->gameObject();
    switch (mode) {
        case 0: {
            NewcurrentMode = NewGameMode::FreeMode;
            ModeName = "Free";
            Data_Vey::SendOpenWordEvent("Free", ProfileKeys::EnvironmentTime.Get(), 0);
            engine::SetActiveIfAlive(FreeModeCoins, true);
            if (coinsParent) coinsParent->SetActive(true);
            const int balance = DatabaseManager::CoinBalance();
            if (coinsText) coinsText->SetText(" " + std::to_string(balance));
            break;
        }
        case 1:
            NewcurrentMode = NewGameMode::CareerMode;
            ModeName = "Career";
            engine::SetActiveIfAlive(FreeModeCoins,
                                     false);  // the coin label stays: the balance shows in every mode
            break;
        case 2: {
            NewcurrentMode = NewGameMode::LevelMode;
            ModeName = "ParkingLevelMode";
            engine::SetActiveIfAlive(FreeModeCoins, false);  // the coin label stays, as in career
            int level = ProfileKeys::CurrentCareerLevel.Get();
            engine::Debug::Log("Current " + std::to_string(level));
            // With three levels a stored 7 becomes 0. With an empty list 0 is out of range as
            // well, which is why the range is tested again below; then no level is activated and
            // CurrentLevelProperties is not assigned.
            if (!engine::InRange(Levels, level)) {
                engine::Debug::Log("Career level " + std::to_string(level) +
                                   " does not exist; playing level 0");
                level = 0;
            }
            if (engine::InRange(Levels, level) && Levels[static_cast<size_t>(level)]) {
                engine::GameObject* root = Levels[static_cast<size_t>(level)].get();
                root->SetActive(true);
                CurrentLevelProperties = root->GetComponent<LevelPropertiesCareerMode>();
            }
            break;
        }
        default:
            // Any other stored value keeps free mode without its set-up.
            NewcurrentMode = NewGameMode::FreeMode;
            break;
    }
}

// ---------------------------------------------------------------------------
// Before the first frame
// ---------------------------------------------------------------------------
void GamePlayScript::Start() {
    // The city's environment loader: the scene content puts the gameplay over a city on every path.
    nextscene = engine::FindObjectOfType<LoadNextScene>();
    if (nextscene) nextscene->HideAssets();
    // On the wall clock: a failure or a pause in the first moments must not leave the cover up.
    StartRoutine([](engine::Ref<GamePlayScript> self) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{1.3f};
        // The scene may have gone during the wait, hence the test. The reference comes in as a
        // parameter, not a capture, because parameters are copied into the coroutine frame while
        // the lambda object dies at the end of the StartRoutine statement.
        if (self) self->HideAssets();
    }(engine::Ref<GamePlayScript>(this)));
    LoadVehicleCondition();
    // Static, so the totals of the previous run would otherwise carry over into this one.
    TotalFair = 0;
    TotalDistanceFromFinalPoint = 0;
    Invoke(&GamePlayScript::ActiveGamePlayAssets, 2.0f);
    // Must precede ChekcTime: with the default 0 the first slice would be measured from the zero
    // of the game clock.
    startTime = WholeSeconds();
    StartRoutine(ChekcTime());
    // Each call of RainEffect flips the rain, which starts off: on at 30 seconds, off at 80, on
    // again at 130.
    if (VehicleSelection::nightenv) InvokeRepeating(&GamePlayScript::RainEffect, 30.0f, 50.0f);
}

void GamePlayScript::OnEnable() { ShowBanner(); }

void GamePlayScript::OnDisable() {
    StoreVehicleCondition();
    HideBanner();
}

// ---------------------------------------------------------------------------
// Vehicle condition
// ---------------------------------------------------------------------------
int GamePlayScript::ConditionVehicleIndex() {
    // The vehicle in play, not the one the garage last browsed.
    if (SpawnHandler* spawner = SpawnHandler::instance.get()) return spawner->Taxi_number;
    if (DatabaseManager* db = DatabaseManager::instance.get()) return db->currentVehicle;
    return ProfileKeys::CurrentVehicle.Get();
}

// The dials are set last because they read CarDamageValue and the controller's tank. With no
// controller the stored fuel is not applied and the needle shows full.
void GamePlayScript::LoadVehicleCondition() {
    int vehicle = ConditionVehicleIndex();
    CarDamageValue = StoredFraction(ProfileKeys::CarDamage, vehicle);
    float fuel = StoredFraction(ProfileKeys::Fuel, vehicle);
    if (engine::VehicleController* car = SpawnHandler::_carcontroller.get()) car->fuelTank = fuel;
    SetDamageArrow();
    SetFuelNeedle();
}

void GamePlayScript::StoreVehicleCondition() {
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    int vehicle = ConditionVehicleIndex();
    ProfileKeys::CarDamage.Set(vehicle, CarDamageValue);
    // Without a controller there is no tank to read, so the stored fuel is left as it was; damage
    // is still written from the field.
    if (car) ProfileKeys::Fuel.Set(vehicle, car->fuelTank);
}

void GamePlayScript::SetDamageArrow() {
    // The dial is linear: damage 0.5 turns the arrow through half of kDamageDialDegrees. The field
    // keeps the positive angle and the transform gets its negative, with x and y preserved.
    DamageArrowRotation = CarDamageValue * GameAmounts::kDamageDialDegrees;
    if (DamageArrow) {
        engine::Vector3 e = DamageArrow->transform()->localEulerAngles();
        DamageArrow->transform()->SetLocalEulerAngles({e.x, e.y, -DamageArrowRotation});
    }
}

void GamePlayScript::SetFuelNeedle() {
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    fuelNeedleRotation = (car ? car->fuelTank : 1.0f) * GameAmounts::kFuelDialDegrees;
    if (fuelNeedle) {
        engine::Vector3 e = fuelNeedle->transform()->localEulerAngles();
        fuelNeedle->transform()->SetLocalEulerAngles({e.x, e.y, -fuelNeedleRotation});
    }
}

// ---------------------------------------------------------------------------
// Timer, failure, pause and navigation
// ---------------------------------------------------------------------------
void GamePlayScript::StartTimer(float timer) {
    if (auto* t = GetComponent<TimerScript>()) t->StartTimer(timer);
}
void GamePlayScript::ResumeTimer() {
    if (auto* t = GetComponent<TimerScript>()) t->StartTimer();
}
void GamePlayScript::StopTimer(int done) {
    if (auto* t = GetComponent<TimerScript>()) t->StopTimer(done);
}

void GamePlayScript::LevelFailed() { LevelFailed(FailCause::Unknown); }

// Buttons and timer are handled on every call, even after a first failure; only the screen and its
// cause are guarded, in ShowGameOver.
void GamePlayScript::LevelFailed(FailCause cause) {
    HideGPButtons();
    StopTimer(0);
    ShowGameOver(cause);
}

void GamePlayScript::ShowGameOver() { ShowGameOver(FailCause::Unknown); }

void GamePlayScript::ShowGameOver(FailCause cause) {
    // One failed screen and one Fail event per run, whichever hazard came first.
    if (failedStarted_) return;
    // Set now and not when the screen opens: a second hazard during the one-second wait of
    // FailedRoutine would otherwise start another routine and overwrite the cause.
    failedStarted_ = true;
    failCause = cause;
    StartRoutine(FailedRoutine());
}

// A customer aboard adds the lost fare to any cause: Water then reads "The taxi drove into the
// water. The fare is lost." For TimeUp the first sentence changes too.
GamePlayScript::FailText GamePlayScript::FailTextFor(FailCause cause, bool customerAboard) {
    FailText text;
    switch (cause) {
        case FailCause::TimeUp:
            text = {"Time's up",
                    customerAboard ? "Your customer could not wait any longer." : "The clock ran out."};
            break;
        case FailCause::Water:
            text = {"Splash!", "The taxi drove into the water."};
            break;
        case FailCause::RoadWorks:
            text = {"Wrecked!", "The taxi crashed into the road works."};
            break;
        case FailCause::LeftPlayArea:
            text = {"Off the map", "The taxi left the city."};
            break;
        case FailCause::Unknown:
            text = {"Ride over", "This run has ended."};
            break;
    }
    if (customerAboard) text.reason += " The fare is lost.";
    return text;
}

engine::Routine GamePlayScript::FailedRoutine() {
    co_await engine::WaitForSeconds{1.0f};
    // Told when shown: a customer who got in during the last second has lost the fare too.
    FailText text = FailTextFor(failCause, PlayerTriggerHandler::pickCustomer);
    if (failTitle) failTitle->SetText(text.title);
    if (failReason) failReason->SetText(text.reason);
    engine::SetActiveIfAlive(levelfailScreen, true);
    // Has to follow the wait above, which runs on scaled time and would not finish at scale 0.
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get()) taxi->SetActive(false);
    engine::Analytics::NewProgressionEvent(engine::ProgressionStatus::Fail,
                                           std::string("Mode ") + ModeEnumName(NewcurrentMode));
}

void GamePlayScript::HideGPButtons() {
    engine::SetActiveIfAlive(gpButtons, false);
    engine::SetActiveIfAlive(rccButtons, false);
}

void GamePlayScript::ShowGPButtons() {
    engine::SetActiveIfAlive(gpButtons, true);
    engine::SetActiveIfAlive(rccButtons, false);
}

// Scale 0 also holds the scaled waits, so the play-time loop and a pending failed screen stand
// still until Resume.
void GamePlayScript::Pause() {
    engine::Time::SetTimeScale(0.0f);
    engine::SetActiveIfAlive(pauseScreen, true);
    engine::AudioListener::SetVolume(0.0f);
}

void GamePlayScript::Resume() {
    // Read afresh instead of remembered from before the pause, so a volume changed in the meantime
    // takes effect.
    engine::AudioListener::SetVolume(SoundVolume());
    engine::Time::SetTimeScale(1.0f);
    engine::SetActiveIfAlive(pauseScreen, false);
}

void GamePlayScript::Restart() {
    engine::SetActiveIfAlive(loading, true);
    // The scale may be 0 from Pause or the failed screen and would persist into the loaded scene;
    // Home resets it for the same reason.
    engine::Time::SetTimeScale(1.0f);
    engine::Engine::Current().scenes().LoadSceneAsync(VehicleSelection::CurrentEnvName);
}

void GamePlayScript::Home() {
    engine::SetActiveIfAlive(loading, true);
    engine::Time::SetTimeScale(1.0f);
    engine::Engine::Current().scenes().LoadSceneAsync("_MainMenu");
}

// Holds the taxi still by making its body kinematic until OK_ButtonPressed releases it. The label
// is expected on the first child of the screen's first child; if it is absent the text is skipped
// and the screen still opens.
void GamePlayScript::ShowObjectiveScreen(const std::string& s) {
    if (engine::Rigidbody* body = SpawnHandler::_rigidbody.get()) body->SetIsKinematic(true);
    if (objectiveScreen && objectiveScreen->transform()->childCount() > 0) {
        engine::Transform* first = objectiveScreen->transform()->GetChild(0);
        if (first->childCount() > 0)
            if (auto* label = first->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                label->SetText(s);
    }
    engine::SetActiveIfAlive(objectiveScreen, true);
}

// Leaves the label text and the taxi's body as they are, unlike the overload that takes a string.
void GamePlayScript::ShowObjectiveScreen() { engine::SetActiveIfAlive(objectiveScreen, true); }

void GamePlayScript::OK_ButtonPressed() {
    engine::SetActiveIfAlive(objectiveScreen, false);
    engine::SetActiveIfAlive(Coins, true);
    engine::SetActiveIfAlive(XP, true);
    if (engine::Rigidbody* body = SpawnHandler::_rigidbody.get()) body->SetIsKinematic(false);
}

void GamePlayScript::StartCar() {
    if (engine::VehicleController* car = SpawnHandler::_carcontroller.get()) car->SetEnabled(true);
}

// 1 switches the traffic on and 0 off; any other value leaves it unchanged.
void GamePlayScript::ActiveTrafficFun(int stat) {
    if (stat == 1) engine::SetActiveIfAlive(TrafficData, true);
    if (stat == 0) engine::SetActiveIfAlive(TrafficData, false);
}

void GamePlayScript::PlayHorn() {
    if (SoundManager* sound = SoundManager::instance.get())
        if (engine::AudioSource* horn = sound->Horn.get()) horn->Play();
}

void GamePlayScript::HideAssets() { engine::SetActiveIfAlive(LoadingatStart, false); }

// Runs two seconds after Start, when SetupMode has already settled the mode that decides whether
// the pick points show.
void GamePlayScript::ActiveGamePlayAssets() {
    engine::SetActiveIfAlive(PickPoints, NewcurrentMode == NewGameMode::CareerMode);
    engine::SetActiveIfAlive(Signals, true);
}

void GamePlayScript::RainEffect() {
    isRain = !isRain;
    engine::SetActiveIfAlive(rain, isRain);
}

// The standard banner of the drive, through the ad facade (nothing without a mediation manager).
void GamePlayScript::ShowBanner() { AdMob::bannerShow(); }
void GamePlayScript::ActiveBanner() { ShowBanner(); }
void GamePlayScript::HideBanner() { AdMob::bannerHide(); }

void GamePlayScript::NormalMode() {
    if (_canvas) _canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
}

void GamePlayScript::ChangeToCameraMode() {
    if (_canvas) _canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
}

void GamePlayScript::activeScene() { engine::Engine::Current().scenes().SetActiveScene("City Day"); }

// ---------------------------------------------------------------------------
// Play time
// ---------------------------------------------------------------------------
engine::Routine GamePlayScript::ChekcTime() {
    for (;;) {
        for (int i = 0; i < 20; ++i) co_await engine::WaitForSeconds{1.0f};
        CalculateGameTime();
        if (ProfileKeys::AchievementClaimed.Get(3) != 0) co_return;
    }
}

// With 590 seconds stored and a slice of 20 the total is 610: achievement 1 becomes available
// unless claimed, while achievement 3 waits for 1200.
void GamePlayScript::CalculateGameTime() {
    gameTime = ProfileKeys::GameTime.Get();
    thisTime = WholeSeconds() - startTime;
    // Stops at the integer limit, since signed overflow is undefined and a wrapped total would
    // fall below both thresholds.
    gameTime = engine::Mathf::SaturatingAdd(gameTime, thisTime);
    ProfileKeys::GameTime.Set(gameTime);
    if (ProfileKeys::AchievementClaimed.Get(1) == 0 && gameTime >= 600)
        ProfileKeys::AchievementAvailable.Set(1, 1);
    if (ProfileKeys::AchievementClaimed.Get(3) == 0 && gameTime >= 1200)
        ProfileKeys::AchievementAvailable.Set(3, 1);
    // Opens the next slice here, so the same seconds are not added again on the next call.
    startTime = WholeSeconds();
}
