#include "game/data/PrefsManager.h"

#include "engine/io/Prefs.h"

using engine::Prefs;

int PrefsManager::GetFreeModeLock() { return Prefs::GetInt("FreeModeLock"); }
void PrefsManager::SetFreeModeLock(int v) { Prefs::SetInt("FreeModeLock", v); }
int PrefsManager::GetParkingModeLock() { return Prefs::GetInt("ParkingModeLock"); }
void PrefsManager::SetParkingModeLock(int v) { Prefs::SetInt("ParkingModeLock", v); }
int PrefsManager::GetTryAnimal() { return Prefs::GetInt("TryAnimal"); }
void PrefsManager::SetTryAnimal(int v) { Prefs::SetInt("TryAnimal", v); }
int PrefsManager::GetTryAnimalNo() { return Prefs::GetInt("TryAnimalNo"); }
void PrefsManager::SetTryAnimalNo(int v) { Prefs::SetInt("TryAnimalNo", v); }
// Written when the free rickshaw offer is accepted; nothing reads it back.
void PrefsManager::SetTryRickshwa(int v) { Prefs::SetInt("ComeToTryVideo", v); }
