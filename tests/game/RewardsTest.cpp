// The fare, the customer's mood and the penalties of a ride, the complete
// screen's payout, the free-vehicle offer, the double reward and the step back
// to driving: first on a bare controller with hand-made widgets, then through
// the real city and HUD.
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/analytics/firebasecall.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

using engine::GameObject;
using engine::Prefs;

namespace {

// Without a parent the object stands at the root. The active flag is set after creation, so even
// an object asked for as inactive is created first and then switched off.
GameObject* Obj(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}

engine::Text* Label(const std::string& name, const std::string& text = "") {
    auto* t = GameObject::Create(name)->AddComponent<engine::Text>();
    t->SetText(text);
    return t;
}

// A HUD badge: an icon and its text label as the second child.
GameObject* Badge(const std::string& name) {
    GameObject* badge = Obj(name);
    // The icon has to be created first: the label is found by its position, GetChild(1), and not
    // by its name. The label starts switched off with the text "as before", so a test can tell an
    // untouched label from a rewritten one.
    Obj("Icon", true, badge);
    GameObject* detail = Obj("Detail", false, badge);
    detail->AddComponent<engine::Text>()->SetText("as before");
    return badge;
}

// Collects the messages of the captured events of kind "error". Tests expect the list to be empty
// to show that a step with missing objects ran without a fault.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& e : engine::Analytics::Events())
        if (e.kind == "error") out.push_back(e.message);
    return out;
}

}  // namespace

class Rewards : public GameFixture {
protected:
    // These tests build their objects by hand and load no scene. RewardsInTheCity uses GameFixture
    // as it is, because it loads the city.
    bool RegistersGameScenes() const override { return false; }

    void SetUp() override {
        GameFixture::SetUp();
        Prefs::SetInt("First23", 1);
        // This flag, the ad sources and the two ride totals are static and outlive a test, so each
        // test starts by putting them back to a known state.
        PlayerTriggerHandler::pickCustomer = false;
        RewardedAdsController::ClearSources();
        GamePlayScript::TotalFair = 0;
        GamePlayScript::TotalDistanceFromFinalPoint = 0;
    }
    void TearDown() override {
        // A source added by a test can hold references to that test's local variables, so the list
        // is emptied before another test could call it.
        RewardedAdsController::ClearSources();
        PlayerTriggerHandler::pickCustomer = false;
        GameFixture::TearDown();
    }

    // A controller in the stored `mode` with every widget of the ride and complete screen, and a taxi.
    GamePlayScript* Controller(int mode = 1) {
        // The mode is stored before the controller is created, so the controller finds it from its
        // first frame on.
        Prefs::SetInt("Mode", mode);
        GameObject* c = GameObject::Create("GamePlayController");
        c->AddComponent<TimerScript>();
        auto* g = c->AddComponent<GamePlayScript>();
        // Four faces, indexed by mood: 0 happy, 1 scared, 2 sad, 3 angry.
        for (int i = 0; i < 4; ++i) {
            auto face = std::make_shared<engine::Sprite>();
            face->name = "face" + std::to_string(i);
            g->smilies.push_back(face);
        }
        // Both mood labels start as "Happy", so in modes that ignore crashes the same word
        // afterwards means that nobody wrote to them.
        g->EmojiMode = Label("EmojiMode", "Happy");
        g->RideQualityText = Label("RideQualityText", "Happy");
        g->SmilieImgGameplay = GameObject::Create("SmilieImgGameplay")->AddComponent<engine::Image>();
        g->SmilieImg = GameObject::Create("SmilieImg")->AddComponent<engine::Image>();
        g->SmilyObj = Obj("SmilyObj");
        g->FairObject = Obj("FairObject");
        g->FairText = Label("FairText");
        g->LevelCompleteCoinsText = Label("LevelCompleteCoinsText");
        g->DistanceTraveledText = Label("DistanceTraveledText");
        g->XpText = Label("XpText");
        g->LevelCompleteTotalCoinsText = Label("LevelCompleteTotalCoinsText");
        g->DoubleRewardBtn = Obj("DoubleRewardButton")->AddComponent<engine::Button>();
        // The screens start hidden, so a visible one later was opened by the code under test.
        g->levelcompleteScreen = Obj("LevelCompleteScreen", false);
        g->rateScreen = Obj("RateScreen", false);
        g->loading = Obj("Loading", false);
        g->rccButtons = Obj("Controls");
        g->FreeRickshwa = Obj("FreeRickshwa", false);
        g->AllEffects.push_back(Obj("CompleteEffect", false));
        g->_canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        g->redLightParent = Obj("Notices");
        g->crashedPrefab = engine::MakeTemplate("CrashNotice", [](GameObject&) {});
        g->SpeedPrefab = engine::MakeTemplate("SpeedNotice", [](GameObject&) {});
        g->redlight = engine::MakeTemplate("RedLightNotice", [](GameObject&) {});
        g->redLightPanelty = engine::MakeTemplate("RedLightPenaltyNotice", [](GameObject&) {});
        g->Coins = Badge("CoinsBadge");
        g->XP = Badge("XPBadge");

        GameObject* taxi = GameObject::Create("Taxi");
        car = taxi->AddComponent<engine::VehicleController>();
        // One sound source sits on the taxi and one on a child, so silencing and restoring the
        // taxi has to cover its children as well.
        engineSound = taxi->AddComponent<engine::AudioSource>();
        horn = GameObject::Create("Horn", taxi)->AddComponent<engine::AudioSource>();
        spawner =
            GameObject::Create("Spawner")->AddComponent<SpawnHandler>();  // no taxi templates: places nothing
        // The spawner places no taxi here, so the static references to the selected one are filled
        // by hand.
        SpawnHandler::Selected_Taxi = taxi;
        SpawnHandler::_carcontroller = car;
        // A test therefore sets TotalFair after calling Controller; a fare set before it would be
        // lost in this frame.
        Frames(1);  // past Start, which clears the fare meter
        return g;
    }

