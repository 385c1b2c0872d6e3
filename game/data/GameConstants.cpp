/*
 * Holds the mission and driving-test tables and the store addresses, and lets settings replace the
 * addresses. RegisterSettings describes each address with a default, a check and an apply step
 * that writes the static member and rebuilds `_RateUs`. The three lookup methods share one
 * bounds-checked helper, so level numbers from 1 are turned into array indexes in a single place.
 */
#include "game/data/GameConstants.h"

#include "engine/core/Debug.h"
#include "engine/io/Settings.h"

std::string GameConstants::_PackageName = "com.citycab.taxidriver";
std::string GameConstants::_MoreApps = "https://apps.example.com/developer?id=CityCab+Games";
std::string GameConstants::_PrivacyPolicy;
// Written out in full, so until a setting is applied it matches _StoreDetails + _PackageName only
// because the three literals agree; change them together, along with the defaults in
// RegisterSettings.
std::string GameConstants::_RateUs = "https://apps.example.com/details?id=com.citycab.taxidriver";
std::string GameConstants::_StoreDetails = "https://apps.example.com/details?id=";
int GameConstants::_TotalCoins = 0;
// Runs parallel to missionsObjective: entry i of both belongs to mission i + 1, so a new mission
// needs an entry in each and a larger size in the header too.
const std::array<float, 5> GameConstants::missionsTime{160, 160, 200, 380, 320};
const std::array<std::string, 5> GameConstants::missionsObjective{
    "Hey! Pick and Drop a Customer waiting. Hurry Up!",
    "Today's Misson! Pick and Drop 2 Customers.",
    "Today's Misson! Pick and Drop 2 Customers.",
    "Give Pick and Drop to 3 Customers.",
    "Final Mission! Provide Pick n Drop to 4 Customers. Thankyou.",
};
const std::array<std::string, 3> GameConstants::drivingtestObjective{
    "Beginner TEST! Drive Carefully without Colliding anywhere.",
    "Advance TEST!Drive Carefully without Colliding anywhere.",
    "Pro TEST!Drive Carefully without Colliding anywhere.",
};
int GameConstants::watchVideoAdCount = 1;

void GameConstants::RegisterSettings() {
    using engine::Settings;
    // Builds the apply step for one member. The inner lambda outlives this function, which is fine
    // because the captured reference is to a static string. `_RateUs` is rebuilt after each
    // applied value, so the package and the store address may arrive in either order: whichever
    // comes second completes the pair.
    auto into = [](std::string& member) {
        return [&member](const Settings::Value& v) {
            member = std::get<std::string>(v);
            _RateUs = _StoreDetails + _PackageName;
        };
    };
    Settings::Register({.key = "_PackageName",
                        .type = Settings::Type::String,
                        .defaultValue = std::string("com.citycab.taxidriver"),
                        .appliesTo = "the store package id; rate buttons open its details page",
                        .check = Settings::PackageId(),
                        .apply = into(_PackageName)});
    Settings::Register(
        {.key = "storeDetailsAddress",
         .type = Settings::Type::String,
         .defaultValue = std::string("https://apps.example.com/details?id="),
         .appliesTo = "the store's app-details address, ending in details?id=; the rate buttons",
         .check =
             [](const Settings::Value& v) {
                 // An empty text means the value is accepted. The ending is tested only once the
                 // address itself has passed, so the first reason found is the one reported; the
                 // ending matters because the package id is appended directly to it.
                 std::string why = Settings::HttpAddress(false)(v);
                 if (why.empty() && !std::get<std::string>(v).ends_with("details?id="))
                     why = "does not end in details?id=";
                 return why;
             },
         .apply = into(_StoreDetails)});
    Settings::Register({.key = "_MoreApps",
                        .type = Settings::Type::String,
                        .defaultValue = std::string("https://apps.example.com/developer?id=CityCab+Games"),
                        .appliesTo = "the maker's developer page; the main menu's more-apps button",
                        .check = Settings::HttpAddress(false),
                        .apply = into(_MoreApps)});
    // The one address that defaults to an empty string, and the one that passes true to
    // HttpAddress.
    Settings::Register(
        {.key = "_PrivacyPolicy",
         .type = Settings::Type::String,
         .defaultValue = std::string(),
         .appliesTo = "the privacy policy page (empty: the button does nothing); the main menu",
         .check = Settings::HttpAddress(true),
         .apply = into(_PrivacyPolicy)});
}

namespace {
// A template because the tables differ in element type and length. `out` is written only on
// success, so a caller that ignores the result keeps its old value.
template <class Table, class Out>
bool Entry(const Table& table, int level, Out& out, const char* what) {
    // Mission level 3 reads index 2, a time of 200. Levels 0 and 6 are refused for the five
    // missions, and level 4 already is for the three driving tests.
    if (level < 1 || level > static_cast<int>(table.size())) {
        engine::Debug::Log(std::string(what) + " " + std::to_string(level) + " has no entry");
        return false;
    }
    out = table[static_cast<size_t>(level - 1)];
    return true;
}
}  // namespace

// Mission time and objective log under the same word, "Mission", so the debug line does not tell
// which table was asked.
bool GameConstants::MissionTime(int level, float& out) { return Entry(missionsTime, level, out, "Mission"); }
bool GameConstants::MissionObjective(int level, std::string& out) {
    return Entry(missionsObjective, level, out, "Mission");
}
bool GameConstants::DrivingTestObjective(int level, std::string& out) {
    return Entry(drivingtestObjective, level, out, "Driving test");
}
