// The table of profile keys against the profile files already on players'
// disks: every key keeps its exact stored name, type and fresh value, and no two
// keys of the table can ever name the same stored value.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GameFixture.h"
#include "game/data/ProfileKeys.h"

using Type = engine::PrefsStore::Entry::Type;

namespace {

// The overloads let ReadThenWrite turn a key's value into text whatever its type, so one table can
// hold the expected values as strings.
std::string Text(int v) { return std::to_string(v); }
// PrintToString writes 0 and 1 as the table does, where std::to_string would give "0.000000".
std::string Text(float v) { return testing::PrintToString(v); }
std::string Text(const std::string& v) { return v; }

// A value unlike any fallback, so that the write is really stored.
int Changed(int) { return 7; }
// The argument just selects the overload by type. 0.25 differs from the float fallbacks 0 and 1,
// as 7 differs from the integer ones 0, 1 and 2.
float Changed(float) { return 0.25f; }
std::string Changed(const std::string&) { return "changed"; }

// Reads a never-written key through its constant, then writes through it.
template <class T>
std::string ReadThenWrite(const ProfileKey<T>& key) {
    // Read before the write and kept as a copy, so this is the fallback and not the changed value.
    const T fresh = key.Get();
    key.Set(Changed(fresh));
    return Text(fresh);
}
// The same for a key family, where the index becomes part of the stored name: VehicleOwned with
// index 12 reads and writes "Vehicle12".
template <class T>
std::string ReadThenWrite(const IndexedProfileKey<T>& key, int index) {
    const T fresh = key.Get(index);
    key.Set(index, Changed(fresh));
    return Text(fresh);
}

// True when `name` is prefix + a decimal index without leading zeros + suffix.
bool InFamily(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The length test demands at least one character between prefix and suffix. It also stops the
    // two from overlapping and keeps the unsigned subtraction below from wrapping. "Vehicle12"
    // with prefix "Vehicle" and no suffix has 9 characters against 7, which leaves "12".
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view index = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // A lone "0" is a valid index, but "07" is not, since std::to_string does not write leading
    // zeros.
    if (index.size() > 1 && index[0] == '0') return false;
    // Digits alone pass, so a minus sign is refused. The length is not limited, so a number too
    // big for an int still counts as an index.
    return index.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

using ProfileKeysTable = GameFixture;

// Works in three passes: building the rows reads and writes the keys, the loop over the rows
// compares the fresh values, and the dump of the store shows the names and types that were really
// written. The last part compares the rows with the key table itself, so a new key without a row
// fails.
TEST_F(ProfileKeysTable, EveryKeyKeepsItsStoredNameTypeAndFreshValue) {
    struct Row {
        std::string freshRead;  // what the game reads through the constant
        const char* stored;     // the stored file's contract
        Type type;
        const char* fresh;
    };
    // The initialisers run from top to bottom and have side effects. List a key once: a second row
    // for it would read back the changed value instead of the fallback. A family needs one row
    // with a sample index.
    const Row rows[] = {
        {ReadThenWrite(ProfileKeys::Coins), "Coins", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CurrentVehicle), "CurrentVehicle", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::VehicleOwned, 12), "Vehicle12", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::PlayerName), "PlayerNamePrefs", Type::String, "Player"},
        {ReadThenWrite(ProfileKeys::FirstRun), "CF1", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::SoundVolume), "SoundVol", Type::Float, "0"},
        {ReadThenWrite(ProfileKeys::QualityLevel), "QualityLevel", Type::Int, "2"},
        {ReadThenWrite(ProfileKeys::ControlType), "ControlType", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::LevelsUnlocked), "LevelsUnlocked", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CurrentLevel), "CurrentLevel", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CurrentCareerLevel), "CurrentCareerLevel", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::UnlockedCareerLevel), "CurrentUnlockedCareerLevel", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::LevelMode), "LevelMode", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::ParkingLevel), "ParkingLevel", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::Mode), "Mode", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::Environment), "Environment", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::EnvironmentTime), "EnvironmentTime", Type::String, ""},
        {ReadThenWrite(ProfileKeys::FreeModeLock), "FreeModeLock", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::ParkingModeLock), "ParkingModeLock", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::TryAnimal), "TryAnimal", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::TryAnimalNo), "TryAnimalNo", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::ComeToTryVideo), "ComeToTryVideo", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::FirstTimeAd), "FirstTimeAd", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CarDamage, 10), "10CarDemageValue", Type::Float, "0"},
        {ReadThenWrite(ProfileKeys::Fuel, 3), "3FuelValue", Type::Float, "1"},
        {ReadThenWrite(ProfileKeys::FirstGameplayStart), "First23", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::TotalXP), "Total_XP", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CustomerDrop), "CustomerDrop", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::GameEarnings), "GameEarnings", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::GameTime), "GameTime", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::PassengerNum), "PassengerNum", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::HintShownDriveToCustomer), "HintShownDriveToCustomer", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::HintShownStopInBay), "HintShownStopInBay", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::HintShownFollowArrow), "HintShownFollowArrow", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::HintShownDropOff), "HintShownDropOff", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::SelectedMission), "SelectedMission", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::UnlockedMission), "UnlockedMission", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::SelectedDrivingTest), "SelectedDrivingTest", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::UnlockedDrivingTest), "UnlockedDrivingTest", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::UnlockedMissionMode), "UnlockedMissionMode", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::UnlockedCareerMode), "UnlockedCareerMode", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::UnlockedDrivingTestMode), "UnlockedDrivingTestMode", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::SoundVal), "SoundVal", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::MusicVal), "MusicVal", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::GraphicVal), "GraphicVal", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::PrivacyPolicy), "PrivacyPolicy", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::Controls), "Controls", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::AchievementAvailable, 0), "Achievement0Available", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::AchievementClaimed, 5), "Achievement5Claimed", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::Sound), "Sound", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CarControl), "carcontrol", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::TotalCoins), "Total_Coins", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::TouchControls), "TouchControls", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::CarVideoCount, 4), "GetCarVideoCount4", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::UnlockedCar, 1), "Unlocked_Car1", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::SelectedCar), "Selected_Car", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::OfferVideosWatched, 3), "GetWatchVideo3", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::WatchVideoTier, 10), "WatchVideo10", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::StuntLevelsOpen), "T_Levels", Type::Int, "1"},
        {ReadThenWrite(ProfileKeys::MyLevelsCount1), "MyLevelsCount1", Type::Int, "0"},
        {ReadThenWrite(ProfileKeys::AlreadyRated), "AlreadyRated", Type::Int, "0"},
    };
    std::set<std::string> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(row.freshRead, row.fresh);
        expected.insert(row.stored);
    }
    // The writes landed under exactly these names, with these types.
    std::set<std::string> written;
    for (const auto& entry : store->Dump()) {
        written.insert(entry.key);
        // An entry that matches no row gets no type check here; the comparison of the two sets
        // below catches it.
        for (const Row& row : rows)
            if (entry.key == row.stored) {
                EXPECT_EQ(entry.type, row.type) << entry.key;
            }
    }
    // Equality works both ways: a renamed key shows up as one missing and one extra name. It also
    // means that nothing else may write to this store before the dump.
    EXPECT_EQ(written, expected);
    // A key added to the table comes with its row here.
    for (const char* name : ProfileKeys::kFixedNames) EXPECT_TRUE(expected.contains(name)) << name;
    // One stored name that fits the pattern covers a family, as "3FuelValue" does for an empty
    // prefix with the suffix "FuelValue".
    for (auto [prefix, suffix] : ProfileKeys::kIndexedNames) {
        bool covered = false;
        for (const std::string& name : expected) covered = covered || InFamily(name, prefix, suffix);
        EXPECT_TRUE(covered) << prefix << "<n>" << suffix;
    }
}

