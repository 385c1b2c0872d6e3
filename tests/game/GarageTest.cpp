/*
 * Drives the garage page through its buttons by name and follows a vehicle from display to
 * purchase, video unlock, trial and finally the ride. Most tests store coins, ownership or
 * counters first and then call Open, which sets the profile's current vehicle and shows the page.
 * Where a video would have to finish, the reward method is called directly. The results are
 * checked in the stored preferences as well as on the page, and two tests go on into the city to
 * see which vehicle really spawns. The last test needs no page and feeds the specification bars
 * with records of its own.
 */
#include "GarageFixture.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/Debug.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/analytics/Data_Vey.h"
#include "game/camera/CameraRotate.h"
#include "game/menu/CustomizationManager.h"
#include "game/menu/VehicleSpecs.h"
#include "game/taxi/GamePlayScript.h"

using engine::Prefs;

using Garage = GarageFixture;

// The display, price, video count and specification lists are matched by index, so they must have
// equal lengths. Adding a taxi means extending all of them.
TEST_F(Garage, EveryTaxiOfTheCityHasADisplayAPriceAndPerformanceFiguresAndTheFirstIsOwned) {
    VehicleSelection* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->VehicleCount(), content::TaxiTemplates::kCount);
    EXPECT_EQ(g->vehicles.size(), g->prices.size());
    EXPECT_EQ(g->CountUnlock.size(), g->prices.size());
    EXPECT_EQ(VehicleSpecification::Garage().vehicleSpecs.size(), g->prices.size());
    EXPECT_EQ(g->prices[0], 0);
    EXPECT_TRUE(g->Unlocked(0)) << "the first vehicle is owned on a fresh profile";
    bool someByVideo = false, someByTrial = false;
    // Starts at 1 because vehicle 0 is free. Prices must rise strictly, and a count of zero or
    // less marks a vehicle without a video unlock. Both kinds have to occur, or the tests for
    // videos and trials would have no vehicle to use.
    for (size_t i = 1; i < g->prices.size(); ++i) {
        EXPECT_GT(g->prices[i], g->prices[i - 1]) << "a ladder";
        someByVideo = someByVideo || g->CountUnlock[i] > 0;
        someByTrial = someByTrial || g->CountUnlock[i] <= 0;
    }
    EXPECT_TRUE(someByVideo && someByTrial);
    EXPECT_TRUE(Shown("ContinueButton"));
    EXPECT_FALSE(Shown("BuyGroup"));
    EXPECT_FALSE(Shown("PreviousVehicleButton")) << "nothing before the first vehicle";
    EXPECT_TRUE(Shown("GarageShowroom")) << "the showroom draws while the page shows";
}

TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int vehicle, coins, claimed;  // claimed: achievement 2 already claimed
        bool bought;
        int achievementAvailable;
    };
    // Prices: vehicle 1 costs 1500, 5 costs 5500, 6 costs 7000.
    const Case cases[] = {
        {1, 1500, 0, true, 0}, {1, 1499, 0, false, 0}, {6, 8000, 0, true, 1},
        {5, 9000, 0, true, 0}, {6, 7000, 1, true, 0},  {6, 6999, 0, false, 0},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) + " coins " + std::to_string(c.coins));
        Prefs::SetInt("Coins", c.coins);
        Prefs::SetInt("Achievement2Claimed", c.claimed);
        VehicleSelection* g = Open(c.vehicle);
        // The expected balance uses the page's own price, so a changed price alters the sums here,
        // but the coin amounts in the table must then be chosen anew.
        const int price = g->prices[static_cast<size_t>(c.vehicle)];
        EXPECT_EQ(TextOf(g->priceText), std::to_string(price));
        ASSERT_TRUE(Click("BuyVehicleButton"));
        EXPECT_EQ(Prefs::GetInt("Vehicle" + std::to_string(c.vehicle)), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.bought ? c.coins - price : c.coins) << "never below zero";
        EXPECT_EQ(TextOf(g->coinsText), std::to_string(Prefs::GetInt("Coins")));
        EXPECT_EQ(Shown("NotEnoughCashPanel"), !c.bought);
        EXPECT_EQ(Shown("ContinueButton"), c.bought);
        EXPECT_EQ(Shown("BuyGroup"), !c.bought);
        EXPECT_EQ(Prefs::GetInt("Achievement2Available"), c.achievementAvailable);
        EXPECT_EQ(Progressions().size(), c.bought ? 1u : 0u);
        if (c.bought) {
            // The empty end after the last bar means the second progression field is present but
            // blank; an absent one would print as a dash.
            EXPECT_EQ(Progressions()[0], "4|Vehicle  " + std::to_string(c.vehicle) + "|");
            EXPECT_EQ(headerRefreshed, 1);
            EXPECT_FALSE(Click("BuyVehicleButton")) << "bought once";
        } else {
            // The refused purchase leads on to the video store, and opening it must also close the
            // cash panel.
            ASSERT_TRUE(Click("OpenStoreButton"));
            EXPECT_EQ(videoStoreOpened, 1);
            EXPECT_FALSE(Shown("NotEnoughCashPanel"));
        }
    });
}

