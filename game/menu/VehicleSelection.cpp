/*
 * Drives the garage page, where one current index decides which display, price and buttons are on
 * show. OnEnable rebuilds the in-memory ownership flags from the profile, and ShowVehicle derives
 * the widgets from those flags, the video counts and the trial. Buying and unlocking write both
 * the flag and the profile, so the page and later sessions agree. Continue takes a vehicle that is
 * owned or on trial and opens the environment panel; EnvironmentSelect then loads the scene named
 * by the static choice.
 */
#include "game/menu/VehicleSelection.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/DatabaseManager.h"
#include "game/data/PrefsManager.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/CustomizationManager.h"
#include "game/menu/SoundManager.h"

engine::Ref<VehicleSelection> VehicleSelection::instance;
std::string VehicleSelection::CurrentEnvName = "CityDay";
bool VehicleSelection::nightenv = false;

namespace {

// The achievement for buying one of the bigger vehicles (index above 5).
constexpr int kBigVehicleAchievement = 2, kBigVehicleFrom = 6;

void Show(const engine::Ref<engine::GameObject>& go, bool on) { engine::SetActiveIfAlive(go, on); }

void PlaySound(const char* clip) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect(clip);
}

void SpendCoins(int amount) {
    // Without a database manager the coins come straight off the profile value. The amount is
    // widened to 64 bits before it is negated, so the negation itself cannot overflow.
    if (DatabaseManager* db = DatabaseManager::instance.get())
        db->SubtractCoins(amount);
    else
        ProfileKeys::Coins.Set(engine::Mathf::SaturatingAdd(ProfileKeys::Coins.Get(), -int64_t{amount}));
}

void EarnCoins(int amount) { DatabaseManager::EarnCoins(amount); }

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------
void VehicleSelection::Awake() {
    instance = this;
    // One flag per price, all locked for now; OnEnable fills in the real ownership.
    vehiclesUnlocked.assign(prices.size(), false);
    const int c = CurrentIndex();
    if (c == 0)
        Show(prevButton, false);
    else if (c == VehicleCount() - 1)
        Show(nextButton, false);
    CurrentEnvName = "CityDay";
    nightenv = false;
}

void VehicleSelection::OnEnable() {
    Show(showroom, true);
    const int c = CurrentIndex();
    if (engine::InRange(vehicles, c)) Show(vehicles[static_cast<size_t>(c)], true);
    Show(specsBar, true);
    Show(environmentPanel, false);
    ShowCoins();
    // Rebuilt from the profile on each enable, so a vehicle granted while the page was hidden
    // shows as owned.
    vehiclesUnlocked.assign(prices.size(), false);
    for (int i = 0; i < VehicleCount(); ++i)
        vehiclesUnlocked[static_cast<size_t>(i)] = ProfileKeys::VehicleOwned.Get(i) != 0;
    // The check keeps an empty price list from being indexed. Only the flag is set here, not the
    // profile, which is why MayDrive tests for vehicle 0 itself.
    if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;  // the first vehicle is always owned
    ShowVehicle();
    if (CustomizationManager* specs = customManager.get()) specs->SetVehicleSpecs();
    ShowEnvironmentChoice();
}

void VehicleSelection::OnDisable() {
    Show(showroom, false);
    // The panel is closed right below, so the delayed hide has nothing left to do.
    CancelInvoke(&VehicleSelection::HideUnlockPannel);
    Show(UnlockPanel, false);
}

// ---------------------------------------------------------------------------
// The shown vehicle
// ---------------------------------------------------------------------------
int& VehicleSelection::Shown() {
    // Returned by reference: CurrentIndex and Step write the index through it into the manager's
    // live value.
    if (DatabaseManager* db = DatabaseManager::instance.get()) return db->currentVehicle;
    return shownWithoutProfile_;
}

int VehicleSelection::CurrentIndex() {
    int& c = Shown();
    if (VehicleCount() > 0 && (c < 0 || c >= VehicleCount())) {
        // A stored index is outside input: show the first vehicle, keep the stored value.
        engine::Debug::Log("Garage: vehicle " + std::to_string(c) + " does not exist; showing vehicle 0");
        // Written through the reference, so the correction sticks: with 12 vehicles, index 12
        // becomes 0 and later calls no longer log it.
        c = 0;
    }
    // With an empty price list the index comes back unchecked, so callers still test it before
    // indexing a table.
    return c;
}

bool VehicleSelection::Unlocked(int vehicle) const {
    return engine::InRange(vehiclesUnlocked, vehicle) && vehiclesUnlocked[static_cast<size_t>(vehicle)];
}

bool VehicleSelection::OnTrial(int vehicle) {
    // Both values must match: the trial flag alone does not say which vehicle it is for.
    return PrefsManager::GetTryAnimal() == 1 && PrefsManager::GetTryAnimalNo() == vehicle;
}

bool VehicleSelection::MayDrive(int vehicle) {
    // Reads the profile rather than the page's flags, so it can be asked without a garage
    // controller.
    return vehicle == 0 || ProfileKeys::VehicleOwned.Get(vehicle) != 0 || OnTrial(vehicle);
}

