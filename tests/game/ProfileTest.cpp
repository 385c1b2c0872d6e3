/*
 * Tests the profile manager against the stored preferences, and the mission tables by level
 * number. The tests mix the manager's getters and setters with direct Prefs calls, because both
 * work on the same stored values. For coins the manager also holds a cached field, and the stored
 * number wins when the two differ. The first manager created is the published instance, and a
 * later one removes itself.
 */
#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"

using engine::Prefs;

namespace {
DatabaseManager* MakeDb(const char* name = "db") {
    return engine::GameObject::Create(name)->AddComponent<DatabaseManager>();
}
}  // namespace

using Profile = GameFixture;

TEST_F(Profile, FreshProfileDefaults) {
    DatabaseManager* db = MakeDb();
    EXPECT_EQ(db->GetCoins(), 0);
    EXPECT_EQ(db->GetCurrentVehicle(), 0);
    EXPECT_EQ(db->PlayerName, "Player");
    EXPECT_FLOAT_EQ(db->GetSoundVolume(), 0.5f) << "the first run starts at half volume";
    EXPECT_EQ(db->GetQualityLevel(), 2);
    EXPECT_EQ(db->GetUnlockedCareerLevel(), 1);
    EXPECT_EQ(db->GetParkingLevel(), 1);
    EXPECT_EQ(db->GetOpenWorldenvironment(), "");
    EXPECT_EQ(db->GetVehicleUnlocked(12), 0);
    db->SetVehicleUnlocked(12);
    EXPECT_EQ(Prefs::GetInt("Vehicle12"), 1);
    // The whole index goes into the key, so vehicles 1 and 10 keep separate damage values.
    EXPECT_NE(DatabaseManager::DamageKey(10), DatabaseManager::DamageKey(1));
    EXPECT_EQ(DatabaseManager::DamageKey(10), "10CarDemageValue");
    EXPECT_EQ(DatabaseManager::FuelKey(3), "3FuelValue");
    // A later run keeps the stored volume.
    db->SetSoundVolume(0.8f);
    Prefs::SetInt("CF1", 1);
    EXPECT_FLOAT_EQ(db->GetSoundVolume(), 0.8f);
}

TEST_F(Profile, SecondManagerDestroysItselfAndTheFirstStaysPublished) {
    DatabaseManager* first = MakeDb("first");
    // Stored after the first manager was made, so its cache still holds 0; the second manager must
    // not refresh it.
    Prefs::SetInt("Coins", 70);
    // Held through a Ref, which tests false once the object is destroyed during the frame below.
    engine::Ref<engine::GameObject> second(MakeDb("second")->gameObject());
    Frames(1);
    EXPECT_EQ(DatabaseManager::instance.get(), first);
    EXPECT_EQ(first->coins, 0) << "the published cache is unchanged";
    EXPECT_FALSE(second);
}

TEST_F(Profile, TheStoreIsTheTruthForCoins) {
    DatabaseManager* db = MakeDb();
    struct Case {
        int stored;
        int directDelta;  // a price or penalty written straight to "Coins"
        int add;
        int expect;
    };
    // Row one: 100 is read, 20 is taken directly, and adding 10 gives 90, not the 110 a stale
    // cache would give. Row two shows that the balance may go negative. Row three would pass the
    // int limit and stops at 2147483647.
    for (Case c : {Case{100, -20, 10, 90}, Case{200, 0, -500, -300}, Case{2147483600, 0, 1000, 2147483647}}) {
        Prefs::SetInt("Coins", c.stored);
        db->GetCoins();
        Prefs::SetInt("Coins", Prefs::GetInt("Coins") + c.directDelta);
        if (c.add >= 0)
            db->AddCoins(c.add);
        else
            db->SubtractCoins(-c.add);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.expect);
        EXPECT_EQ(db->coins, c.expect);
    }
}

TEST_F(Profile, MissionTablesAreReadFromLevelOne) {
    float t;
    std::string text;
    EXPECT_TRUE(GameConstants::MissionTime(1, t));
    EXPECT_FLOAT_EQ(t, 160);
    EXPECT_TRUE(GameConstants::MissionTime(4, t));
    EXPECT_FLOAT_EQ(t, 380);
    // Levels count from 1, so 0 is refused like 6, which lies past the end; the false return tells
    // the caller there is no time.
    EXPECT_FALSE(GameConstants::MissionTime(0, t));
    EXPECT_FALSE(GameConstants::MissionTime(6, t));
    EXPECT_EQ(GameConstants::missionsObjective[1], GameConstants::missionsObjective[2]);
    EXPECT_FALSE(GameConstants::DrivingTestObjective(4, text));
}