TEST_F(Garage, VideosUnlockAVehicleOnceTheyReachItsCount) {
    struct Case {
        int storedBefore, videos;
        bool unlocked;
    };
    // Vehicle 2 needs three videos; a count already past it (a double reward, a
    // lowered count) unlocks at the next video.
    const Case cases[] = {{0, 2, false}, {0, 3, true}, {1, 2, true}, {5, 1, true}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::to_string(c.storedBefore) + " + " + std::to_string(c.videos));
        Prefs::SetInt("GetCarVideoCount2", c.storedBefore);
        VehicleSelection* g = Open(2);
        EXPECT_TRUE(Shown("UnlockVehicleButton"));
        EXPECT_FALSE(Shown("TryVehicleButton")) << "a vehicle with a video count offers no trial";
        EXPECT_EQ(TextOf(g->unlockCountText), std::to_string(c.storedBefore) + " / 3");
        // Each call counts as one finished video. In the unlocking cases it is the last call that
        // unlocks, so the panel's four seconds start from there.
        for (int i = 0; i < c.videos; ++i) g->WatchStatus();
        EXPECT_EQ(Prefs::GetInt("GetCarVideoCount2"), c.storedBefore + c.videos);
        EXPECT_EQ(Prefs::GetInt("Vehicle2"), c.unlocked ? 1 : 0);
        EXPECT_EQ(Shown("ContinueButton"), c.unlocked);
        EXPECT_EQ(Shown("UnlockPanel"), c.unlocked);
        if (!c.unlocked) {
            EXPECT_EQ(TextOf(g->unlockCountText), std::to_string(c.storedBefore + c.videos) + " / 3");
        } else {
            // 3.9 s and then 0.2 s more end at 4.1 s, just past the moment the panel hides.
            Run(3.9);
            EXPECT_TRUE(Shown("UnlockPanel"));
            Run(0.2);
            EXPECT_FALSE(Shown("UnlockPanel")) << "hidden 4 s after the unlock";
        }
    });
}

TEST_F(Garage, EachVideoOfferAsksForItsPurposeAndGrantsNothingWhenNoVideoCanPlay) {
    struct Case {
        int vehicle;
        const char* button;
        int purpose;
    };
    // Vehicle 2 has a video count and so shows the unlock button; vehicle 1 has none and shows the
    // trial button instead.
    const Case cases[] = {
        {2, "UnlockVehicleButton", 15}, {1, "TryVehicleButton", 14}, {0, "WatchVideoForCoinsButton", 2}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.button);
        Prefs::SetInt("Coins", 100);
        Open(c.vehicle);
        // AdType is static and the fixture's set-up does not reset it, so a purpose left by the
        // case before could otherwise pass for this one.
        Data_Vey::AdType = 0;
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Data_Vey::AdType.load(), c.purpose);
        EXPECT_TRUE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable"));
        EXPECT_EQ(Prefs::GetInt("Coins"), 100);
        // The purpose is recorded even though no video can play, so a recorded purpose alone must
        // never lead to a reward.
        EXPECT_EQ(Prefs::GetInt("Vehicle1") + Prefs::GetInt("Vehicle2"), 0);
        EXPECT_EQ(Prefs::GetInt("TryAnimal"), 0);
        EXPECT_EQ(Prefs::GetInt("GetCarVideoCount2"), 0);
    });
}

