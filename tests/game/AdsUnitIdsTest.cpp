// The ad unit settings: lists of up to three identifiers in one string, and
// what a settings file with a bad list or identifier leaves in force.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/io/Settings.h"
#include "game/ads/AdUnitIds.h"
#include "game/data/GameSettings.h"
#include "tests/support/TempFolder.h"

namespace {

// Sixteen digits, a slash and ten digits make a well-formed identifier. These differ in the last
// digit alone, so a list returned in the wrong order would not compare equal.
const std::string A = "ca-app-pub-1111111111111111/0000000001";
const std::string B = "ca-app-pub-1111111111111111/0000000002";
const std::string C = "ca-app-pub-1111111111111111/0000000003";

TEST(AdUnitIds, ListsHoldUpToThreeValidIdentifiers) {
    using List = std::optional<std::vector<std::string>>;
    struct Case {
        std::string text;
        List ids;  // nullopt: refused
    };
    // Blanks around a comma are trimmed, and a blank string is a valid empty list, not a refusal.
    // A fourth entry, an empty entry or one malformed identifier refuses the whole list.
    const std::vector<Case> cases = {
        {"", std::vector<std::string>{}},
        {"  ", std::vector<std::string>{}},
        {A, std::vector{A}},
        {A + ", " + B + " ,\t" + C, std::vector{A, B, C}},
        {A + "," + B + "," + C + "," + A, std::nullopt},
        {A + ",", std::nullopt},
        {A + ",," + B, std::nullopt},
        {"ca-app-pub-111111111111111/0000000001", std::nullopt},  // 15 digits
        {A + "x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(AdUnitIds::ParseList(c.text, &why), c.ids) << "'" << c.text << "'";
        // A reason is given exactly when the list is refused; an accepted empty list leaves it
        // empty.
        EXPECT_EQ(why.empty(), c.ids.has_value()) << "'" << c.text << "': " << why;
    }
}

TEST(AdUnitIds, ABadValueInTheFileIsLoggedAndTheDefaultStays) {
    engine::Debug::SetQuiet(true);
    engine::Settings::Clear();
    GameSettings::Register();
    testkit::TempFolder temp{"taxi-adunits-test"};
    const auto file = temp.path() / "settings.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load opens it.
    std::ofstream(file) << R"({"bannerAdUnitIds": ")" + A + "," + B + R"(", "rewardAdUnitIds": ")" + A +
                               R"(,nope",
                                "HIGH_AD_UNIT_ID": "ca-app-pub-1/2", "adMobRewarded": ")" +
                               C + R"("})";
    // Drops earlier log lines, so the messages checked below come from Load.
    engine::Debug::ClearCaptured();
    engine::Settings::Load(file, true);
    EXPECT_EQ(AdUnitIds::bannerAdUnitIds, (std::vector{A, B}));
    // A is valid but shares its list with 'nope', so the whole value is dropped and the default
    // stays.
    EXPECT_EQ(AdUnitIds::rewardAdUnitIds, std::vector<std::string>{AdUnitIds::kTestRewardedUnit});
    EXPECT_EQ(AdUnitIds::HIGH_AD_UNIT_ID, AdUnitIds::kTestAppOpenUnit);
    EXPECT_EQ(AdUnitIds::adMobRewarded, C);
    EXPECT_TRUE(engine::Debug::Contains("'rewardAdUnitIds' holds 'nope'"));
    EXPECT_TRUE(engine::Debug::Contains("'HIGH_AD_UNIT_ID' is not an ad unit id"));
    engine::Settings::Clear();
    engine::Debug::SetQuiet(false);
}

}  // namespace
