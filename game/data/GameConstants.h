#pragma once
// The game's fixed tables and the store addresses shared by several screens.
// Tables are indexed from 0: mission n reads entry n - 1. The addresses are
// settings (RegisterSettings, read from settings.json at start); `_RateUs` is
// derived from two of them.
#include <array>
#include <string>

class GameConstants {
public:
    static std::string _PackageName;
    static std::string _MoreApps;
    static std::string _PrivacyPolicy;  // empty: the privacy button does nothing
    static std::string _RateUs;
    static int _TotalCoins;
    static const std::array<float, 5> missionsTime;
    static const std::array<std::string, 5> missionsObjective;
    static const std::array<std::string, 3> drivingtestObjective;
    static int watchVideoAdCount;

    // The store's app-details address up to and including "details?id=".
    static std::string _StoreDetails;

    // Registers the addresses with the settings registry ("_PackageName",
    // "_MoreApps", "_PrivacyPolicy", "storeDetailsAddress"); each applied value
    // lands in its member, and `_RateUs` follows the package and the store address.
    static void RegisterSettings();
    // Mission or driving-test entries for a level number from 1; false (and a
    // debug line) when the level has no entry.
    static bool MissionTime(int level, float& out);
    static bool MissionObjective(int level, std::string& out);
    static bool DrivingTestObjective(int level, std::string& out);
};