TEST_F(Garage, TheCoinsVideoPaysAThousandAndShowsTheBalance) {
    Prefs::SetInt("Coins", 250);
    VehicleSelection* g = Open();
    // Called directly as the reward of a finished video: 250 + 1000 gives 1250 in the profile, on
    // the page and, through the hook, a refresh of the menu header.
    g->UpdateCoinsTextOnWatchAd();
    EXPECT_EQ(Prefs::GetInt("Coins"), 1250);
    EXPECT_EQ(TextOf(g->coinsText), "1250");
    EXPECT_EQ(headerRefreshed, 1);
}

TEST_F(Garage, ArrowsStopAtBothEndsAndAVehicleComingIntoViewSettlesOntoTheStage) {
    VehicleSelection* g = Open();
    const int last = g->VehicleCount() - 1;
    // From index 0 it takes as many clicks as the last index to reach the end. The assert stops at
    // the first arrow that cannot be clicked and prints which one it was.
    for (int i = 0; i < last; ++i) ASSERT_TRUE(Click("NextVehicleButton")) << i;
    EXPECT_EQ(g->CurrentIndex(), last);
    EXPECT_FALSE(Shown("NextVehicleButton"));
    EXPECT_TRUE(Shown("PreviousVehicleButton"));
    // Called on the page itself because the arrow is hidden by now; the method has to hold the
    // limit without the button's help.
    g->Next();
    EXPECT_EQ(g->CurrentIndex(), last) << "Next on the last vehicle only clicks";
    for (int i = 0; i < static_cast<int>(g->vehicles.size()); ++i)
        EXPECT_EQ(g->vehicles[static_cast<size_t>(i)]->activeSelf(), i == last) << "one display at a time";
    ASSERT_TRUE(Click("PreviousVehicleButton"));
    // The moving model is the second child of its display. The display stays in place and only the
    // child's local height changes.
    engine::Transform* model = g->vehicles[static_cast<size_t>(last - 1)]->transform()->GetChild(1);
    EXPECT_EQ(g->currentCarchild.get(), model->gameObject());
    EXPECT_FLOAT_EQ(model->localPosition().y, g->upVal) << "lifted when it comes into view";
    // Two frames are enough to leave upVal but not to arrive, so a height strictly between the two
    // shows a gradual descent and not a jump.
    Frames(2);
    EXPECT_LT(model->localPosition().y, g->upVal);
    EXPECT_GT(model->localPosition().y, 0.0f);
    Run(1.5);
    EXPECT_FLOAT_EQ(model->localPosition().y, 0.0f) << "standing on the stage";
    // The name and bars follow the shown vehicle.
    EXPECT_EQ(TextOf(g->customManager->HP_Name),
              VehicleSpecification::Garage().vehicleSpecs[static_cast<size_t>(last - 1)].VehicleType);
}

TEST_F(Garage, AStoredVehicleOutOfRangeShowsTheFirstAndKeepsTheStoredValue) {
    for (int stored : {99, -3}) {
        SCOPED_TRACE(stored);
        // A new set-up replaces the preferences store, so the stored vehicle must be written after
        // it. Open then puts the same bad number into the profile object, which leaves neither
        // source with a valid index.
        TearDown();
        SetUp();
        Prefs::SetInt("CurrentVehicle", stored);
        VehicleSelection* g = Open(stored);
        EXPECT_EQ(g->CurrentIndex(), 0);
        EXPECT_TRUE(g->vehicles[0]->activeSelf());
        EXPECT_EQ(TextOf(g->customManager->HP_Name),
                  VehicleSpecification::Garage().vehicleSpecs[0].VehicleType);
        EXPECT_FALSE(Shown("PreviousVehicleButton"));
        // Showing vehicle 0 is a fallback for display only; it must not overwrite the player's
        // stored choice.
        EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), stored);
    }
}

