// Fuel and damage of the taxi in play: fuel use, the gauges, crash damage and
// the gas-station and service-station dialogs, on a bare controller and taxi;
// an empty stored tank in the real city.
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/DatabaseManager.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

using engine::GameObject;
using engine::Prefs;

namespace {

// Starts hidden, so a panel found active later was opened by the code under test.
GameObject* Panel(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go;
}

// Engine angles come back in the range 0 to 360, which is why the tests wrap negative needle
// rotations with Repeat before comparing.
float ZAngle(const engine::Ref<GameObject>& go) { return go->transform()->localEulerAngles().z; }

}  // namespace

// Builds the smallest set of objects the fuel and damage code needs, without loading a city. Tests
// call Controller to get a wired controller, then call its dialog methods directly or run time
// with the taxi's controller enabled.
class Condition : public GameFixture {
protected:
    bool RegistersGameScenes() const override { return false; }

    void SetUp() override {
        GameFixture::SetUp();
        Prefs::SetInt("First23", 1);
        // A static flag that outlives a test, so it is put back here before each one.
        PlayerTriggerHandler::pickCustomer = false;
    }

    // A career controller with the dialogs, the gauges and a taxi on a controller at `fuel`.
    GamePlayScript* Controller(float fuel = 1.0f) {
        Prefs::SetInt("Mode", 1);
        // The preference and car->fuelTank below must hold the same level: if only the tank were
        // set, Start would overwrite it with the stored value.
        Prefs::SetFloat(DatabaseManager::FuelKey(0), fuel);  // what Start loads into the tank
        GameObject* taxi = GameObject::Create("Taxi");
        car = taxi->AddComponent<engine::VehicleController>();
        car->fuelTank = fuel;
        car->SetEnabled(false);  // parked until a test drives it
        // The taxi is handed over through statics, which must point at this new taxi before the
        // controller looks for one.
        SpawnHandler::Selected_Taxi = taxi;
        SpawnHandler::_carcontroller = car;

        GameObject* c = GameObject::Create("GamePlayController");
        c->AddComponent<TimerScript>();
        auto* g = c->AddComponent<GamePlayScript>();
        g->FuelPanel = Panel("FuelPanel");
        g->FullFuelPanel = Panel("FullFuelPanel");
        g->DemagePanel = Panel("DemagePanel");
        g->CarUptoDatePanel = Panel("CarUptoDatePanel");
        g->StorePanel = Panel("StorePanel");
        g->fuelPrice = GameObject::Create("fuelPrice")->AddComponent<engine::Text>();
        g->repairPrice = GameObject::Create("repairPrice")->AddComponent<engine::Text>();
        g->fuelNeedle = GameObject::Create("FuelNeedle");
        g->DamageArrow = GameObject::Create("DamageArrow");
        return g;
    }

    // Set by Controller and owned by its game object; it is null before the first call and refers
    // to the latest taxi after each one.
    engine::VehicleController* car = nullptr;
};

TEST_F(Condition, GasStationPricesTheMissingFuel) {
    struct Case {
        float level;
        bool full;
        const char* price;
    };
    // The prices fit 1 plus 20 times the missing share, cut to a whole number: half a tank gives
    // 10 + 1 = 11, and 0.98 gives 0.4 + 1, so 1. At 0.99 the tank already counts as full, and the
    // price text stays empty.
    const Case cases[] = {Case{0.0f, false, "-21"}, Case{0.5f, false, "-11"}, Case{0.98f, false, "-1"},
                          Case{0.99f, true, ""}, Case{1.0f, true, ""}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.level);
        GamePlayScript* g = Controller(c.level);
        g->CheckFuleStatus();
        EXPECT_EQ(g->FullFuelPanel->activeSelf(), c.full);
        EXPECT_EQ(g->FuelPanel->activeSelf(), !c.full);
        EXPECT_EQ(g->fuelPrice->text(), c.price);
    });
}

TEST_F(Condition, RefillForCoinsChargesThePriceOrOpensTheStore) {
    struct Case {
        int coins;
        float level;
        bool store;
        float levelAfter;
        int coinsAfter;
    };
    // Half a tank costs 11: 30 coins leave 19, exactly 11 leave 0, and 10 are too few, so the
    // store opens while fuel and coins stay as they were.
    const Case cases[] = {Case{30, 0.5f, false, 1.0f, 19}, Case{11, 0.5f, false, 1.0f, 0},
                          Case{10, 0.5f, true, 0.5f, 10}, Case{0, 0.0f, true, 0.0f, 0}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins at " << c.level);
        Prefs::SetInt("Coins", c.coins);
        // Created after the coins are stored; the check at the end wants its own count to agree
        // with the preference after the purchase.
        auto* db = GameObject::Create("Profile")->AddComponent<DatabaseManager>();
        GamePlayScript* g = Controller(c.level);
        // Opens the dialog first, since FuelPanel starts hidden and the check on it below would
        // otherwise prove nothing.
        g->CheckFuleStatus();
        g->FuelFillOnCoins();
        EXPECT_EQ(g->StorePanel->activeSelf(), c.store);
        EXPECT_EQ(g->FuelPanel->activeSelf(), c.store) << "the dialog stays while the store is up";
        EXPECT_FLOAT_EQ(car->fuelTank, c.levelAfter);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(db->coins, c.coinsAfter);
    });
}