void VehicleSelection::ShowVehicle() {
    const int c = CurrentIndex();
    // With no vehicles this is -1, and an index of 0 then hides both arrows.
    const int last = VehicleCount() - 1;
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i)
        Show(vehicles[static_cast<size_t>(i)], i == c);
    Show(prevButton, c > 0);
    Show(nextButton, c < last);
    if (Unlocked(c)) {
        Show(selectButton, true);
        Show(buyButton, false);
    } else {
        Show(selectButton, false);
        Show(buyButton, true);
        // A locked vehicle offers either the video unlock or the trial beside its price. A missing
        // or non-positive count means the trial.
        const bool byVideos = engine::InRange(CountUnlock, c) && CountUnlock[static_cast<size_t>(c)] > 0;
        Show(UnlockButton, byVideos);
        Show(tryButton, !byVideos);
        if (byVideos && unlockCountText)
            unlockCountText->SetText(std::to_string(ProfileKeys::CarVideoCount.Get(c)) + " / " +
                                     std::to_string(CountUnlock[static_cast<size_t>(c)]));
        if (priceText && engine::InRange(prices, c))
            priceText->SetText(std::to_string(prices[static_cast<size_t>(c)]));
    }
    // Has to come after the branches above: a vehicle on trial is usually still locked, and they
    // would bring the buy button back.
    if (OnTrial(c)) {
        Show(selectButton, true);
        Show(buyButton, false);
        Show(tryButton, false);
        Show(UnlockButton, false);
    }
}

void VehicleSelection::Next() { Step(+1); }
void VehicleSelection::Previous() { Step(-1); }

void VehicleSelection::Step(int by) {
    PlayClick();
    const int c = CurrentIndex();
    const int next = c + by;
    // Browsing stops at the ends instead of wrapping: Previous at index 0 plays the click and
    // changes nothing.
    if (next < 0 || next >= VehicleCount()) return;
    if (engine::InRange(vehicles, c)) Show(vehicles[static_cast<size_t>(c)], false);
    // Stored before ShowVehicle and SetVehicleSpecs run, because ShowVehicle reads the index
    // again.
    Shown() = next;
    if (engine::InRange(vehicles, next) && vehicles[static_cast<size_t>(next)]) {
        engine::Transform* display = vehicles[static_cast<size_t>(next)]->transform();
        // Child 1 exists only with at least two children; a display without it is shown but not
        // lifted.
        if (display->childCount() > 1) {
            // Lifted above its resting place (the stage lets it settle): a quick second
            // visit lifts it to the same height, never further.
            engine::Transform* model = display->GetChild(1);
            currentCarchild = model->gameObject();
            const engine::Vector3 p = model->localPosition();
            model->SetLocalPosition({p.x, upVal, p.z});
        }
    }
    ShowVehicle();
    if (CustomizationManager* specs = customManager.get()) specs->SetVehicleSpecs();
}

// ---------------------------------------------------------------------------
// Buying, videos and the trial
// ---------------------------------------------------------------------------
void VehicleSelection::BuyVehicle() {
    PlayClick();
    const int c = CurrentIndex();
    // An owned vehicle is turned away here, so a second click cannot charge for it again.
    if (!engine::InRange(prices, c) || Unlocked(c)) return;
    const int price = prices[static_cast<size_t>(c)];
    // A balance equal to the price is enough: 500 coins buy a vehicle costing 500 and leave 0.
    if (DatabaseManager::CoinBalance() < price) {
        Show(notEnoughCashPanel, true);
        return;
    }
    vehiclesUnlocked[static_cast<size_t>(c)] = true;
    ProfileKeys::VehicleOwned.Set(c, 1);
    SpendCoins(price);
    // Reads the balance again, so it has to follow the spending.
    ShowCoins();
    if (onCoinsChanged) onCoinsChanged();
    ShowOwnedState();
    PlaySound("purchaseClip");
    // Index 6 qualifies and 5 does not. Once claimed, the achievement is not offered again by
    // later purchases.
    if (c >= kBigVehicleFrom && ProfileKeys::AchievementClaimed.Get(kBigVehicleAchievement) == 0)
        ProfileKeys::AchievementAvailable.Set(kBigVehicleAchievement, 1);
    Data_Vey::SendUnlockVehicleEvent(c);
}

void VehicleSelection::WatchStatus() {
    const int c = CurrentIndex();
    const int watched = engine::Mathf::SaturatingAdd(ProfileKeys::CarVideoCount.Get(c), 1);
    // Stored before ShowVehicle, which reads the count back for the "watched / needed" label.
    ProfileKeys::CarVideoCount.Set(c, watched);
    engine::Debug::Log("Watch Status Called");
    ShowVehicle();
    // At least the count: a double reward or a lowered count must not lock a vehicle for good.
    const int needed = engine::InRange(CountUnlock, c) ? CountUnlock[static_cast<size_t>(c)] : 0;
    // With 3 needed and 2 stored, this video makes 3 and the unlock goes ahead; with 1 stored it
    // stops at 2. A vehicle without a positive count is never unlocked here, though its video is
    // still counted.
    if (needed <= 0 || watched < needed || !engine::InRange(vehiclesUnlocked, c) || Unlocked(c)) return;
    vehiclesUnlocked[static_cast<size_t>(c)] = true;
    ProfileKeys::VehicleOwned.Set(c, 1);
    Show(UnlockPanel, true);
    ShowOwnedState();
    // Drops a hide left from an earlier unlock or trial, which would otherwise close this panel
    // before its full 4 seconds.
    CancelInvoke(&VehicleSelection::HideUnlockPannel);
    Invoke(&VehicleSelection::HideUnlockPannel, kUnlockPanelSeconds);
}

