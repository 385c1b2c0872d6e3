#include "game/data/GameConstants.h"

#include "engine/core/Debug.h"

std::string GameConstants::_PackageName = "com.citycab.taxidriver";
std::string GameConstants::_MoreApps = "https://apps.example.com/developer?id=CityCab+Games";
std::string GameConstants::_PrivacyPolicy;
std::string GameConstants::_RateUs = "https://apps.example.com/details?id=com.citycab.taxidriver";
int GameConstants::_TotalCoins = 0;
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

void GameConstants::ApplySettings(const std::string& packageName, const std::string& storeDetailsPrefix,
                                  const std::string& moreApps, const std::string& privacyPolicy) {
    _PackageName = packageName;
    _MoreApps = moreApps;
    _PrivacyPolicy = privacyPolicy;
    _RateUs = storeDetailsPrefix + packageName;
}

namespace {
template <class Table, class Out>
bool Entry(const Table& table, int level, Out& out, const char* what) {
    if (level < 1 || level > static_cast<int>(table.size())) {
        engine::Debug::Log(std::string(what) + " " + std::to_string(level) + " has no entry");
        return false;
    }
    out = table[static_cast<size_t>(level - 1)];
    return true;
}
}  // namespace

bool GameConstants::MissionTime(int level, float& out) { return Entry(missionsTime, level, out, "Mission"); }
bool GameConstants::MissionObjective(int level, std::string& out) {
    return Entry(missionsObjective, level, out, "Mission");
}
bool GameConstants::DrivingTestObjective(int level, std::string& out) {
    return Entry(drivingtestObjective, level, out, "Driving test");
}
