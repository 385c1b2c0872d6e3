#pragma once
// Static access to the mode locks and the one-run vehicle trial.
class PrefsManager {
public:
    static int GetFreeModeLock();
    static void SetFreeModeLock(int PlayerVal);
    static int GetParkingModeLock();
    static void SetParkingModeLock(int PlayerVal);
    static int GetTryAnimal();
    static void SetTryAnimal(int PlayerVal);
    static int GetTryAnimalNo();
    static void SetTryAnimalNo(int PlayerVal);
    static void SetTryRickshwa(int PlayerVal);
};
