#include "game/data/DatabaseManager.h"

#include "engine/core/Mathf.h"
#include "engine/core/Template.h"
#include "engine/io/Prefs.h"

using engine::Prefs;

engine::Ref<DatabaseManager> DatabaseManager::instance;

void DatabaseManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    currentVehicle = Prefs::GetInt("CurrentVehicle");
    PlayerName = Prefs::GetString("PlayerNamePrefs", "Player");
    coins = Prefs::GetInt("Coins");
    if (Prefs::GetInt("CF1") == 0) {
        Prefs::SetInt("CF1", 1);
        SetSoundVolume(0.5f);
    }
    engine::SurviveSceneLoads(gameObject());
}

int DatabaseManager::GetCoins() {
    coins = Prefs::GetInt("Coins");
    return coins;
}

void DatabaseManager::AddCoins(int i) {
    coins = engine::Mathf::SaturatingAdd(Prefs::GetInt("Coins"), i);
    Prefs::SetInt("Coins", coins);
}

void DatabaseManager::SubtractCoins(int i) {
    coins = engine::Mathf::SaturatingAdd(Prefs::GetInt("Coins"), -static_cast<int64_t>(i));
    Prefs::SetInt("Coins", coins);
}

int DatabaseManager::GetVehicleUnlocked(int i) { return Prefs::GetInt(VehicleKey(i)); }
void DatabaseManager::SetVehicleUnlocked(int i) { Prefs::SetInt(VehicleKey(i), 1); }
int DatabaseManager::GetCurrentVehicle() { return Prefs::GetInt("CurrentVehicle"); }
void DatabaseManager::SetCurrentVehicle(int i) { Prefs::SetInt("CurrentVehicle", i); }
float DatabaseManager::GetSoundVolume() { return Prefs::GetFloat("SoundVol"); }
void DatabaseManager::SetSoundVolume(float i) { Prefs::SetFloat("SoundVol", i); }
int DatabaseManager::GetQualityLevel() { return Prefs::GetInt("QualityLevel", 2); }
void DatabaseManager::SetQualityLevel(int i) { Prefs::SetInt("QualityLevel", i); }
int DatabaseManager::GetControlType() { return Prefs::GetInt("ControlType"); }
void DatabaseManager::SetControlType(int i) { Prefs::SetInt("ControlType", i); }
int DatabaseManager::GetLevelsUnlocked() { return Prefs::GetInt("LevelsUnlocked"); }
void DatabaseManager::SetLevelsUnlocked(int i) { Prefs::SetInt("LevelsUnlocked", i); }
int DatabaseManager::GetCurrentLevel() { return Prefs::GetInt("CurrentLevel"); }
void DatabaseManager::SetCurrentLevel(int i) { Prefs::SetInt("CurrentLevel", i); }
int DatabaseManager::GetCurrentCareerLevel() { return Prefs::GetInt("CurrentCareerLevel"); }
void DatabaseManager::SetCurrentCareerLevel(int i) { Prefs::SetInt("CurrentCareerLevel", i); }
int DatabaseManager::GetUnlockedCareerLevel() { return Prefs::GetInt("CurrentUnlockedCareerLevel", 1); }
void DatabaseManager::SetUnlockedCareerLevel(int i) { Prefs::SetInt("CurrentUnlockedCareerLevel", i); }
int DatabaseManager::GetLevelMode() { return Prefs::GetInt("LevelMode"); }
void DatabaseManager::SetLevelMode(int i) { Prefs::SetInt("LevelMode", i); }
int DatabaseManager::GetParkingLevel() { return Prefs::GetInt("ParkingLevel", 1); }
void DatabaseManager::SetParkingLevelUnlock(int i) { Prefs::SetInt("ParkingLevel", i); }
int DatabaseManager::GetCurrentMode() { return Prefs::GetInt("Mode"); }
void DatabaseManager::SetCurrentMode(int i) { Prefs::SetInt("Mode", i); }
int DatabaseManager::GetCurrentenvironment() { return Prefs::GetInt("Environment"); }
void DatabaseManager::SetCurrentEnvironment(int i) { Prefs::SetInt("Environment", i); }
std::string DatabaseManager::GetOpenWorldenvironment() { return Prefs::GetString("EnvironmentTime"); }
void DatabaseManager::SetGetOpenWorldEnvironment(const std::string& i) { Prefs::SetString("EnvironmentTime", i); }

int DatabaseManager::GetGenericInt(const std::string& key) { return Prefs::GetInt(key); }
void DatabaseManager::SetGenericInt(const std::string& key, int value) { Prefs::SetInt(key, value); }
float DatabaseManager::GetGenericFloat(const std::string& key) { return Prefs::GetFloat(key); }
void DatabaseManager::SetGenericFloat(const std::string& key, float value) { Prefs::SetFloat(key, value); }
std::string DatabaseManager::GetGenericString(const std::string& key) { return Prefs::GetString(key); }
void DatabaseManager::SetGenericString(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
}