TEST_F(Condition, ClosingTheRefuelDialogWithAnEmptyTankOpensTheStore) {
    const float levels[] = {0.0f, 0.3f};
    ForEachFresh(levels, [&](float level) {
        SCOPED_TRACE(level);
        GamePlayScript* g = Controller(level);
        g->CheckFuleStatus();
        g->CrossClickedFuelDialouge();
        // Only the empty tank leads to the store, with the dialog still up behind it. At 0.3 the
        // taxi can drive on, so both end up closed.
        EXPECT_EQ(g->StorePanel->activeSelf(), level == 0.0f);
        EXPECT_EQ(g->FuelPanel->activeSelf(), level == 0.0f);
    });
}

TEST_F(Condition, ServiceStationPricesTheDamage) {
    struct Case {
        float damage;
        bool upToDate;
        const char* price;
    };
    // The same scale as fuel, applied to the damage: 0.05 gives 1 + 1 = 2 and a wreck 20 + 1 = 21.
    // Damage of 0.01 counts as none, so the up-to-date panel shows and no price is written.
    const Case cases[] = {Case{0.0f, true, ""}, Case{0.01f, true, ""}, Case{0.05f, false, "-2"},
                          Case{0.5f, false, "-11"}, Case{1.0f, false, "-21"}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.damage);
        GamePlayScript* g = Controller();
        g->CarDamageValue = c.damage;
        g->CheckRepairStatus();
        EXPECT_EQ(g->CarUptoDatePanel->activeSelf(), c.upToDate);
        EXPECT_EQ(g->DemagePanel->activeSelf(), !c.upToDate);
        EXPECT_EQ(g->repairPrice->text(), c.price);
    });
}

TEST_F(Condition, RepairForCoinsAndTheRepairDialogsCloseButton) {
    struct Case {
        int coins;
        float damage;
        bool repaired;
        int coinsAfter;
    };
    // A wreck costs 21, so 21 coins leave 0 and 20 repair nothing. Half damage costs 11, which
    // takes 50 coins down to 39.
    const Case cases[] = {Case{21, 1.0f, true, 0}, Case{20, 1.0f, false, 20}, Case{50, 0.5f, true, 39}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins at " << c.damage);
        Prefs::SetInt("Coins", c.coins);
        GamePlayScript* g = Controller();
        g->CarDamageValue = c.damage;
        // The damage was written straight into the field, so the arrow has to be moved by hand to
        // match it before the repair is tried.
        g->SetDamageArrow();
        g->CheckRepairStatus();
        g->RepairCarOnCoins();
        EXPECT_EQ(g->StorePanel->activeSelf(), !c.repaired);
        EXPECT_EQ(g->DemagePanel->activeSelf(), !c.repaired);
        EXPECT_FLOAT_EQ(g->CarDamageValue, c.repaired ? 0.0f : c.damage);
        // The arrow turns by minus 100 degrees at full damage. For the wreck that is not repaired,
        // Repeat(-100, 360) gives 260.
        EXPECT_NEAR(ZAngle(g->DamageArrow), c.repaired ? 0.0f : engine::Mathf::Repeat(-c.damage * 100, 360),
                    1e-3f);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
    });
    // The close button: a wreck needs the store; anything less just closes.
    const float damages[] = {1.0f, 0.5f, 0.0f};
    ForEachFresh(damages, [&](float damage) {
        SCOPED_TRACE(damage);
        GamePlayScript* g = Controller();
        g->CarDamageValue = damage;
        g->DemagePanel->SetActive(true);
        g->CrossClickedRepairDialouge();
        EXPECT_EQ(g->StorePanel->activeSelf(), damage >= 1.0f);
        EXPECT_EQ(g->DemagePanel->activeSelf(), damage >= 1.0f);
    });
}

