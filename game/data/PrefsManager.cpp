/*
 * Passes the mode locks and the vehicle trial values straight to their profile keys. Nothing is
 * cached, so a read gives what the store holds at that moment, or the key's fallback if it was
 * never written.
 */
#include "game/data/PrefsManager.h"

#include "game/data/ProfileKeys.h"

int PrefsManager::GetFreeModeLock() { return ProfileKeys::FreeModeLock.Get(); }
void PrefsManager::SetFreeModeLock(int v) { ProfileKeys::FreeModeLock.Set(v); }
int PrefsManager::GetParkingModeLock() { return ProfileKeys::ParkingModeLock.Get(); }
void PrefsManager::SetParkingModeLock(int v) { ProfileKeys::ParkingModeLock.Set(v); }
int PrefsManager::GetTryAnimal() { return ProfileKeys::TryAnimal.Get(); }
void PrefsManager::SetTryAnimal(int v) { ProfileKeys::TryAnimal.Set(v); }
// Kept under a separate key from TryAnimal, so setting one leaves the other unchanged.
int PrefsManager::GetTryAnimalNo() { return ProfileKeys::TryAnimalNo.Get(); }
void PrefsManager::SetTryAnimalNo(int v) { ProfileKeys::TryAnimalNo.Set(v); }
// Written when the free rickshaw offer is accepted; nothing reads it back.
void PrefsManager::SetTryRickshwa(int v) { ProfileKeys::ComeToTryVideo.Set(v); }