    // Plain pointers, filled by Controller and null until then. Once a test has destroyed one of
    // these objects, its pointer must not be used again.
    SpawnHandler* spawner = nullptr;
    engine::VehicleController* car = nullptr;
    engine::AudioSource* engineSound = nullptr;
    engine::AudioSource* horn = nullptr;
};

TEST_F(Rewards, MoodFollowsTheCrashesOfARideInCareerModeOnly) {
    // The mood drops at every second crash, starting with the third: the first two leave it happy,
    // the third makes it scared, the fifth sad and the seventh angry, where it stays. As a face
    // index that is crash / 2 from a zero-based crash, at most 3.
    const std::vector<std::string> careerWords = {"Happy", "Happy", "Scared", "Scared", "Sad",
                                                  "Sad",   "Angry", "Angry",  "Angry"};
    const std::vector<int> careerFaces = {0, 0, 1, 1, 2, 2, 3, 3, 3};
    struct Case {
        int mode;
        bool aboard;
        bool counted;  // the mood and the count follow the crashes
        int coinsAfter;
        float damageAfter;
    };
    // In career mode nine crashes cost 90 of the 100 coins and add 0.05 damage each, 0.45 in all,
    // with or without a customer aboard. The customer decides only whether the mood and the count
    // move. Modes 0 and 2 ignore crashes altogether.
    const Case cases[] = {Case{1, true, true, 10, 0.45f}, Case{1, false, false, 10, 0.45f},
                          Case{0, true, false, 100, 0.0f}, Case{2, true, false, 100, 0.0f}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " aboard " << c.aboard);
        Prefs::SetInt("Coins", 100);
        GamePlayScript* g = Controller(c.mode);
        PlayerTriggerHandler::pickCustomer = c.aboard;
        for (int crash = 0; crash < 9; ++crash) {
            g->Crashed();
            std::string word = c.counted ? careerWords[crash] : "Happy";
            EXPECT_EQ(g->RideQualityText->text(), word) << "crash " << crash + 1;
            EXPECT_EQ(g->EmojiMode->text(), word);
            if (c.counted) {
                EXPECT_EQ(g->SmilieImg->sprite, g->smilies[careerFaces[crash]]);
                EXPECT_EQ(g->SmilieImgGameplay->sprite, g->smilies[careerFaces[crash]]);
            }
            // The count stops at 8, so the ninth crash leaves it unchanged while coins and damage
            // still go on.
            EXPECT_EQ(g->crashedCount, c.counted ? std::min(crash + 1, 8) : 0);
        }
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter) << "10 a crash, never below 0";
        EXPECT_NEAR(g->CarDamageValue, c.damageAfter, 1e-5f);
        // The notice depends on the mode alone, so it also appears without a customer.
        EXPECT_EQ(static_cast<bool>(g->_crashedObj), c.mode == 1) << "the crash notice is career-only too";
    });
}