TEST_F(Condition, TwentyCareerCrashesWreckAnIntactBody) {
    GamePlayScript* g = Controller();
    // The dialog must stay closed for nineteen crashes and open on the twentieth, which puts a
    // crash at about 0.05 of the body.
    for (int crash = 1; crash <= 20; ++crash) {
        g->Crashed();
        EXPECT_EQ(g->DemagePanel->activeSelf(), crash == 20) << "crash " << crash;
    }
    EXPECT_EQ(g->repairPrice->text(), "-21") << "the wreck's dialog opens with its price";
    // Compared exactly: a sum of float steps need not land on 1, so the value has to be clamped
    // there, and one more crash must not push it past.
    EXPECT_EQ(g->CarDamageValue, 1.0f);
    EXPECT_FLOAT_EQ(g->DamageArrowRotation, 100.0f);
    g->Crashed();
    EXPECT_EQ(g->CarDamageValue, 1.0f) << "clamped";
}

TEST_F(Condition, VideoRewardsFillTheTankAndRepairTheBody) {
    // Both dialogs are opened by hand, so the rewards have something to close. No price check runs
    // first, which shows that a reward does not depend on one.
    GamePlayScript* g = Controller(0.2f);
    g->CarDamageValue = 0.7f;
    g->FuelPanel->SetActive(true);
    g->DemagePanel->SetActive(true);
    g->FillFuelOnVideo();
    g->RepairCompleteOnVideo();
    EXPECT_FLOAT_EQ(car->fuelTank, 1.0f);
    EXPECT_FLOAT_EQ(g->CarDamageValue, 0.0f);
    EXPECT_NEAR(ZAngle(g->DamageArrow), 0.0f, 1e-4f);
    EXPECT_FALSE(g->FuelPanel->activeSelf());
    EXPECT_FALSE(g->DemagePanel->activeSelf());
}

TEST_F(Condition, DrivingBurnsFuelWithTheThrottleAndTheNeedleFollows) {
    // About 0.0968 of the tank. After a minute at full throttle 0.9032 is left, which puts the
    // needle at 0.9032 * 135, about 121.9 degrees, read back as 238.1 because it turns the
    // negative way.
    const float minute = 0.1f * 60.0f / 62.0f;  // share of the tank a minute at full throttle
    struct Case {
        const char* name;
        bool enabled;
        float throttle;
        float used;
    };
    // Reverse burns as much as forward, so the size of the throttle counts and not its sign. A
    // disabled controller burns nothing even with the throttle held down.
    const Case cases[] = {Case{"full throttle", true, 1.0f, minute},
                          Case{"full reverse", true, -1.0f, minute},
                          Case{"half throttle", true, 0.5f, minute / 2}, Case{"idle", true, 0.0f, 0.0f},
                          Case{"controller off", false, 1.0f, 0.0f}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.name);
        GamePlayScript* g = Controller(1.0f);
        car->SetEnabled(c.enabled);
        car->controls.throttle = c.throttle;
        Run(60.0);
        // The tolerance equals about 0.12 s of driving at full throttle, room for a few steps more
        // or less in the minute.
        EXPECT_NEAR(car->fuelTank, 1.0f - c.used, 2e-4f);
        EXPECT_NEAR(g->fuelNeedleRotation, car->fuelTank * 135.0f, 1e-3f);
        EXPECT_NEAR(ZAngle(g->fuelNeedle), engine::Mathf::Repeat(-g->fuelNeedleRotation, 360), 1e-2f);
    });
}

TEST_F(Condition, TheLastDropOfFuelOpensTheRefuelDialog) {
    // At full throttle the tank loses about 0.0016 a second, so this lasts some 0.3 s and runs dry
    // well inside the one-second run.
    GamePlayScript* g = Controller(0.0005f);
    car->SetEnabled(true);
    car->controls.throttle = 1.0f;
    Run(1.0);
    EXPECT_EQ(car->fuelTank, 0.0f) << "clamped at empty";
    EXPECT_TRUE(g->FuelPanel->activeSelf());
}

// A stored empty tank in the city: the dialog comes back every frame until the tank is filled.
using ConditionInTheCity = GameFixture;