TEST_F(Garage, UnlockingAVehicleByIndexChecksItAndLeavesTheShownOnesButtonsRight) {
    VehicleSelection* g = Open(1);
    // Index 40 lies beyond the list. The call must not touch a display for it, yet the ownership
    // key is written all the same.
    g->UnlockCurrentVehicle(40);
    EXPECT_EQ(Prefs::GetInt("Vehicle40"), 1) << "the key is still stored";
    EXPECT_TRUE(Shown("BuyGroup"));
    g->UnlockCurrentVehicle(4);
    EXPECT_TRUE(g->Unlocked(4));
    EXPECT_TRUE(Shown("BuyGroup")) << "vehicle 1 on show is still for sale";
    EXPECT_FALSE(Shown("ContinueButton"));
    // Three steps lead from vehicle 1 to vehicle 4, which was unlocked while out of view, so its
    // buttons must be worked out again on arrival.
    for (int i = 0; i < 3; ++i) g->Next();
    EXPECT_TRUE(Shown("ContinueButton"));
    // Unlocking the owned vehicle on show a second time must leave it ready to drive.
    g->UnlockCurrentVehicle(4);
    EXPECT_TRUE(Shown("ContinueButton"));
}

TEST_F(Garage, ContinueTakesOnlyADrivableVehicleAndTheCityChoiceOpensThePickedCity) {
    // Stored before Open, so vehicle 4 is already owned when the page is shown, while vehicle 2
    // stays locked.
    Prefs::SetInt("Vehicle4", 1);
    VehicleSelection* g = Open(2);
    // A direct call gets past the hidden button, so this checks the method's own refusal. HasKey
    // tells "nothing stored" apart from a stored 0.
    g->Continue();
    EXPECT_FALSE(Prefs::HasKey("CurrentVehicle")) << "a locked vehicle is not taken";
    EXPECT_FALSE(Shown("EnvironmentPanel"));
    g->Next();
    g->Next();
    ASSERT_TRUE(Click("ContinueButton"));
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 4);
    EXPECT_TRUE(Shown("EnvironmentPanel"));
    EXPECT_TRUE(Shown("DayButtonChosen"));
    EXPECT_FALSE(Shown("NightButtonChosen"));
    ASSERT_TRUE(Click("NightButton"));
    EXPECT_TRUE(Shown("NightButtonChosen"));
    EXPECT_FALSE(Shown("DayButtonChosen"));
    EXPECT_EQ(VehicleSelection::CurrentEnvName, "CityNight");
    EXPECT_EQ(Prefs::GetString("EnvironmentTime"), "Night");
    ASSERT_TRUE(Click("DriveButton"));
    // Loading the city and spawning the taxi spread over many frames, so the test polls for an
    // active taxi and gives up after 8 s of frame time.
    EXPECT_TRUE(RunUntil(
        [&] { return SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf(); }, 8.0));
    EXPECT_EQ(OpenScenes().front(), "CityNight");
    EXPECT_EQ(SpawnHandler::instance->Taxi_number, 4) << "the bought vehicle drives";
}

TEST_F(Garage, BackLeavesForTheModePageAndTheShowroomStopsDrawing) {
    Open();
    // Makes sure a camera was there to begin with; otherwise the empty camera list at the end
    // would prove nothing.
    ASSERT_NE(engine::Camera::main(), nullptr);
    ASSERT_TRUE(Click("GarageBackButton"));
    EXPECT_EQ(modePageOpened, 1);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(engine::GameObject::Find("GarageShowroom"), nullptr);
    EXPECT_TRUE(engine::Camera::allCameras().empty()) << "no 3-D view behind the other pages";
}

TEST_F(Garage, TheViewButtonsTakeTheShowroomCameraToTheirPresets) {
    Open();
    CameraRotate* cam = CameraRotate::instance.get();
    ASSERT_NE(cam, nullptr);
    cam->AutoSpeed = 0;  // the yaw then shows the preset alone
    struct Case {
        const char* button;
        float yaw;
        bool holdsStill;
    };
    // The presets run one after another on the same camera, so each starts from the yaw of the one
    // before. The target must not depend on the start, and -45 is kept as a negative angle, not
    // turned into 315.
    const Case cases[] = {
        {"ViewSideButton", 240, false}, {"ViewWheelsButton", 35, true}, {"ViewFrontButton", -45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Click(c.button));
        // One frame beyond the preset's length, so the move has ended and the yaw can be compared
        // with its final value.
        Frames(CameraRotate::kPresetFrames + 1);
        EXPECT_FLOAT_EQ(cam->xDeg, c.yaw);
        EXPECT_EQ(cam->isrimSelect, c.holdsStill);
    }
}