TEST_F(Rewards, PenaltiesStopAtZeroAndKeepTheCachedBalanceInStep) {
    struct Case {
        const char* name;
        // A pointer to the member function lets one body run all three penalties.
        void (GamePlayScript::*penalty)();
        std::vector<int> balances;  // after each of two calls, from 30
    };
    // A penalty takes 20 coins: 30 becomes 10, and the second call would give -10 and stops at 0.
    // Crossing a red light without the penalty leaves the 30 alone.
    const Case cases[] = {Case{"speeding", &GamePlayScript::SpeedCheck, {10, 0}},
                          Case{"red light with penalty", &GamePlayScript::SignaleCrossedwithPanelty, {10, 0}},
                          Case{"red light", &GamePlayScript::SignaleCrossed, {30, 30}}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt("Coins", 30);
        auto* db = GameObject::Create("Profile")->AddComponent<DatabaseManager>();
        // Mode 0 is used on purpose: unlike the cost of a crash, these penalties are not limited
        // to career mode.
        GamePlayScript* g = Controller(0);
        for (int balance : c.balances) {
            (g->*c.penalty)();
            EXPECT_EQ(Prefs::GetInt("Coins"), balance);
            EXPECT_EQ(db->coins, balance) << "the profile's cache follows the store";
        }
    });
}

TEST_F(Rewards, NoticesLiveOneSecondUnderTheirParentAndAreSkippedWithoutOne) {
    GamePlayScript* g = Controller(1);
    g->SpeedCheck();
    g->SignaleCrossed();
    ASSERT_TRUE(g->_speedObj);
    ASSERT_TRUE(g->_tempredlightObj);
    EXPECT_EQ(g->_speedObj->transform()->parent(), g->redLightParent->transform());
    // 0.9 and then 1.1 seconds in total enclose the one-second life. The handle turns false by
    // itself once its notice is destroyed.
    Run(0.9);
    EXPECT_TRUE(g->_speedObj);
    Run(0.2);
    EXPECT_FALSE(g->_speedObj);
    EXPECT_FALSE(g->_tempredlightObj);

    // Speeding now lacks both its template and the parent, while the crash still has its template
    // and lacks only the parent. Both must skip the notice and still charge: 50 - 20 - 10 = 20.
    g->SpeedPrefab = nullptr;
    engine::Destroy(g->redLightParent);
    Frames(1);
    Prefs::SetInt("Coins", 50);
    g->SpeedCheck();
    g->Crashed();
    EXPECT_FALSE(g->_speedObj);
    EXPECT_FALSE(g->_crashedObj);
    EXPECT_EQ(Prefs::GetInt("Coins"), 20) << "the penalties still apply";
}

TEST_F(Rewards, CompleteScreenPaysTheFareAndCountsTheDelivery) {
    Prefs::SetInt("Coins", 30);
    Prefs::SetInt("Total_XP", 1000);
    Prefs::SetInt("GameEarnings", 2000);
    Prefs::SetInt("CustomerDrop", 2);
    Prefs::SetString("EnvironmentTime", "Day");
    GamePlayScript* g = Controller(1);
    GamePlayScript::TotalFair = 225;
    GamePlayScript::TotalDistanceFromFinalPoint = 500;
    g->crashedCount = 5;
    // Switched off beforehand, so finding it on afterwards proves that LevelComplete enabled it.
    g->DoubleRewardBtn->interactable = false;
    // Drops the events recorded during setup, since the list of progressions below is compared as
    // a whole and in order.
    engine::Analytics::ClearEvents();

    g->LevelComplete();

    EXPECT_EQ(Prefs::GetInt("Coins"), 255);
    EXPECT_EQ(g->LevelCompleteCoinsText->text(), "225");
    EXPECT_EQ(g->LevelCompleteTotalCoinsText->text(), "225");
    EXPECT_EQ(g->DistanceTraveledText->text(), "500");
    // The experience is drawn at random, so the test reads the amount shown, checks its range for
    // a distance of 500 and then expects the stored total to have grown by that same amount.
    int xp = std::stoi(g->XpText->text());
    EXPECT_GE(xp, 100);
    EXPECT_LT(xp, 500);
    EXPECT_EQ(Prefs::GetInt("Total_XP"), 1000 + xp);
    EXPECT_EQ(Prefs::GetInt("GameEarnings"), 3000) << "a flat 1000 a delivery, whatever the fare";
    EXPECT_EQ(Prefs::GetInt("CustomerDrop"), 3);
    EXPECT_EQ(g->customerPickCount, 3);
    EXPECT_EQ(g->crashedCount, 0);
    EXPECT_TRUE(g->DoubleRewardBtn->interactable);
    EXPECT_TRUE(g->levelcompleteScreen->activeSelf());
    EXPECT_FALSE(g->FairObject->activeSelf());
    // The taxi is frozen and silent while the screen is up.
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(engineSound->enabled());
    EXPECT_FALSE(horn->enabled());
    // The engine sound on the taxi and the horn on its child. This list is what switches the
    // sounds on again for the next ride.
    EXPECT_EQ(g->allAudioSource.size(), 2u);
    EXPECT_EQ(Progressions(),
              (std::vector<std::string>{"2|CustomerPick 3| ModeName Career Day", "2|Mode CareerMode|-"}));

    // The third delivery asks for a rating two seconds later.
    EXPECT_TRUE(engine::Debug::Contains("RateUs ShowRateUs Screen"));
    // 1.9 and then 2.1 seconds in total enclose the two-second wait.
    Run(1.9);
    EXPECT_FALSE(g->rateScreen->activeSelf());
    Run(0.2);
    EXPECT_TRUE(g->rateScreen->activeSelf());
    g->NotNow();
    EXPECT_FALSE(g->rateScreen->activeSelf());
}