TEST_F(ConditionInTheCity, StoredEmptyTankShowsTheRefuelDialogEveryFrame) {
    Prefs::SetInt("First23", 1);
    Prefs::SetInt("CurrentVehicle", 0);
    // The stored level belongs to vehicle 0, the one made current above, and has to be in place
    // before the scene loads and fills the tank from it.
    Prefs::SetFloat("0FuelValue", 0.0f);
    game->scenes().LoadSceneNow("CityDay");
    Frames(10);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(SpawnHandler::_carcontroller);
    EXPECT_EQ(SpawnHandler::_carcontroller->fuelTank, 0.0f);
    EXPECT_TRUE(g->FuelPanel->activeSelf());
    EXPECT_EQ(g->fuelPrice->text(), "-21") << "opened by the empty tank, with its price";
    // Hiding the panel does not change the tank, so the check made each frame opens it again.
    g->HideFuelPanel();
    Frames(1);
    EXPECT_TRUE(g->FuelPanel->activeSelf()) << "shown again the next frame";
    g->CrossClickedFuelDialouge();
    EXPECT_TRUE(g->StorePanel->activeSelf());
    EXPECT_TRUE(g->FuelPanel->activeSelf());
    // Filling the tank ends the cycle. The two frames that follow would bring the dialog back if
    // the tank still read as empty.
    g->FillFuelOnVideo();
    Frames(2);
    EXPECT_FALSE(g->FuelPanel->activeSelf());
    EXPECT_FLOAT_EQ(SpawnHandler::_carcontroller->fuelTank, 1.0f);
}

// Stranded without coins (no video to watch either): the dialogs send the player
// round in circles, and a finger still reaches the pause button and Home.
TEST_F(ConditionInTheCity, StrandedWithoutCoinsTheFingerStillReachesPauseAndHome) {
    struct Case {
        const char* name;
        float fuel;
        bool wreck;
        const char* prefix;  // the dialog's buttons
    };
    // Each case is stranded in one way only: the first has no fuel and an undamaged body, the
    // second a full tank and a body one crash short of a wreck.
    const Case cases[] = {Case{"empty tank", 0.0f, false, "Fuel"}, Case{"wreck", 1.0f, true, "Repair"}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt("First23", 1);
        Prefs::SetInt("Mode", 1);
        Prefs::SetInt("Coins", 0);
        Prefs::SetFloat("0FuelValue", c.fuel);
        // One crash adds about 0.05, so 0.96 passes 1 and is clamped there. That makes the repair
        // price the full 21, the same as for an empty tank.
        Prefs::SetFloat("0CarDemageValue", c.wreck ? 0.96f : 0.0f);
        engine::Screen::SetSize(1920, 1080);
        // Needed for the taps below, which go in as pointer events and not as direct calls to the
        // handlers.
        auto* events = game->AddService(std::make_unique<engine::EventSystem>());
        game->scenes().LoadSceneNow("CityDay");
        Run(2.0);
        GamePlayScript* g = GamePlayScript::_instance.get();
        ASSERT_NE(g, nullptr);
        if (c.wreck) {
            PlayerTriggerHandler::pickCustomer = false;
            g->Crashed();  // the last dent
        }
        // The empty tank opens its dialog from the check made each frame, so one more frame is run
        // before looking.
        Frames(1);
        GameObject* dialog = c.wreck ? g->DemagePanel.get() : g->FuelPanel.get();
        ASSERT_TRUE(dialog->activeInHierarchy());
        EXPECT_EQ((c.wreck ? g->repairPrice : g->fuelPrice)->text(), "-21");

        // Presses and releases at the middle of the named widget and lets a frame pass. The event
        // carries only a screen position, so a button covered by a panel would not react. A failed
        // ASSERT in here leaves only the lambda, and the test goes on.
        auto tap = [&](const std::string& name) {
            GameObject* button = GameObject::Find(name);
            ASSERT_NE(button, nullptr) << name;
            engine::Vector2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
            events->PointerDown(0, at);
            events->PointerUp(0, at);
            Frames(1);
        };
        const std::string prefix = c.prefix;
        // The prefix picks the dialog's own buttons, such as FuelCoinsButton or RepairCoinsButton.
        // With 0 coins against a price of 21 the purchase cannot go through.
        tap(prefix + "CoinsButton");
        EXPECT_TRUE(g->StorePanel->activeInHierarchy()) << "too few coins: the store";
        tap("StoreCloseButton");
        EXPECT_TRUE(dialog->activeInHierarchy()) << "back to the dialog";
        tap(prefix + "VideoButton");
        EXPECT_TRUE(dialog->activeInHierarchy()) << "no video to grant anything";
        tap(prefix + "CloseButton");
        EXPECT_TRUE(g->StorePanel->activeInHierarchy()) << "a stranded taxi's close opens the store";

        // Tapped while the store is still open over the dialog, so this also checks that neither
        // of them blocks the pause button.
        tap("PauseButton");
        EXPECT_TRUE(g->pauseScreen->activeInHierarchy());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        tap("HomeButton");
        Run(1.0);
        // The menu must be the only open scene, so the city has been unloaded as well.
        EXPECT_EQ(OpenScenes(), std::vector<std::string>{"_MainMenu"});
    });
}
