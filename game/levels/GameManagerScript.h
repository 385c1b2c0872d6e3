#pragma once
// Controller of the stunt and parking level scene "StuntLevel": prepares the
// scene for the stored level mode ("LevelMode" 0 stunt, 1 parking), runs the
// 300-second level timer, turns the level car's events into the chance,
// video-revive, failed and complete screens, pays the reward and unlocks the
// next level, and answers the HUD's pause, next, restart, home, rate,
// brake-light and nitro buttons. One per level scene, built by the scene
// builder with its HUD and published in `instance` when created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class Camera;
class Image;
class Text;
}  // namespace engine
class VehicleNitro1;
class VehicleStandardInput;

// Why a level was lost, as the failed panel tells the player. Unknown: a caller that gave no cause.
enum class LevelFailCause : int { Unknown, TimeUp, Obstacle, Fell };

class GameManagerScript : public engine::Component {
public:
    static engine::Ref<GameManagerScript> instance;
    static bool GameStart;     // the level is under way; set by the intro camera at its end
    static bool GameComplete;  // the level has ended, won or lost
    static float currentTime;  // seconds left on the level timer; 300 at level start

    static constexpr float kLevelSeconds = 300.0f;
    static constexpr int kCoinValue = 10;           // coins a picked-up course coin is worth
    static constexpr int kLevelReward = 2000;       // the fixed reward of a completed level
    static constexpr int kRevivePurpose = 8;        // rewarded-video purpose: revive the level car
    static constexpr int kDoubleCoinsPurpose = 10;  // rewarded-video purpose: pay the level's total again

    // Per-level state.
    int currentLevel = 0;   // the stored "CurrentLevel" (from 1) at start
    int coinsCount = 0;     // coins picked up in this level run
    int totalCoins = 0;     // coinsCount + the level reward, set on completion
    bool isRevive = false;  // the player revived through the video offer since it last opened
    int totalLevels = 0;    // working copy of the stunt unlock counter ("T_Levels")
    int TotalLevel = 0;     // levels of the current mode, set when Next is pressed
    LevelFailCause failCause = LevelFailCause::Unknown;  // the cause of the last failure

    // Handed over by the level car when it starts.
    engine::Ref<engine::GameObject> levelCar;
    engine::Ref<VehicleNitro1> vehicleNitro;
    engine::Ref<engine::GameObject> BrakeLights;
    // The vehicle input component of the level HUD; the passenger scripts clear its buttons.
    engine::Ref<VehicleStandardInput> inp;

    // Scene references, set by the scene builder.
    engine::Ref<engine::GameObject> Controls;      // the HUD's driving control group
    engine::Ref<engine::GameObject> myMainCamera;  // carries the follow camera
    engine::Ref<engine::GameObject> StartPoint, EndPoint, StuntLevelStartEffect, PessangerBusPoint;
    engine::Ref<engine::GameObject> ParkingBuildings, stuntDirectionalLight, ParkingDirectionLight;
    engine::Ref<engine::GameObject> TimeBar, CoinBar, ResetButton;
    engine::Ref<engine::Button> resetBtn;
    engine::Ref<engine::Text> TimeText, coinsPickText;
    engine::Ref<engine::GameObject> CompletePanel, FailedPanel, PauseDialouge, RateusPanel, Loading,
        FadePanel;
    engine::Ref<engine::GameObject> chancePanel, ResetVideoPanel, passengerPickpanel;
    engine::Ref<engine::GameObject> completeimage, faildimage;
    engine::Ref<engine::Text> completeCoinsText, completeRewardText, completeTotalCoinsText;
    engine::Ref<engine::Button> doubleCoinsButton;
    engine::Ref<engine::Text> VideoCountText;
    engine::Ref<engine::Text> failReason;  // the failed panel's line naming the cause
    engine::Ref<engine::Text> chanceText;  // the chance panel's line counting the falls left
    engine::Ref<engine::GameObject> Fireworks;
    engine::TemplateRef CoinsParticles;           // the coin pick-up effect
    engine::Ref<engine::GameObject> FinishPlane;  // the fall plane last crossed, set by the car
    // For the level car's nitro component.
    engine::Ref<engine::Image> nitrobar;
    engine::Ref<engine::GameObject> NosObj;
    engine::Ref<engine::Button> RACE;       // the accelerator button
    engine::Ref<engine::GameObject> Nos;    // the nitro button
    engine::Ref<engine::GameObject> Cam;    // the camera whose field of view the boost widens
    engine::Ref<engine::Image> ParkingBar;  // the passenger spot's parking gauge, fill 0..1

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // "m : ss" of the whole seconds of `time`; a negative time shows 0 : 00.
    static std::string ToMinuteSeconds(float time);

    // End of the level. Each call runs its whole sequence; the reward and the
    // unlock are granted once per level run however often completion is reached.
    void ShowGameOver();
    void ShowGameOver(LevelFailCause cause);
    void ShowGameComplete();
    // After a fall: the chance panel; its Continue resets the car (ContinueAfterChance).
    void CrashedPanel();
    void ContinueAfterChance();
    // The video revive offer: a 5..0 count, then the level fails unless the player revived.
    void ActiveVideoPanel();
    void WatchVideoToReset();
    void ResetVehicleOnVideoWatched();  // reward of purpose code 8
    void WatchVideoToDoubleCoins();
    void DoubleCashReward();  // reward of purpose code 10
    void CoinsPick();
    void PassengerPickFun();
    void Fading();
    void HideLights();

    // Buttons.
    void NextClicked();
    void RestartClicked();
    void HomeClicked();
    void pausebuttonclicked();
    void ResumeGame();
    void LikeClicked();
    void ActiveBrakeLights(bool status);
    void PressureBrake(bool status);
    void NosClick(bool nosStatus);
    void ResetClicked();  // the HUD's reset button: back to the last checkpoint

    bool rewardGranted() const { return rewardGranted_; }
    bool coinsDoubled() const { return coinsDoubled_; }

private:
    engine::Routine FailedSequence();
    engine::Routine CompleteSequence();
    engine::Routine VideoCountdown();
    engine::Routine LoadNextScene(std::string levelName);
    void GrantReward();
    void ResetLevelCar();
    std::string ProgressionName() const;
    void PlayLevelMusic(bool on);
    void HidePassengerBanner();
    void HideFadePanel();

    int levelMode_ = 0;
    bool rewardGranted_ = false;       // the level's payout, unlock and completion count are stored
    bool coinsDoubled_ = false;        // the double-coins reward was paid
    engine::RoutineId countdown_ = 0;  // the video offer's count running now, if any
};