// A trial lasts one run: the tried vehicle drives once, then the next run (a
// restart) drives vehicle 0 again and the garage offers it for sale.
TEST_F(Garage, ATrialDrivesTheTriedVehicleForOneRunOnly) {
    VehicleSelection* g = Open(1);
    EXPECT_TRUE(Shown("TryVehicleButton"));
    // Grants the trial without a video. It opens Continue like a purchase does, but the vehicle's
    // ownership key stays 0.
    g->TryAnimal();
    EXPECT_EQ(Prefs::GetInt("TryAnimal"), 1);
    EXPECT_EQ(Prefs::GetInt("TryAnimalNo"), 1);
    EXPECT_TRUE(Shown("ContinueButton"));
    EXPECT_FALSE(Shown("BuyGroup"));
    EXPECT_TRUE(engine::Debug::Contains("TryAnimalDone"));
    ASSERT_TRUE(Click("ContinueButton"));
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 1);
    EXPECT_EQ(Prefs::GetInt("Vehicle1"), 0) << "tried, not owned";

    // Nothing is written between the two loads. The first run uses up the trial flag, so the
    // second finds vehicle 1 neither owned nor on trial and falls back to 0, although
    // CurrentVehicle still says 1.
    for (int run : {1, 2}) {
        SCOPED_TRACE(run);
        game->scenes().LoadSceneNow("CityDay");
        Frames(10);
        ASSERT_TRUE(SpawnHandler::instance);
        EXPECT_EQ(SpawnHandler::instance->Taxi_number, run == 1 ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("TryAnimal"), 0) << "the run ends the trial";
    }
    EXPECT_TRUE(engine::Debug::Contains("Vehicle 1 is neither owned nor on trial; using vehicle 0"));
    EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), 1) << "the stored choice is kept";
    ASSERT_TRUE(GamePlayScript::_instance);
    // The condition keys take the number of the vehicle that was driven, not of the stored choice;
    // otherwise the fallback run would wear down vehicle 1.
    GamePlayScript::_instance->StoreVehicleCondition();
    EXPECT_TRUE(Prefs::HasKey("0FuelValue")) << "the run's keys are vehicle 0's";
}

using GarageSpecs = GameFixture;

TEST_F(GarageSpecs, BarsAreTheRecordOverTheirFullScaleAndAMissingRecordShowsTheFirst) {
    // The second record is the full scale of each bar and the first is half of it: 450 of 900, 225
    // of 450 and 2500 of 5000 each fill 0.5. The manager is given this object's address, so it has
    // to outlive the loop.
    const VehicleSpecification specs{
        {{"Half", 450, 225, "Manual", 2500}, {"Full", 900, 450, "Manual", 5000}}};
    struct Case {
        int vehicle;
        const char* name;
        float fill;
    };
    // Vehicles 7 and -1 have no record among these two, so both must show the first one's name and
    // fill.
    const Case cases[] = {{0, "Half", 0.5f}, {1, "Full", 1.0f}, {7, "Half", 0.5f}, {-1, "Half", 0.5f}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.vehicle);
        engine::GameObject* root = engine::GameObject::Create("specs");
        auto* m = root->AddComponent<CustomizationManager>();
        m->vehicleSpecification = &specs;
        m->HP_Name = root->AddComponent<engine::Text>();
        // Each bar gets an object of its own, so the three fills are set and read independently.
        for (auto* bar : {&m->HP_Text, &m->PowerText, &m->CarWeight})
            *bar = engine::GameObject::Create("bar", root)->AddComponent<engine::Image>();
        // SetVehicleSpecs takes no argument; the record is chosen by this stored number, so it
        // must be written before the call.
        Prefs::SetInt("CurrentVehicle", c.vehicle);
        m->SetVehicleSpecs();
        EXPECT_EQ(m->HP_Name->text(), c.name);
        EXPECT_FLOAT_EQ(m->HP_Text->fillAmount(), c.fill);
        EXPECT_FLOAT_EQ(m->PowerText->fillAmount(), c.fill);
        EXPECT_FLOAT_EQ(m->CarWeight->fillAmount(), c.fill);
    });
}