void VehicleSelection::TryAnimal() {
    const int c = CurrentIndex();
    // Changes the buttons only. Neither the ownership flag nor the profile is touched, so the
    // vehicle is drivable just while OnTrial holds.
    ShowOwnedState();
    PrefsManager::SetTryAnimalNo(c);
    Show(UnlockPanel, true);
    PrefsManager::SetTryAnimal(1);
    engine::Debug::Log("TryAnimalDone");
    CancelInvoke(&VehicleSelection::HideUnlockPannel);
    Invoke(&VehicleSelection::HideUnlockPannel, kUnlockPanelSeconds);
}

void VehicleSelection::UnlockCurrentVehicle(int vehicleNum) {
    engine::Debug::Log("UnlockCurrentVehicle");
    // Stored before the range check, so a grant that arrives while the flags are still empty is
    // kept and picked up by OnEnable.
    ProfileKeys::VehicleOwned.Set(vehicleNum, 1);
    if (!engine::InRange(vehiclesUnlocked, vehicleNum)) {
        engine::Debug::Log("Garage: vehicle " + std::to_string(vehicleNum) + " does not exist");
        return;
    }
    vehiclesUnlocked[static_cast<size_t>(vehicleNum)] = true;
    // The buttons follow the vehicle on show (the prize may be another one).
    ShowVehicle();
}

void VehicleSelection::WatchVideoToGetCoins() { RewardedAdsController::Request(kCoinsVideo); }

void VehicleSelection::UpdateCoinsTextOnWatchAd() {
    // The coins are paid here, on completion; WatchVideoToGetCoins only makes the request.
    EarnCoins(kVideoCoins);
    ShowCoins();
    if (onCoinsChanged) onCoinsChanged();
}

// ---------------------------------------------------------------------------
// Panels and the way out
// ---------------------------------------------------------------------------
void VehicleSelection::HideUnlockPannel() { Show(UnlockPanel, false); }
void VehicleSelection::CloseNotEnoughCashPanel() { Show(notEnoughCashPanel, false); }
void VehicleSelection::CloseSpecification() { Show(specsBar, false); }

void VehicleSelection::OpenStore() {
    PlayClick();
    Show(notEnoughCashPanel, false);
    if (onOpenStore) onOpenStore();
}

void VehicleSelection::Back() {
    Show(environmentPanel, false);
    gameObject()->SetActive(false);
    Show(modeSelectionPanel, true);
    PlayClick();
    if (onBack) onBack();
}

void VehicleSelection::Continue() {
    const int c = CurrentIndex();
    // A trial passes as well as ownership, since TryAnimal leaves the vehicle locked.
    if (!Unlocked(c) && !OnTrial(c)) {
        engine::Debug::Log("Garage: vehicle " + std::to_string(c) + " is neither owned nor on trial");
        return;
    }
    // Browsing moves only the in-memory index; the choice reaches the profile here, after the
    // check.
    ProfileKeys::CurrentVehicle.Set(c);
    PlayClick();
    Show(environmentPanel, true);
    ShowEnvironmentChoice();
}

void VehicleSelection::CloseEnvironmentChoice() {
    PlayClick();
    Show(environmentPanel, false);
}

void VehicleSelection::SelectEnvironment(int EnvNo) {
    // The scene name, the stored time of day and the flag change together. Being static, this
    // cannot reach the marks, so ShowEnvironmentChoice has to be called afterwards to move them.
    if (EnvNo == 0) {
        CurrentEnvName = "CityDay";
        ProfileKeys::EnvironmentTime.Set("Day");
        nightenv = false;
    } else if (EnvNo == 1) {
        CurrentEnvName = "CityNight";
        ProfileKeys::EnvironmentTime.Set("Night");
        nightenv = true;
    }
}

void VehicleSelection::ShowEnvironmentChoice() {
    Show(dayMark, !nightenv);
    Show(nightMark, nightenv);
}

// Loads the last selected city, or the day city set by Awake if none was selected.
void VehicleSelection::EnvironmentSelect() { engine::SceneLoader::LoadLevel(CurrentEnvName); }

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------
void VehicleSelection::ShowCoins() {
    const int balance = DatabaseManager::CoinBalance();
    if (coinsText) coinsText->SetText(std::to_string(balance));
}

// The shown vehicle may be driven now: select instead of the buy group.
void VehicleSelection::ShowOwnedState() {
    Show(buyButton, false);
    Show(tryButton, false);
    Show(UnlockButton, false);
    Show(selectButton, true);
}

void VehicleSelection::PlayClick() { PlaySound("buttonClickClip"); }