TEST_F(Rewards, ExperienceDrawAndAchievementFlags) {
    struct Case {
        int distance;
        int xpMin, xpMax;  // inclusive
        int drop;          // "CustomerDrop" before
        int earnings;      // "GameEarnings" before
        bool claimed;      // every achievement already claimed
        std::vector<const char*> available;
    };
    // The draw runs from 100 up to, but not including, the distance, and gives 100 for anything
    // shorter: 101 can only give 100, 2000 gives 100 to 1999. Flag 0 is set by the tenth delivery
    // itself and not by later ones, so 14 + 1 sets only flag 4, at the fifteenth. Flag 5 needs
    // more than 4999: 4000 + 1000 passes, 3999 + 1000 does not.
    const std::vector<Case> cases = {
        {0, 100, 100, 0, 0, false, {}},
        {100, 100, 100, 9, 0, false, {"Achievement0Available"}},
        {101, 100, 100, 14, 3999, false, {"Achievement4Available"}},  // 4999 is not above 4999
        {2000, 100, 1999, 5, 4000, false, {"Achievement5Available"}},
        {300, 100, 299, 9, 4000, true, {}},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.distance);
        Prefs::SetInt("CustomerDrop", c.drop);
        Prefs::SetInt("GameEarnings", c.earnings);
        for (int a : {0, 4, 5}) Prefs::SetInt("Achievement" + std::to_string(a) + "Claimed", c.claimed);
        GamePlayScript* g = Controller(0);
        GamePlayScript::TotalDistanceFromFinalPoint = c.distance;
        g->LevelComplete();
        int xp = Prefs::GetInt("Total_XP");
        EXPECT_GE(xp, c.xpMin);
        EXPECT_LE(xp, c.xpMax);
        // With the achievements claimed the earnings stop growing, so the 4000 of the last row
        // stays 4000.
        EXPECT_EQ(Prefs::GetInt("GameEarnings"), c.claimed ? c.earnings : c.earnings + 1000);
        for (const char* key : {"Achievement0Available", "Achievement4Available", "Achievement5Available"}) {
            // The keys are compared as std::string, because == on two char pointers would compare
            // addresses and not text.
            bool expected = std::find_if(c.available.begin(), c.available.end(), [&](const char* k) {
                                return std::string(k) == key;
                            }) != c.available.end();
            EXPECT_EQ(Prefs::GetInt(key), expected ? 1 : 0) << key;
        }
    });
}

