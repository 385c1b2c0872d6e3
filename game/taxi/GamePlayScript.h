#pragma once
// Controller of the taxi gameplay scene "_GamePlay": reads the mode from the
// profile and prepares the scene and HUD for it, loads the taxi's condition,
// counts play time, and offers pause, resume, restart and home. A run ends on
// failure with the failed screen. One per scene, published in `_instance`.
#include <string>
#include <vector>

#include "engine/core/Component.h"

#include "engine/core/Template.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class Image;
class NavMeshAgent;
struct Sprite;
class Text;
}  // namespace engine
class ClientRequirement;
class LoadNextScene;
class LevelPropertiesCareerMode;

enum class NewGameMode : int { FreeMode = 0, CareerMode = 1, LevelMode = 2 };

// Why a run failed, as the failed screen tells the player. Unknown: a caller that gave no cause.
enum class FailCause : int { Unknown, TimeUp, Water, RoadWorks, LeftPlayArea };

class GamePlayScript : public engine::Component {
public:
    static engine::Ref<GamePlayScript> _instance;
    static engine::Ref<engine::GameObject> _currentCustomer;
    static int TotalFair;
    static int DistanceFromFinalPoint;
    static int TotalDistanceFromFinalPoint;
    static engine::Ref<ClientRequirement> clientRequirement;  // the served customer's; null between rides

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
    engine::Ref<engine::GameObject> levelfailScreen, levelcompleteScreen, pauseScreen, objectiveScreen,
        rateScreen;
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

    // --- Fare, ride quality and rewards (GamePlayRewards.cpp) ------------------
    int crashedCount = 0;                                     // counted crashes of the current ride, 0..8
    int customerPickCount = 0;                                // deliveries of the profile after this one
    std::vector<std::shared_ptr<engine::Sprite>> smilies;     // 0 happy, 1 scared, 2 sad, 3 angry
    engine::Ref<engine::Text> EmojiMode, RideQualityText;     // mood word: driving display, complete screen
    engine::Ref<engine::Image> SmilieImgGameplay, SmilieImg;  // mood face: driving display, complete screen
    engine::Ref<engine::GameObject> SmilyObj;                 // the mood display during a ride
    engine::Ref<engine::GameObject> FairObject;               // the fare panel
    engine::Ref<engine::Text> FairText;
    engine::Ref<engine::Text> LevelCompleteCoinsText, DistanceTraveledText, XpText,
        LevelCompleteTotalCoinsText;
    engine::Ref<engine::Button> DoubleRewardBtn;
    engine::Ref<engine::Text> NextButtonText;  // the complete screen's Next label (level mode names its step)
    engine::TemplateRef redlight, redLightPanelty, crashedPrefab, SpeedPrefab;  // notices
    engine::Ref<engine::GameObject> _tempredlightObj, _tempredlightObjPanelty, _crashedObj, _speedObj;
    std::vector<engine::Ref<engine::AudioSource>> allAudioSource;  // the taxi's, muted on the complete screen
    engine::TemplateRef CoinsParticles;                            // the effect of a picked road coin
    // Sets Data_Vey::AdType to `purpose` and asks RewardedAdsController for the
    // video; the dispatch grants it through DoubleReward (5), FillFuelOnVideo (4)
    // or RepairCompleteOnVideo (3). With no video to show, nothing is granted.
    static void RequestRewardedVideo(int purpose);

    void AddFair(int fair);
    void Crashed();
    void MinusCoins(int a);
    void SpeedCheck();
    void SignaleCrossed();
    void SignaleCrossedwithPanelty();
    void CoinsPick();
    void AddCoins(int a);
    void ResetCoins();
    engine::Routine DelayCoins(int done);
    void AddXP(int a);
    void MinusXP(int a);
    void ResetXP();
    engine::Routine DelayXP(int done);
    engine::Routine ShowCompleteEffect();
    void LevelComplete();
    void ShowDoubleReward();
    void DoubleReward();
    void NextButtonClick();
    void ResetEmojiMode();
    void ShowRateScreen();
    void Rate();
    void NotNow();

    // --- Vehicle condition (GamePlayCondition.cpp) -----------------------------
    engine::Ref<engine::GameObject> FuelPanel, FullFuelPanel, DemagePanel, CarUptoDatePanel, StorePanel;
    engine::Ref<engine::Text> fuelPrice, repairPrice;
    // Share of the tank a second at full throttle: 0.1 / 62 empties it in about ten minutes.
    static constexpr float kFuelRate = 0.1f, kTankCapacity = 62.0f;

    void Update() override;  // fuel use, the needle, the empty-tank dialog
    void ConsumeFuel(float throttle, float dt);
    void AddCrashDamage();
    int FuelPriceNow() const;
    int RepairPriceNow() const;
    void CheckFuleStatus();
    void HideFuelPanel();
    void FuelFillOnCoins();
    void WatchVideoToFillFuelCar();
    void FillFuelOnVideo();
    void CrossClickedFuelDialouge();
    void CheckRepairStatus();
    void HideDemagePanel();
    void RepairCarOnCoins();
    void WatchVideoToRepairCar();
    void RepairCompleteOnVideo();
    void CrossClickedRepairDialouge();

    // --- Request panel and customers (GamePlayCustomers.cpp) --------------------
    engine::Ref<engine::GameObject> clientPanelObject;  // the request panel (has a ClientPanel)
    engine::Ref<engine::GameObject> VipCarPanel;
    engine::Ref<engine::Image> parkingImg;    // the radial stop gauge
    engine::Ref<engine::NavMeshAgent> agent;  // reference agent whose area mask boarding customers use

    void ShowClientPanel();
    void OK_ButtonPressedClientPanel();
    void CustomerPicked();
    void MovePlayerToPath();
    engine::Routine CustomerReachedRoutine();  // run on the customer's component
    void CustomerSitInCar();
    void ResetVehicleOnDieCustomer();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartTimer(float timer);
    void ResumeTimer();
    void StopTimer(int done);
    void LevelFailed();
    void ShowGameOver();
    // The same, naming the cause on the failed screen; the first failure of a run keeps its cause.
    void LevelFailed(FailCause cause);
    void ShowGameOver(FailCause cause);
    // The failed screen's title and reason for a cause; a customer aboard also loses the fare.
    struct FailText {
        std::string title, reason;
    };
    static FailText FailTextFor(FailCause cause, bool customerAboard);
    FailCause failCause = FailCause::Unknown;         // the cause of this run's failure
    engine::Ref<engine::Text> failTitle, failReason;  // on the failed screen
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
    void SetupMode(int mode);
    bool failedStarted_ = false;
};

const char* ToString(NewGameMode m);
