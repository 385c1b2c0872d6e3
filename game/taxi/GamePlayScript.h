#pragma once
// Controller of the taxi gameplay scene "_GamePlay": reads the mode from the
// profile and prepares the scene and HUD for it, loads the taxi's condition,
// counts play time, and offers pause, resume, restart and home. A run ends on
// failure with the failed screen. One per scene, published in `_instance`.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Canvas;
}  // namespace engine
class LoadNextScene;
class LevelPropertiesCareerMode;

enum class NewGameMode : int { FreeMode = 0, CareerMode = 1, LevelMode = 2 };

class GamePlayScript : public engine::Component {
public:
    static engine::Ref<GamePlayScript> _instance;
    static engine::Ref<engine::GameObject> _currentCustomer;
    static int TotalFair;
    static int DistanceFromFinalPoint;
    static int TotalDistanceFromFinalPoint;

    // Run state.
    NewGameMode NewcurrentMode = NewGameMode::FreeMode;
    std::string ModeName;
    engine::Ref<LevelPropertiesCareerMode> CurrentLevelProperties;
    int selectedMissionPlayerPrefs = 1, unlockedMissionPlayerPrefs = 1;
    int selectedDrivingTestPLayerPrefs = 1, unlockedDrivingTestPlayerPrefs = 1;
    int startTime = 0;  // game time (whole seconds) when the current play-time slice began
    int gameTime = 0;   // total play time as last stored
    int thisTime = 0;   // length of the last slice
    bool isRain = false;
    std::vector<engine::Ref<engine::GameObject>> customersList;
    engine::Ref<LoadNextScene> nextscene;
    float CarDamageValue = 0.0f;
    float DamageArrowRotation = 0.0f;
    float fuelNeedleRotation = 0.0f;

    // Scene references.
    engine::Ref<engine::GameObject> rccButtons, gpButtons;
    engine::Ref<engine::GameObject> levelfailScreen, levelcompleteScreen, pauseScreen, objectiveScreen, rateScreen;
    engine::Ref<engine::GameObject> loading, LoadingatStart;
    engine::Ref<engine::GameObject> Coins, XP, FreeModeCoins;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::GameObject> PickPoints, Signals, TrafficData, rain;
    std::vector<engine::Ref<engine::GameObject>> Levels;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> redLightParent, FreeRickshwa;
    std::vector<engine::Ref<engine::GameObject>> AllEffects;
    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::GameObject> fuelNeedle, DamageArrow;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartTimer(float timer);
    void ResumeTimer();
    void StopTimer(int done);
    void LevelFailed();
    void ShowGameOver();
    void HideGPButtons();
    void ShowGPButtons();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void ShowObjectiveScreen(const std::string& s);
    void ShowObjectiveScreen();
    void OK_ButtonPressed();
    void StartCar();
    void ActiveTrafficFun(int stat);
    void PlayHorn();
    void HideAssets();
    void ActiveGamePlayAssets();
    void RainEffect();
    void ShowBanner();
    void ActiveBanner();
    void HideBanner();
    void NormalMode();
    void ChangeToCameraMode();
    void activeScene();
    void CalculateGameTime();
    engine::Routine ChekcTime();

    // Vehicle condition (fuel and damage of the vehicle in play).
    void LoadVehicleCondition();
    void StoreVehicleCondition();
    void SetDamageArrow();
    void SetFuelNeedle();
    static int ConditionVehicleIndex();

    static const char* ModeEnumName(NewGameMode m);
    bool failedShown() const { return failedStarted_; }

private:
    engine::Routine FailedRoutine();
    engine::Routine RevealAddedEnvironment(std::shared_ptr<engine::AsyncOperation> op);
    void SetupMode(int mode);
    void AddEnvironmentIfMissing();
    bool failedStarted_ = false;
};

const char* ToString(NewGameMode m);
