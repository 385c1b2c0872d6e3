#pragma once
// The player's profile: typed access to the core keys of the preference store.
// Created with the first scene, it publishes itself in `instance` (the first one
// wins; a later duplicate destroys its own object) and survives scene loads.
// The store is the one truth for the coin balance: `coins` is only a cache.
#include <string>

#include "engine/core/Component.h"
#include "game/data/ProfileKeys.h"

class DatabaseManager : public engine::Component {
public:
    static engine::Ref<DatabaseManager> instance;

    int coins = 0;             // cached balance; refreshed by GetCoins, AddCoins, SubtractCoins
    int currentVehicle = 0;    // vehicle being shown or used; the garage steps it while browsing
    std::string moreGamesURL;  // the maker's catalogue page (a setting); empty disables the button
    std::string PlayerName;

    void Awake() override;

    int GetCoins();
    // The balance for a reader that may run before the profile exists: through the
    // published instance (refreshing its cache) or straight from the store.
    static int CoinBalance();
    // Adds coins through the published profile store (which keeps its cached
    // balance in step), or straight to the stored balance when none is up;
    // saturating either way.
    static void EarnCoins(int amount);
    // Read "Coins", apply the change in 64 bits saturated to the int range, write it back.
    void AddCoins(int i);
    void SubtractCoins(int i);

    int GetVehicleUnlocked(int i);
    void SetVehicleUnlocked(int i);
    int GetCurrentVehicle();
    void SetCurrentVehicle(int i);
    float GetSoundVolume();
    void SetSoundVolume(float i);
    int GetQualityLevel();
    void SetQualityLevel(int i);
    int GetControlType();
    void SetControlType(int i);
    int GetLevelsUnlocked();
    void SetLevelsUnlocked(int i);
    int GetCurrentLevel();
    void SetCurrentLevel(int i);
    int GetCurrentCareerLevel();
    void SetCurrentCareerLevel(int i);
    int GetUnlockedCareerLevel();
    void SetUnlockedCareerLevel(int i);
    int GetLevelMode();
    void SetLevelMode(int i);
    int GetParkingLevel();
    void SetParkingLevelUnlock(int i);
    int GetCurrentMode();
    void SetCurrentMode(int i);
    int GetCurrentenvironment();
    void SetCurrentEnvironment(int i);
    std::string GetOpenWorldenvironment();
    void SetGetOpenWorldEnvironment(const std::string& i);

    int GetGenericInt(const std::string& key);
    void SetGenericInt(const std::string& key, int value);
    float GetGenericFloat(const std::string& key);
    void SetGenericFloat(const std::string& key, float value);
    std::string GetGenericString(const std::string& key);
    void SetGenericString(const std::string& key, const std::string& value);

    // Per-vehicle keys: the index in plain decimal directly before the word.
    static std::string DamageKey(int vehicle) { return ProfileKeys::CarDamage.Name(vehicle); }
    static std::string FuelKey(int vehicle) { return ProfileKeys::Fuel.Name(vehicle); }
    static std::string VehicleKey(int vehicle) { return ProfileKeys::VehicleOwned.Name(vehicle); }
};