TEST_F(Rewards, RideCompleteShowsTheOfferOnEveryOtherDeliveryFromTheThird) {
    struct Case {
        int drop;
        bool offer;
    };
    // The stored count does not yet include this ride. Stored 2 and 4 are the third and fifth
    // deliveries and bring the offer; stored 3 is the fourth and goes straight to the complete
    // screen.
    const Case cases[] = {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.drop);
        Prefs::SetInt("CustomerDrop", c.drop);
        GamePlayScript* g = Controller(1);
        GamePlayScript::TotalFair = 50;
        // The routine runs up to its first wait at once, so the effect is already on in the next
        // line.
        g->StartRoutine(g->ShowCompleteEffect());
        EXPECT_TRUE(g->AllEffects[0]->activeSelf());
        // The sequence runs on real time: a pause does not hold it.
        engine::Time::SetTimeScale(0.0f);
        // The complete screen is due at 3 seconds, checked at 2.9 and 3.1. The offer is checked at
        // 4.1, after a further wait.
        Run(2.9);
        EXPECT_FALSE(g->levelcompleteScreen->activeSelf());
        Run(0.2);
        EXPECT_EQ(g->levelcompleteScreen->activeSelf(), !c.offer);
        Run(1.0);
        EXPECT_EQ(g->FreeRickshwa->activeSelf(), c.offer);
        EXPECT_EQ(g->_canvas->enabled(), !c.offer);
        // The offer holds back both the payout and the count until LevelComplete runs, so a ride
        // that brings it is neither paid nor counted twice.
        EXPECT_EQ(Prefs::GetInt("CustomerDrop"), c.offer ? c.drop : c.drop + 1);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.offer ? 0 : 50) << "without an ad system the fare is still paid";
        if (!c.offer) return;
        // Closing the offer brings the complete screen and the payout.
        g->FreeRickshwa->SetActive(false);
        // Stands for the offer's close button, which the city test below taps for real.
        g->LevelComplete();
        EXPECT_TRUE(g->_canvas->enabled());
        EXPECT_TRUE(g->levelcompleteScreen->activeSelf());
        EXPECT_EQ(Prefs::GetInt("CustomerDrop"), c.drop + 1);
        EXPECT_EQ(Prefs::GetInt("Coins"), 50);
    });
}

TEST_F(Rewards, WithoutTheOfferPanelTheRideIsPaidAtOnce) {
    // With this count the offer would be due, so the missing panel is the only reason for going
    // straight to the payout.
    Prefs::SetInt("CustomerDrop", 2);
    GamePlayScript* g = Controller(1);
    g->FreeRickshwa = nullptr;
    GamePlayScript::TotalFair = 80;
    g->StartRoutine(g->ShowCompleteEffect());
    Run(3.1);
    EXPECT_TRUE(g->levelcompleteScreen->activeSelf());
    EXPECT_TRUE(g->_canvas->enabled());
    EXPECT_EQ(Prefs::GetInt("Coins"), 80);
}

TEST_F(Rewards, DoubleRewardLeavesThreeTimesTheFare) {
    GamePlayScript* g = Controller(1);
    GamePlayScript::TotalFair = 100;
    g->LevelComplete();
    ASSERT_EQ(Prefs::GetInt("Coins"), 100);
    // LevelComplete has already paid the fare of 100, and this adds twice the fare on top: 100 +
    // 200 = 300. The label shows the doubled 200 and not the new balance.
    g->DoubleReward();
    EXPECT_EQ(Prefs::GetInt("Coins"), 300);
    EXPECT_EQ(g->LevelCompleteTotalCoinsText->text(), "200");
    EXPECT_FALSE(g->DoubleRewardBtn->interactable);
}

TEST_F(Rewards, RewardedVideosSetTheirPurposeAndGrantNothingWithoutAnAdSystem) {
    struct Case {
        const char* name;
        void (GamePlayScript::*request)();
        int purpose;
    };
    const Case cases[] = {Case{"double reward", &GamePlayScript::ShowDoubleReward, 5},
                          Case{"refuel", &GamePlayScript::WatchVideoToFillFuelCar, 4},
                          Case{"repair", &GamePlayScript::WatchVideoToRepairCar, 3}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        GamePlayScript* g = Controller(1);
        // Fuel and damage start away from their limits, so a refill or a repair granted by mistake
        // would show up in the values below.
        car->fuelTank = 0.2f;
        g->CarDamageValue = 0.5f;
        GamePlayScript::TotalFair = 100;
        GameObject::Create("bridge")->AddComponent<firebasecall>();
        GameObject::Create("RewardedAdsController")->AddComponent<RewardedAdsController>();
        // The purpose is static, so it is cleared to keep one case from passing on the code left
        // by the case before.
        Data_Vey::AdType = 0;
        (g->*c.request)();
        EXPECT_EQ(Data_Vey::AdType.load(), c.purpose);
        EXPECT_TRUE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable"));
        EXPECT_FLOAT_EQ(car->fuelTank, 0.2f);
        EXPECT_FLOAT_EQ(g->CarDamageValue, 0.5f);
        EXPECT_EQ(Prefs::GetInt("Coins"), 0);

        // A source that shows the video is asked, and the purpose code is set by then.
        int asked = 0, purposeSeen = 0;
        // Returning true tells the controller that a video is showing. The source notes the
        // purpose at the moment it is asked, because a code set only afterwards would come too
        // late for it.
        RewardedAdsController::AddSource([&] {
            ++asked;
            purposeSeen = Data_Vey::AdType.load();
            return true;
        });
        // The first request left the "no ad" message in the log, and it would break the check
        // after the second.
        engine::Debug::ClearCaptured();
        (g->*c.request)();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(purposeSeen, c.purpose);
        EXPECT_FALSE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable"));
    });
}

