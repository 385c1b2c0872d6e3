/*
 * Puts typed calls in front of the preference store and keeps one profile object alive across
 * scenes. Awake publishes the first object and loads the cached fields from the store. Most of the
 * calls below go straight to a ProfileKeys constant, so they hold no state of their own; the coin
 * calls also refresh the `coins` cache. The static coin calls work with or without a published
 * object, since both routes end at the same stored balance.
 */
#include "game/data/DatabaseManager.h"

#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/io/Prefs.h"

using engine::Prefs;

engine::Ref<DatabaseManager> DatabaseManager::instance;

void DatabaseManager::Awake() {
    if (!instance) {
        // Claimed before anything is loaded, so a second profile object takes the other branch and
        // returns without touching the store or the first-run flag.
        instance = this;
    } else if (instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    currentVehicle = ProfileKeys::CurrentVehicle.Get();
    PlayerName = ProfileKeys::PlayerName.Get();
    coins = ProfileKeys::Coins.Get();
    // A flag of 0 marks the first start: it is set to 1 at once, so the 0.5 volume is written a
    // single time and later starts keep the player's choice.
    if (ProfileKeys::FirstRun.Get() == 0) {
        ProfileKeys::FirstRun.Set(1);
        SetSoundVolume(0.5f);
    }
    engine::SurviveSceneLoads(gameObject());
}

int DatabaseManager::GetCoins() {
    coins = ProfileKeys::Coins.Get();
    return coins;
}

void DatabaseManager::AddCoins(int i) {
    // Starts from the stored balance and not from `coins`, because EarnCoins can write the store
    // without a profile object and a stale cache would undo that.
    coins = engine::Mathf::SaturatingAdd(ProfileKeys::Coins.Get(), i);
    ProfileKeys::Coins.Set(coins);
}

void DatabaseManager::SubtractCoins(int i) {
    // Widened to 64 bits before the minus sign, as negating the lowest int would overflow. There
    // is no floor at zero: 5 less 20 stores -15, so a caller that needs one checks the balance
    // first.
    coins = engine::Mathf::SaturatingAdd(ProfileKeys::Coins.Get(), -static_cast<int64_t>(i));
    ProfileKeys::Coins.Set(coins);
}

void DatabaseManager::EarnCoins(int amount) {
    if (DatabaseManager* db = instance.get())
        db->AddCoins(amount);
    else
        ProfileKeys::Coins.Set(engine::Mathf::SaturatingAdd(ProfileKeys::Coins.Get(), amount));
}

int DatabaseManager::CoinBalance() {
    if (DatabaseManager* db = instance.get()) return db->GetCoins();
    return ProfileKeys::Coins.Get();
}

int DatabaseManager::GetVehicleUnlocked(int i) { return ProfileKeys::VehicleOwned.Get(i); }
// Stores 1 for owned; this class has no call that takes a vehicle away again.
void DatabaseManager::SetVehicleUnlocked(int i) { ProfileKeys::VehicleOwned.Set(i, 1); }
int DatabaseManager::GetCurrentVehicle() { return ProfileKeys::CurrentVehicle.Get(); }
// Writes the store only. The `currentVehicle` field is loaded in Awake and does not follow this
// call, so code using both has to set both.
void DatabaseManager::SetCurrentVehicle(int i) { ProfileKeys::CurrentVehicle.Set(i); }
float DatabaseManager::GetSoundVolume() { return ProfileKeys::SoundVolume.Get(); }
void DatabaseManager::SetSoundVolume(float i) { ProfileKeys::SoundVolume.Set(i); }
int DatabaseManager::GetQualityLevel() { return ProfileKeys::QualityLevel.Get(); }
void DatabaseManager::SetQualityLevel(int i) { ProfileKeys::QualityLevel.Set(i); }
int DatabaseManager::GetControlType() { return ProfileKeys::ControlType.Get(); }
void DatabaseManager::SetControlType(int i) { ProfileKeys::ControlType.Set(i); }
int DatabaseManager::GetLevelsUnlocked() { return ProfileKeys::LevelsUnlocked.Get(); }
void DatabaseManager::SetLevelsUnlocked(int i) { ProfileKeys::LevelsUnlocked.Set(i); }
int DatabaseManager::GetCurrentLevel() { return ProfileKeys::CurrentLevel.Get(); }
void DatabaseManager::SetCurrentLevel(int i) { ProfileKeys::CurrentLevel.Set(i); }
int DatabaseManager::GetCurrentCareerLevel() { return ProfileKeys::CurrentCareerLevel.Get(); }
void DatabaseManager::SetCurrentCareerLevel(int i) { ProfileKeys::CurrentCareerLevel.Set(i); }
int DatabaseManager::GetUnlockedCareerLevel() { return ProfileKeys::UnlockedCareerLevel.Get(); }
void DatabaseManager::SetUnlockedCareerLevel(int i) { ProfileKeys::UnlockedCareerLevel.Set(i); }
int DatabaseManager::GetLevelMode() { return ProfileKeys::LevelMode.Get(); }
void DatabaseManager::SetLevelMode(int i) { ProfileKeys::LevelMode.Set(i); }
int DatabaseManager::GetParkingLevel() { return ProfileKeys::ParkingLevel.Get(); }
// Writes the same key that GetParkingLevel reads, despite the different name.
void DatabaseManager::SetParkingLevelUnlock(int i) { ProfileKeys::ParkingLevel.Set(i); }
int DatabaseManager::GetCurrentMode() { return ProfileKeys::Mode.Get(); }
void DatabaseManager::SetCurrentMode(int i) { ProfileKeys::Mode.Set(i); }
int DatabaseManager::GetCurrentenvironment() { return ProfileKeys::Environment.Get(); }
void DatabaseManager::SetCurrentEnvironment(int i) { ProfileKeys::Environment.Set(i); }
// A text value under its own key, separate from the int environment above;
// SetGetOpenWorldEnvironment is its setter.
std::string DatabaseManager::GetOpenWorldenvironment() { return ProfileKeys::EnvironmentTime.Get(); }
void DatabaseManager::SetGetOpenWorldEnvironment(const std::string& i) {
    ProfileKeys::EnvironmentTime.Set(i);
}

// The generic calls take a key spelt by the caller and give no fallback of their own. No
// ProfileKeys constant fixes the type here, so reads and writes of one key must use the same pair.
int DatabaseManager::GetGenericInt(const std::string& key) { return Prefs::GetInt(key); }
void DatabaseManager::SetGenericInt(const std::string& key, int value) { Prefs::SetInt(key, value); }
float DatabaseManager::GetGenericFloat(const std::string& key) { return Prefs::GetFloat(key); }
void DatabaseManager::SetGenericFloat(const std::string& key, float value) { Prefs::SetFloat(key, value); }
std::string DatabaseManager::GetGenericString(const std::string& key) { return Prefs::GetString(key); }
void DatabaseManager::SetGenericString(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
}
