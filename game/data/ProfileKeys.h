#pragma once
// Every key of the player's profile, in one table: its stored name, its type and
// the value a read gives while it was never written. Game, content and app code
// name keys only through these constants, so a misspelt key cannot compile and a
// key is never read with two types or two defaults by accident.
//
// The stored names are a contract with every profile already on a player's disk:
// none may change, however odd its spelling ("CarDemageValue", "First23"). A new
// key goes in its owner's group below and in `kFixedNames` or `kIndexedNames`,
// whose entries must all differ.
#include <array>
#include <string>
#include <utility>

#include "game/data/IndexedProfileKey.h"
#include "game/data/ProfileKey.h"

namespace ProfileKeys {

// The core profile (DatabaseManager).
inline constexpr ProfileKey<int> Coins{"Coins"};                      // coin balance
inline constexpr ProfileKey<int> CurrentVehicle{"CurrentVehicle"};    // index of the selected vehicle
inline constexpr IndexedProfileKey<int> VehicleOwned{"Vehicle", ""};  // 1 once that vehicle is owned
inline constexpr ProfileKey<std::string> PlayerName{"PlayerNamePrefs", "Player"};
inline constexpr ProfileKey<int> FirstRun{"CF1"};            // 1 once the profile was first created
inline constexpr ProfileKey<float> SoundVolume{"SoundVol"};  // master volume 0..1 (0.5 from the first run)
inline constexpr ProfileKey<int> QualityLevel{"QualityLevel", 2};   // graphics quality level
inline constexpr ProfileKey<int> ControlType{"ControlType"};        // driving control scheme code
inline constexpr ProfileKey<int> LevelsUnlocked{"LevelsUnlocked"};  // highest unlocked level-list entry
inline constexpr ProfileKey<int> CurrentLevel{"CurrentLevel"};      // level of the parking and stunt modes
inline constexpr ProfileKey<int> CurrentCareerLevel{"CurrentCareerLevel"};  // career level of the level mode
inline constexpr ProfileKey<int> UnlockedCareerLevel{"CurrentUnlockedCareerLevel", 1};  // career levels open
inline constexpr ProfileKey<int> LevelMode{"LevelMode"};  // level family of the level-mode controller
inline constexpr ProfileKey<int> ParkingLevel{"ParkingLevel", 1};  // highest unlocked parking level
inline constexpr ProfileKey<int> Mode{"Mode"};                     // 0 free mode, 1 career, 2 level mode
inline constexpr ProfileKey<int> Environment{"Environment"};       // environment number
inline constexpr ProfileKey<std::string> EnvironmentTime{"EnvironmentTime"};  // "Day" or "Night"

// Mode locks and the one-run vehicle trial (PrefsManager, PrefsManger).
inline constexpr ProfileKey<int> FreeModeLock{"FreeModeLock"};        // 1 once free mode is open
inline constexpr ProfileKey<int> ParkingModeLock{"ParkingModeLock"};  // 1 once the parking mode is open
inline constexpr ProfileKey<int> TryAnimal{"TryAnimal"};              // 1 while a garage trial runs
inline constexpr ProfileKey<int> TryAnimalNo{"TryAnimalNo"};          // index of the vehicle on trial
inline constexpr ProfileKey<int> ComeToTryVideo{
    "ComeToTryVideo"};                                        // 1 once the free rickshaw offer was taken
inline constexpr ProfileKey<int> FirstTimeAd{"FirstTimeAd"};  // 1 once a request panel has shown

// The taxi gameplay.
inline constexpr IndexedProfileKey<float> CarDamage{"",
                                                    "CarDemageValue"};  // body damage 0 (none)..1 (wrecked)
inline constexpr IndexedProfileKey<float> Fuel{"", "FuelValue", 1.0f};  // tank level 0 (empty)..1 (full)
inline constexpr ProfileKey<int> FirstGameplayStart{"First23"};  // 1 once the taxi gameplay has started
inline constexpr ProfileKey<int> TotalXP{"Total_XP"};            // experience points
inline constexpr ProfileKey<int> CustomerDrop{"CustomerDrop"};   // customers delivered over all runs
inline constexpr ProfileKey<int> GameEarnings{"GameEarnings"};   // earnings toward an achievement
inline constexpr ProfileKey<int> GameTime{"GameTime"};           // seconds in the taxi gameplay, all runs
inline constexpr ProfileKey<int> PassengerNum{"PassengerNum"};   // last passenger model of the parking levels
// First-ride hint flags: 1 once that hint has shown.
inline constexpr ProfileKey<int> HintShownDriveToCustomer{"HintShownDriveToCustomer"};
inline constexpr ProfileKey<int> HintShownStopInBay{"HintShownStopInBay"};
inline constexpr ProfileKey<int> HintShownFollowArrow{"HintShownFollowArrow"};
inline constexpr ProfileKey<int> HintShownDropOff{"HintShownDropOff"};

// The mode selection screen: missions and driving tests, counted from 1.
inline constexpr ProfileKey<int> SelectedMission{"SelectedMission", 1};
inline constexpr ProfileKey<int> UnlockedMission{"UnlockedMission", 1};
inline constexpr ProfileKey<int> SelectedDrivingTest{"SelectedDrivingTest", 1};
inline constexpr ProfileKey<int> UnlockedDrivingTest{"UnlockedDrivingTest", 1};
// Modes bought with coins: 1 once bought.
inline constexpr ProfileKey<int> UnlockedMissionMode{"UnlockedMissionMode"};
inline constexpr ProfileKey<int> UnlockedCareerMode{"UnlockedCareerMode"};
inline constexpr ProfileKey<int> UnlockedDrivingTestMode{"UnlockedDrivingTestMode"};

// The main menu and its settings.
inline constexpr ProfileKey<int> SoundVal{"SoundVal", 1};         // sound toggle: 1 on, 0 off
inline constexpr ProfileKey<int> MusicVal{"MusicVal", 1};         // music toggle: 1 on, 0 off
inline constexpr ProfileKey<int> GraphicVal{"GraphicVal", 1};     // graphics button 0, 1 or 2
inline constexpr ProfileKey<int> PrivacyPolicy{"PrivacyPolicy"};  // 1 once accepted; its presence counts
inline constexpr ProfileKey<int> Controls{"Controls"};            // written as 0 at the first menu start

// The achievements screen: 1 when that achievement may be claimed, 1 once it was.
inline constexpr IndexedProfileKey<int> AchievementAvailable{"Achievement", "Available"};
inline constexpr IndexedProfileKey<int> AchievementClaimed{"Achievement", "Claimed"};

// The settings and garage screens and the driving controls.
inline constexpr ProfileKey<int> Sound{"Sound"};  // 1 with the sound on
// The same stored "Sound" as the menu reads it: the master volume at menu start,
// written as the float 1.0 when absent. The driving toggle writes it as the int
// 0 or 1; a read of either numeric type converts, so both readers agree. Not in
// kFixedNames: it names no new stored value.
inline constexpr ProfileKey<float> MenuVolume{"Sound", 1.0f};
inline constexpr ProfileKey<int> CarControl{"carcontrol"};        // steering: 0 buttons, 1 wheel
inline constexpr ProfileKey<int> TotalCoins{"Total_Coins"};       // the garage's coin balance
inline constexpr ProfileKey<int> TouchControls{"TouchControls"};  // 1 keeps the phone mapping on
// The garage: videos watched towards a vehicle; the simple showroom's cars.
inline constexpr IndexedProfileKey<int> CarVideoCount{"GetCarVideoCount", ""};
inline constexpr IndexedProfileKey<int> UnlockedCar{"Unlocked_Car", ""};  // 1 once car n (from 1) is bought
inline constexpr ProfileKey<int> SelectedCar{"Selected_Car", 1};  // car n chosen in the simple showroom

// The coin store and the video store: videos watched toward an offer (by offer
// number) and toward a tier (by its video count) since it last paid.
inline constexpr IndexedProfileKey<int> OfferVideosWatched{"GetWatchVideo", ""};
inline constexpr IndexedProfileKey<int> WatchVideoTier{"WatchVideo", ""};

// The level lists.
inline constexpr ProfileKey<int> StuntLevelsOpen{"T_Levels", 1};  // stunt levels open

// The level-mode controller.
inline constexpr ProfileKey<int> MyLevelsCount1{"MyLevelsCount1"};  // stunt and parking levels completed
inline constexpr ProfileKey<int> AlreadyRated{"AlreadyRated"};      // 1 once the level rate button was used

// Every fixed name above, and every family as its (prefix, suffix).
inline constexpr std::array kFixedNames{
    Coins.name,
    CurrentVehicle.name,
    PlayerName.name,
    FirstRun.name,
    SoundVolume.name,
    QualityLevel.name,
    ControlType.name,
    LevelsUnlocked.name,
    CurrentLevel.name,
    CurrentCareerLevel.name,
    UnlockedCareerLevel.name,
    LevelMode.name,
    ParkingLevel.name,
    Mode.name,
    Environment.name,
    EnvironmentTime.name,
    FreeModeLock.name,
    ParkingModeLock.name,
    TryAnimal.name,
    TryAnimalNo.name,
    ComeToTryVideo.name,
    FirstTimeAd.name,
    FirstGameplayStart.name,
    TotalXP.name,
    CustomerDrop.name,
    GameEarnings.name,
    GameTime.name,
    PassengerNum.name,
    HintShownDriveToCustomer.name,
    HintShownStopInBay.name,
    HintShownFollowArrow.name,
    HintShownDropOff.name,
    SelectedMission.name,
    UnlockedMission.name,
    SelectedDrivingTest.name,
    UnlockedDrivingTest.name,
    UnlockedMissionMode.name,
    UnlockedCareerMode.name,
    UnlockedDrivingTestMode.name,
    SoundVal.name,
    MusicVal.name,
    GraphicVal.name,
    PrivacyPolicy.name,
    Controls.name,
    Sound.name,
    CarControl.name,
    TotalCoins.name,
    TouchControls.name,
    SelectedCar.name,
    StuntLevelsOpen.name,
    MyLevelsCount1.name,
    AlreadyRated.name,
};
inline constexpr std::array kIndexedNames{
    std::pair{VehicleOwned.prefix, VehicleOwned.suffix},
    std::pair{CarDamage.prefix, CarDamage.suffix},
    std::pair{Fuel.prefix, Fuel.suffix},
    std::pair{AchievementAvailable.prefix, AchievementAvailable.suffix},
    std::pair{AchievementClaimed.prefix, AchievementClaimed.suffix},
    std::pair{CarVideoCount.prefix, CarVideoCount.suffix},
    std::pair{UnlockedCar.prefix, UnlockedCar.suffix},
    std::pair{OfferVideosWatched.prefix, OfferVideosWatched.suffix},
    std::pair{WatchVideoTier.prefix, WatchVideoTier.suffix},
};

}  // namespace ProfileKeys
