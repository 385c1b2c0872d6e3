#pragma once
// The garage controller: browsing the taxis on the showroom stage, buying them
// with coins, unlocking them with a number of watched videos, a trial of a
// locked one for one run, and the day or night city to drive in. The garage
// page builder creates it on the (hidden) page with the vehicles' display
// objects, prices, video counts and widgets; it wakes the first time the page
// shows. The environment choice is static: the city scenes and the taxi
// gameplay read it, and a new garage controller resets it to the day city.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class CustomizationManager;

class VehicleSelection : public engine::Component {
public:
    static engine::Ref<VehicleSelection> instance;
    // Rewarded-video purposes of the garage: its coin offer, and the codes its
    // coded try and unlock buttons carry.
    static constexpr int kCoinsVideo = 2, kTrialVideo = 14, kUnlockVideo = 15;
    // The environment scene to open: "CityDay" or "CityNight". Starts as the day
    // city, so a restart never loads an empty name.
    static std::string CurrentEnvName;
    static bool nightenv;

    // One display object per vehicle index on the showroom stage; child 1 of each is
    // the model, lifted by `upVal` (metres) when it comes into view.
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<int> prices;       // coins per vehicle index; its length is the vehicle count
    std::vector<int> CountUnlock;  // videos that unlock each vehicle; 0 or less offers a trial instead
    std::vector<bool> vehiclesUnlocked;
    float upVal = 0.5f;

    engine::Ref<engine::GameObject> selectButton, buyButton, tryButton, UnlockButton, nextButton, prevButton;
    engine::Ref<engine::GameObject> UnlockPanel, notEnoughCashPanel, specsBar, modeSelectionPanel;
    engine::Ref<engine::Text> priceText, coinsText;
    engine::Ref<engine::Text> unlockCountText;  // the UnlockButton's text: "watched / needed"
    engine::Ref<CustomizationManager> customManager;
    engine::Ref<engine::GameObject> currentCarchild;

    // The stage (floor, lights, camera, displays): shown only while the garage shows.
    engine::Ref<engine::GameObject> showroom;
    // The environment choice that Continue opens, and the marks on its day and night buttons.
    engine::Ref<engine::GameObject> environmentPanel, dayMark, nightMark;
    // The menu around the garage (any may be empty).
    std::function<void()> onBack;          // after Back: show the page behind the garage
    std::function<void()> onOpenStore;     // from the not-enough-coins panel
    std::function<void()> onCoinsChanged;  // the balance changed: refresh the header

    static constexpr float kUnlockPanelSeconds = 4.0f;
    static constexpr int kVideoCoins = 1000;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Next();
    void Previous();
    void ShowVehicle();
    void BuyVehicle();
    void TryAnimal();    // a trial video has completed (purpose 14)
    void WatchStatus();  // a video towards the unlock has completed (purpose 15)
    void UnlockCurrentVehicle(int vehicleNum);
    void WatchVideoToGetCoins();
    void UpdateCoinsTextOnWatchAd();  // the coins video has completed (purpose 2)
    void HideUnlockPannel();
    void CloseNotEnoughCashPanel();
    void CloseSpecification();
    void OpenStore();
    void Back();
    // Stores the shown vehicle as the one to drive and opens the environment choice;
    // a vehicle neither owned nor on trial is not taken.
    void Continue();
    void CloseEnvironmentChoice();
    // 0: day city, 1: night city; anything else changes nothing.
    static void SelectEnvironment(int EnvNo);
    // Marks the chosen environment on its button.
    void ShowEnvironmentChoice();
    void EnvironmentSelect();

    // The vehicle index shown (the profile's in-memory current vehicle), within range.
    int CurrentIndex();
    int VehicleCount() const { return static_cast<int>(prices.size()); }
    bool Unlocked(int vehicle) const;
    static bool OnTrial(int vehicle);  // this run's trial
    // Whether a run may put `vehicle` on the road: vehicle 0, an owned one, or this
    // run's trial (read before the gameplay controller ends the trial).
    static bool MayDrive(int vehicle);

private:
    int& Shown();
    void Step(int by);
    void ShowCoins();
    void ShowOwnedState();
    void PlayClick();
    int shownWithoutProfile_ = 0;  // the shown index when no profile component exists (tests)
};