TEST_F(Rewards, NextRideRestoresTheDrivingDisplaysAfterThreeSeconds) {
    GamePlayScript* g = Controller(1);
    PlayerTriggerHandler::pickCustomer = true;
    // Five crashes reach the third mood, so the complete screen's face is index 2 when the ride
    // ends.
    for (int i = 0; i < 5; ++i) g->Crashed();  // "Sad"
    g->LevelComplete();
    g->rccButtons->SetActive(false);
    // The pause has to be lifted by NextButtonClick itself, which the time scale check right after
    // the call confirms.
    engine::Time::SetTimeScale(0.0f);

    g->NextButtonClick();
    EXPECT_TRUE(g->loading->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Run(2.9);
    EXPECT_TRUE(g->loading->activeSelf());
    Run(0.2);
    EXPECT_FALSE(g->loading->activeSelf());
    EXPECT_TRUE(g->rccButtons->activeSelf());
    EXPECT_EQ(g->RideQualityText->text(), "Happy");
    EXPECT_EQ(g->EmojiMode->text(), "Happy");
    EXPECT_EQ(g->SmilieImgGameplay->sprite, g->smilies[0]);
    EXPECT_EQ(g->SmilieImg->sprite, g->smilies[2]) << "the complete screen's face keeps the last mood";
    EXPECT_FALSE(g->SmilyObj->activeSelf());
    EXPECT_TRUE(car->enabled()) << "with a spawner the taxi drives again";
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_TRUE(horn->enabled());
}

TEST_F(Rewards, NextRideStepsSkipWhatIsMissing) {
    GamePlayScript* g = Controller(1);
    g->LevelComplete();
    // Everything before the mood word is gone, and the taxi's sound sources too.
    g->loading = nullptr;
    engine::Destroy(g->RideQualityText->gameObject());
    // LevelComplete has already collected both sound sources, so the destroyed horn leaves a dead
    // entry in that list. It must be skipped without keeping the engine sound from coming back.
    engine::Destroy(horn->gameObject());
    engine::Destroy(spawner->gameObject());
    // The destroyed objects have to be really gone before the reset runs, which takes a frame.
    Frames(1);
    g->ResetEmojiMode();
    EXPECT_EQ(g->EmojiMode->text(), "Happy");
    EXPECT_FALSE(g->SmilyObj->activeSelf());
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_FALSE(car->enabled()) << "without a spawner the taxi stays as it is";
    EXPECT_TRUE(Errors().empty());

    // A controller with no widgets at all runs every step without a fault.
    GamePlayScript* bare = GameObject::Create("Bare")->AddComponent<GamePlayScript>();
    // None of this controller's widgets were assigned, so each step has to check its own before
    // using it.
    bare->ResetEmojiMode();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Rewards, ExperienceBadgeShowsTheChangeOrKeepsTheLabel) {
    struct Case {
        const char* name;
        bool add;
        int amount;
        int stored;  // -1: no total yet, the coin balance (40) is the start
        int after;
        const char* label;
    };
    // Without a stored total the balance is the start: 40 + 10 = 50. A loss larger than the total
    // is refused as a whole, so 30 stays 30 and the label keeps its text, unlike the coin
    // penalties, which take what is left.
    const Case cases[] = {
        Case{"gain", true, 25, 100, 125, "+25"}, Case{"gain from the balance", true, 10, -1, 50, "+10"},
        Case{"loss", false, 50, 120, 70, "-50"}, Case{"too little to lose", false, 50, 30, 30, "as before"}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt("Coins", 40);
        if (c.stored >= 0) Prefs::SetInt("Total_XP", c.stored);
        GamePlayScript* g = Controller(1);
        c.add ? g->AddXP(c.amount) : g->MinusXP(c.amount);
        EXPECT_EQ(Prefs::GetInt("Total_XP"), c.after);
        GameObject* detail = g->XP->transform()->GetChild(1)->gameObject();
        EXPECT_EQ(detail->GetComponent<engine::Text>()->text(), c.label);
        // The badge goes off at once and is back after about half a second; its label is gone
        // again by 1.8 seconds. The refused loss goes through the same steps, only with the old
        // text.
        EXPECT_FALSE(g->XP->activeSelf());
        Run(0.55);
        EXPECT_TRUE(g->XP->activeSelf());
        EXPECT_TRUE(detail->activeSelf());
        Run(1.25);
        EXPECT_FALSE(detail->activeSelf());
    });
}