// Needs no game or store, since it works on the name tables alone: fixed names against each other,
// fixed names against families, then families against families.
TEST(ProfileKeysNames, NoTwoKeysCanNameTheSameStoredValue) {
    std::set<std::string_view> fixed;
    for (const char* name : ProfileKeys::kFixedNames) {
        EXPECT_FALSE(std::string_view(name).empty());
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(fixed.insert(name).second) << "listed twice: " << name;
        // A fixed name ending in a number is the risk: "MyLevelsCount1" would collide with a
        // family whose prefix is "MyLevelsCount".
        for (auto [prefix, suffix] : ProfileKeys::kIndexedNames)
            EXPECT_FALSE(InFamily(name, prefix, suffix)) << name << " is also " << prefix << "<n>" << suffix;
    }
    // Two families never spell the same name, whatever the index.
    const auto& families = ProfileKeys::kIndexedNames;
    for (size_t a = 0; a < families.size(); ++a) {
        // With both parts empty a family would store under bare numbers, and InFamily would accept
        // any decimal name for it.
        EXPECT_FALSE(std::string_view(families[a].first).empty() &&
                     std::string_view(families[a].second).empty());
        // Starting at a + 1 takes a pair once and skips comparing a family with itself. The sample
        // indexes cover one, two and three digits, the changes at 9 to 10 and 99 to 100, and the
        // largest 32-bit int.
        for (size_t b = a + 1; b < families.size(); ++b)
            for (int index : {0, 1, 9, 10, 12, 99, 100, 2147483647}) {
                // Spells the name as the first family would store it, then asks whether the second
                // could have produced it with some index of its own.
                const std::string name = families[a].first + std::to_string(index) + families[a].second;
                EXPECT_FALSE(InFamily(name, families[b].first, families[b].second))
                    << name << " is in two families";
            }
    }
}