TEST_F(Rewards, RoadCoinAddsTenAndShowsTheBalance) {
    Prefs::SetInt("Coins", 5);
    GamePlayScript* g = Controller(0);
    // Controller does not create this label, so the test adds it. The expected text begins with a
    // space.
    g->coinsText = Label("CoinsText");
    g->CoinsPick();
    EXPECT_EQ(Prefs::GetInt("Coins"), 15);
    EXPECT_EQ(g->coinsText->text(), " 15");
}

// The whole flow in the city, through the HUD's buttons.
using RewardsInTheCity = GameFixture;

TEST_F(RewardsInTheCity, OfferThenCompleteScreenThenRatingThenNextRide) {
    Prefs::SetInt("Mode", 1);
    Prefs::SetInt("CustomerDrop", 2);
    Prefs::SetInt("Coins", 40);
    // The list of ad sources is static and this fixture does not clear it. A source left over from
    // elsewhere could play a video and spoil the "no reward" check below.
    RewardedAdsController::ClearSources();
    engine::EventSystem* events = game->AddService(std::make_unique<engine::EventSystem>());
    game->scenes().LoadSceneNow("CityDay");
    Frames(10);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(SpawnHandler::_carcontroller);
    auto click = [events](const char* name) { return events->ClickByName(name); };

    // Set once the scene has run some frames, because the controller's Start clears the fare
    // meter.
    GamePlayScript::TotalFair = 225;
    GamePlayScript::TotalDistanceFromFinalPoint = 500;
    g->StartRoutine(g->ShowCompleteEffect());
    // Long enough for both waits of the sequence, so the offer is up and the fare still unpaid:
    // the balance is the initial 40.
    Run(4.1);
    ASSERT_TRUE(g->FreeRickshwa->activeInHierarchy());
    EXPECT_FALSE(g->levelcompleteScreen->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Coins"), 40);

    ASSERT_TRUE(click("OfferCloseButton"));
    EXPECT_FALSE(g->FreeRickshwa->activeInHierarchy());
    EXPECT_TRUE(g->levelcompleteScreen->activeInHierarchy());
    // Closing the offer pays the fare once: 40 + 225 = 265. It also makes this the third delivery,
    // the one that asks for a rating two seconds later.
    EXPECT_EQ(Prefs::GetInt("Coins"), 265);
    EXPECT_EQ(Prefs::GetInt("CustomerDrop"), 3);
    EXPECT_FALSE(SpawnHandler::_carcontroller->enabled());

    Run(2.1);
    ASSERT_TRUE(g->rateScreen->activeInHierarchy());
    ASSERT_TRUE(click("RateButton"));
    EXPECT_FALSE(g->rateScreen->activeInHierarchy());
    EXPECT_TRUE(engine::Debug::Contains(GameConstants::_RateUs));

    ASSERT_TRUE(click("DoubleRewardButton"));
    EXPECT_EQ(Prefs::GetInt("Coins"), 265) << "no video, no reward";

    ASSERT_TRUE(click("NextButton"));
    // Just over the three seconds for which the loading screen covers the return to driving.
    Run(3.1);
    EXPECT_TRUE(SpawnHandler::_carcontroller->enabled());
    EXPECT_FALSE(g->loading->activeInHierarchy());
    EXPECT_TRUE(g->rccButtons->activeInHierarchy());
}
