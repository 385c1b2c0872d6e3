// The coin store and the video store as the menu builds them: what each video
// pays and when, that the counts survive in the profile and are read back,
// that a request nothing can serve grants nothing, that the row of offers
// slides as far as it should, and that every button a player sees is the one
// a tap at its centre reaches.
#include <climits>
#include <string>

#include "GameFixture.h"
#include "content/game/MenuPages.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/GameConstants.h"
#include "game/menu/StoreScript.h"
#include "game/menu/WatchVideoStore.h"

using engine::GameObject;
using engine::Prefs;

// Builds both store pages on one canvas and gives the tests two ways to reach a button: Click goes
// by name and needs no position, while TapReaches asks what lies at the button's centre. No video
// is ever played. The tests call the stores' completion methods themselves, then read the profile,
// the labels and the counters below.
class StorePages : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The selected tier, the purpose code and the ad sources are not members of the fixture
        // and outlive it, so each is set again here. Otherwise a test would start with whatever
        // the one before it left behind.
        GameConstants::watchVideoAdCount = 1;  // as a new run starts
        backs = refreshes = videoStoreOpened = 0;
        Data_Vey::AdType = 0;
        RewardedAdsController::ClearSources();  // no ad network: nothing can serve
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1280, 720);
        content::CreatePersistentServices();
        canvas = engine::UiFactory::CreateCanvas("MainMenuCanvas")->gameObject();
        content::MenuPageHooks hooks;
        // The hooks only count and switch no pages, so a test decides for itself which page is
        // showing. They capture the fixture and must not be called after it is gone.
        hooks.backToMain = [this] { ++backs; };
        hooks.refreshHeader = [this] { ++refreshes; };
        hooks.openVideoStore = [this] { ++videoStoreOpened; };
        storePage = content::BuildStorePage(canvas, hooks);
        videoStorePage = content::BuildVideoStorePage(canvas, hooks);
    }

    // Shows the page and gives it two frames before the instance is read. The result can be null,
    // which is why callers assert on it first.
    StoreScript* OpenStore() {
        storePage->SetActive(true);
        Frames(2);
        return StoreScript::instance.get();
    }
    WatchVideoStore* OpenVideoStore() {
        videoStorePage->SetActive(true);
        Frames(2);
        return WatchVideoStore::_instance.get();
    }

    bool Click(const std::string& name) { return events->ClickByName(name); }

    // A missing label gives a text that no expectation uses, so the test fails with a readable
    // message instead of crashing.
    static std::string TextOf(const engine::Ref<engine::Text>& label) {
        return label ? label->text() : "<none>";
    }

    // True when a tap at the centre of the named button lands on it.
    bool TapReaches(const std::string& name) {
        GameObject* button = GameObject::Find(name);
        if (!button || !button->activeInHierarchy()) return false;
        // Taken from the rectangle on screen, so it follows the screen size and any sliding of the
        // row.
        engine::Vector2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
        // The topmost object may be a child of the button, such as its caption, so the search
        // climbs through the parents. If something else covers the centre, the climb never meets
        // the button. With no hit at all the loop does not run and the answer is false.
        GameObject* hit = events->RaycastTopmost(at);
        for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == button) return true;
        return false;
    }

    engine::EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    GameObject* storePage = nullptr;
    GameObject* videoStorePage = nullptr;
    int backs = 0, refreshes = 0, videoStoreOpened = 0;
};

TEST_F(StorePages, EachTierPaysItsCoinsOnItsLastVideoAndStartsAgain) {
    struct Case {
        int videos;
        int coins;
    };
    // The coins are paid once per completed tier, not per video: three videos earn 250 together,
    // with nothing after the first two.
    const Case cases[] = {{1, 50}, {2, 150}, {3, 250}, {4, 500}, {5, 1000}, {10, 5000}};
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.videos);
        WatchVideoStore* store = OpenVideoStore();
        ASSERT_NE(store, nullptr);
        const std::string t = std::to_string(c.videos);
        ASSERT_TRUE(Click("WatchVideoAd" + t + "Button"));
        // The click stores the tier here, and WatchVideoCompleted later counts for whichever tier
        // it finds.
        EXPECT_EQ(GameConstants::watchVideoAdCount, c.videos);
        EXPECT_EQ(Data_Vey::AdType.load(), WatchVideoStore::kPurposeCode);
        // Covers the videos before the last one. For tier 1 the loop does not run, and the single
        // call after it pays at once.
        for (int k = 1; k < c.videos; ++k) {
            store->WatchVideoCompleted();
            EXPECT_EQ(Prefs::GetInt("Coins"), 0) << k;
            EXPECT_EQ(Prefs::GetInt("WatchVideo" + t), k);
            EXPECT_EQ(WatchVideoStore::Stored(c.videos), k);
        }
        store->WatchVideoCompleted();
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coins);
        EXPECT_EQ(Prefs::GetInt("WatchVideo" + t), 0);
        // Holds only because the counter is back at 0 for each case; carried over, the second case
        // would find 3 instead of 2.
        EXPECT_EQ(refreshes, c.videos);  // the header follows every watched video
        // Every label in its "count/tier" form; only this tier's count moved and it is back to 0.
        EXPECT_EQ(TextOf(store->watchVideo1), "0/1");
        EXPECT_EQ(TextOf(store->watchVideo2), "0/2");
        EXPECT_EQ(TextOf(store->watchVideo3), "0/3");
        EXPECT_EQ(TextOf(store->watchVideo4), "0/4");
        EXPECT_EQ(TextOf(store->watchVideo5), "0/5");
        EXPECT_EQ(TextOf(store->watchVideo10), "0/10");
    });
}

TEST_F(StorePages, TenthVideoOfTheTopTierShowsNineThenPays) {
    WatchVideoStore* store = OpenVideoStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(Click("WatchVideoAd10Button"));
    // Nine calls stop one short of the payout, so the label, the static count and the coins can be
    // seen just before it.
    for (int k = 0; k < 9; ++k) store->WatchVideoCompleted();
    EXPECT_EQ(TextOf(store->watchVideo10), "9/10");
    EXPECT_EQ(WatchVideoStore::wV10, 9);
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);
    store->WatchVideoCompleted();
    EXPECT_EQ(TextOf(store->watchVideo10), "0/10");
    EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
}

TEST_F(StorePages, AValueThatIsNoTierSelectsNothingAndPaysNothing) {
    WatchVideoStore* store = OpenVideoStore();
    ASSERT_NE(store, nullptr);
    // 6 lies between the tiers 5 and 10, and 11 is just past the last; the rest are zero, negative
    // and the largest int. The click comes first in each round, so a rejected value has a known
    // tier to leave alone.
    for (int bad : {0, 6, -1, 11, INT_MAX}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(Click("WatchVideoAd3Button"));
        store->WatchVideoAd(bad);
        EXPECT_EQ(GameConstants::watchVideoAdCount, 3);
    }
    // One completed video gives a count of exactly 1, which shows that the rejected calls added
    // nothing.
    store->WatchVideoCompleted();
    EXPECT_EQ(Prefs::GetInt("WatchVideo3"), 1);  // the tier chosen by the button counted

    // A selected tier that is none (set from elsewhere) grants and stores nothing.
    for (int bad : {0, 6, -1}) {
        SCOPED_TRACE(bad);
        // Written directly, which goes round the check in WatchVideoAd, so WatchVideoCompleted has
        // to refuse the value by itself.
        GameConstants::watchVideoAdCount = bad;
        const int before = refreshes;
        store->WatchVideoCompleted();
        EXPECT_EQ(Prefs::GetInt("Coins"), 0);
        EXPECT_EQ(refreshes, before);
        // Asks for the key itself, since reading a missing number would look the same as a stored
        // 0.
        EXPECT_FALSE(Prefs::HasKey("WatchVideo" + std::to_string(bad)));
    }
}

TEST_F(StorePages, StoredTierCountsAreShownOnOpenAndPayAtLeastAtTheirCount) {
    // These are written before the page opens because it reads them when it is shown. A count that
    // is too high is displayed as stored, a negative one as 0.
    Prefs::SetInt("WatchVideo5", 7);   // past the tier's count (a lowered count, a double reward)
    Prefs::SetInt("WatchVideo3", -4);  // a damaged profile
    Prefs::SetInt("WatchVideo10", 9);
    WatchVideoStore* store = OpenVideoStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(TextOf(store->watchVideo5), "7/5");
    EXPECT_EQ(TextOf(store->watchVideo3), "0/3");
    EXPECT_EQ(TextOf(store->watchVideo10), "9/10");

    struct Case {
        int videos;
        int coinsAfter;
        int storedAfter;
    };
    // The coins add up over the three rows. Tier 5 goes from 7 to 8, which is at least 5, and pays
    // 1000. Tier 3 starts from 0, reaches 1 and pays nothing, so the balance stays at 1000. Tier
    // 10 goes from 9 to 10 and adds 5000, which makes 6000.
    for (Case c : {Case{5, 1000, 0}, Case{3, 1000, 1}, Case{10, 6000, 0}}) {
        SCOPED_TRACE(c.videos);
        ASSERT_TRUE(Click("WatchVideoAd" + std::to_string(c.videos) + "Button"));
        store->WatchVideoCompleted();
        EXPECT_EQ(Prefs::GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(Prefs::GetInt("WatchVideo" + std::to_string(c.videos)), c.storedAfter);
    }

    // Counts changed while the page was away are read again when it shows.
    videoStorePage->SetActive(false);
    Prefs::SetInt("WatchVideo2", 1);
    // Only showing the page again triggers the new read, which is why it was hidden before the
    // count changed.
    OpenVideoStore();
    EXPECT_EQ(TextOf(store->watchVideo2), "1/2");
    EXPECT_EQ(WatchVideoStore::wV2, 1);
}

TEST_F(StorePages, AnOfferOfThreeVideosPaysOnTheThirdAndStartsAgain) {
    StoreScript* store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->numberOfvideo.at(1), 3);
    // The amount comes from the store's own table, so the test still holds if the reward is
    // changed.
    const int coins = store->reward.at(1);
    EXPECT_EQ(TextOf(store->rewardText.at(1)), std::to_string(coins));
    // The click only selects the offer here, as no source can serve a video. Each WatchStatus call
    // below stands for one video watched to the end.
    ASSERT_TRUE(Click("ShowRewardedAd1Button"));
    EXPECT_EQ(store->CurrentVideoNo, 1);
    EXPECT_EQ(Data_Vey::AdType.load(), StoreScript::kPurposeCode);
    for (int k = 1; k <= 2; ++k) {
        store->WatchStatus();
        EXPECT_EQ(Prefs::GetInt("GetWatchVideo1"), k);
        EXPECT_EQ(TextOf(store->progressText.at(1)), std::to_string(k) + "/3");
        EXPECT_EQ(Prefs::GetInt("Coins"), 0);
    }
    store->WatchStatus();
    EXPECT_EQ(Prefs::GetInt("Coins"), coins);
    EXPECT_EQ(Prefs::GetInt("GetWatchVideo1"), 0);
    EXPECT_EQ(TextOf(store->progressText.at(1)), "0/3");
    EXPECT_EQ(TextOf(store->cashtext), std::to_string(coins));
    EXPECT_EQ(refreshes, 3);
    // The badge is checked a frame later than the other labels, which are already right when
    // WatchStatus returns.
    Frames(1);
    EXPECT_EQ(TextOf(store->money), std::to_string(coins));  // the page's badge follows the balance
}

TEST_F(StorePages, AnOfferPaysAtLeastAtItsCountAndAnOfferOutsideTheTablesNothing) {
    struct Case {
        int offer;
        int storedBefore;  // "GetWatchVideo" + offer
        bool pays;
        int storedAfter;
    };
    // Offer 2 needs 5 videos; there are 8 offers.
    const Case cases[] = {
        {2, 9, true, 0},        // a count lowered below what was already watched
        {2, 4, true, 0},        // the last video
        {2, -3, false, 1},      // a damaged count starts from 0
        {2, INT_MAX, true, 0},  // no overflow past the int range
        {-1, 0, false, 0},     {8, 0, false, 0}, {INT_MAX, 0, false, 0}, {INT_MIN, 0, false, 0},
    };
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.offer);
        const std::string key = "GetWatchVideo" + std::to_string(c.offer);
        // A zero is not written, so the check at the end can tell whether the store itself created
        // the key.
        if (c.storedBefore != 0) Prefs::SetInt(key, c.storedBefore);
        // Starting from 10 shows both a wrong payment and a balance that was overwritten instead
        // of added to.
        Prefs::SetInt("Coins", 10);
        StoreScript* store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Set directly because no button leads to an offer outside the tables.
        store->CurrentVideoNo = c.offer;
        store->WatchStatus();
        // The reward table is read only in the paying cases, and all of those are offer 2.
        EXPECT_EQ(Prefs::GetInt("Coins"), c.pays ? 10 + store->reward.at(2) : 10);
        if (c.offer == 2)
            EXPECT_EQ(Prefs::GetInt(key), c.storedAfter);
        else
            EXPECT_FALSE(Prefs::HasKey(key));
    });
}

TEST_F(StorePages, AVideoNothingCanServeSendsTheNoVideoEventAndGrantsNothing) {
    struct Case {
        const char* button;
        bool onStore;  // the coin store, else the video store
        int code;
        bool namesButton;  // a coded video button also reports its name
    };
    const Case cases[] = {{"ShowRewardedAd0Button", true, StoreScript::kPurposeCode, false},
                          {"VideoCode1Button", true, 1, true},
                          {"VideoCode7Button", true, 7, true},
                          {"WatchVideoAd4Button", false, WatchVideoStore::kPurposeCode, false}};
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.button);
        Prefs::SetInt("Coins", 300);
        // The two functions return different pointer types, so both results are cast to void to
        // let them share one expression.
        c.onStore ? (void)OpenStore() : (void)OpenVideoStore();
        // Cleared after the page has opened, so the messages checked below come from the click.
        engine::Debug::ClearCaptured();
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Data_Vey::AdType.load(), c.code);
        EXPECT_TRUE(engine::Debug::Contains("No_Rewarded_Ad_Avaliable"));
        // Works in both directions: the coded buttons must report their name and the others must
        // not.
        EXPECT_EQ(engine::Debug::Contains(std::string("Button_") + c.button), c.namesButton);
        // Waits a second, so that a reward granted with a delay would be noticed too.
        Run(1.0);
        EXPECT_EQ(Prefs::GetInt("Coins"), 300);
        EXPECT_EQ(refreshes, 0);
        // Goes through the stored profile entries. The text searched for is also part of
        // "GetWatchVideo", so this covers the counts of both stores.
        for (const auto& entry : store->Dump())
            EXPECT_TRUE(entry.key.find("WatchVideo") == std::string::npos) << entry.key;
    });
}

TEST_F(StorePages, TheRowSlidesToItsLastOffersAndBackOneStepShortOfItsStart) {
    ASSERT_NE(OpenStore(), nullptr);
    auto* row = GameObject::Find("OfferRow")->GetComponent<engine::RectTransform>();
    auto* left = GameObject::Find("MoveLeftButton")->GetComponent<engine::Button>();
    auto* right = GameObject::Find("MoveRightButton")->GetComponent<engine::Button>();
    // Gives one letter per offer, so a single comparison shows which part of the row is in view
    // and a failure shows where it differs.
    auto reachable = [this](int first, int last) {
        std::string out;
        for (int i = first; i <= last; ++i)
            out += TapReaches("ShowRewardedAd" + std::to_string(i) + "Button") ? "y" : "n";
        return out;
    };
    // At the start the first four offers can be tapped and the rest lie outside the view.
    EXPECT_EQ(reachable(0, 7), "yyyynnnn");
    EXPECT_FALSE(left->interactable);

    // The row's position before the press, then each new one until the slide ends.
    auto slide = [&](const char* button) {
        // The list starts with the resting position, and only changes are added, so it holds the
        // steps and not how long each lasted. Casting to int drops any fraction.
        std::vector<int> seen{static_cast<int>(row->anchoredPosition.x)};
        EXPECT_TRUE(Click(button));
        for (int f = 0; f < 120; ++f) {
            Frames(1);
            const int x = static_cast<int>(row->anchoredPosition.x);
            if (seen.empty() || seen.back() != x) seen.push_back(x);
        }
        return seen;
    };
    // Seven steps of 200 lead from 0 to -1400, where the last four offers are in view and the
    // right button has nothing more to show.
    EXPECT_EQ(slide("MoveRightButton"), (std::vector<int>{0, -200, -400, -600, -800, -1000, -1200, -1400}));
    EXPECT_FALSE(right->interactable);
    EXPECT_TRUE(left->interactable);
    EXPECT_EQ(reachable(0, 7), "nnnnyyyy");

    // The way back begins with 100 to the left, to -1500, and then takes seven steps of 200 to the
    // right. It therefore ends at -100 and not at 0.
    EXPECT_EQ(slide("MoveLeftButton"),
              (std::vector<int>{-1400, -1500, -1300, -1100, -900, -700, -500, -300, -100}));
    EXPECT_TRUE(right->interactable);
    EXPECT_FALSE(left->interactable);
    // Offer 0 is left out because the row rests 100 to the left of where it began.
    EXPECT_EQ(reachable(1, 3), "yyy");
}

TEST_F(StorePages, EveryButtonIsTheOneATapAtItsCentreReachesAndDoesItsJob) {
    const char* storeButtons[] = {"CoinStoreCloseButton",  "MoveRightButton",  "ShowRewardedAd0Button",
                                  "ShowRewardedAd3Button", "VideoCode1Button", "VideoCode7Button",
                                  "OpenVideoStoreButton"};
    const char* videoButtons[] = {"VideoStoreCloseButton", "WatchVideoAd1Button", "WatchVideoAd2Button",
                                  "WatchVideoAd3Button",   "WatchVideoAd4Button", "WatchVideoAd5Button",
                                  "WatchVideoAd10Button"};
    // Two sizes share the 16:9 shape and differ in scale; 1600x720 is wider, which moves anything
    // anchored to the sides.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1600, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        OpenStore();
        for (const char* name : storeButtons) EXPECT_TRUE(TapReaches(name)) << name;
        // Both pages sit on the same canvas, so this one is hidden before the other is tested;
        // left open, it could catch the taps.
        storePage->SetActive(false);
        OpenVideoStore();
        for (const char* name : videoButtons) EXPECT_TRUE(TapReaches(name)) << name;
        videoStorePage->SetActive(false);
    }
    OpenStore();
    ASSERT_TRUE(Click("OpenVideoStoreButton"));
    ASSERT_TRUE(Click("CoinStoreCloseButton"));
    OpenVideoStore();
    ASSERT_TRUE(Click("VideoStoreCloseButton"));
    EXPECT_EQ(videoStoreOpened, 1);
    // One from each of the two close buttons, which share the same hook.
    EXPECT_EQ(backs, 2);
}

TEST_F(StorePages, ASecondPressDuringASlideRunsASecondSlideOnItsOwnSchedule) {
    ASSERT_NE(OpenStore(), nullptr);
    auto* row = GameObject::Find("OfferRow")->GetComponent<engine::RectTransform>();
    // Starts with the resting position, so back() has something to read from the first frame on.
    std::vector<int> seen{0};
    // Keeps adding to the same list, so the steps before and after the second press form one
    // sequence.
    auto record = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            const int x = static_cast<int>(row->anchoredPosition.x);
            if (seen.back() != x) seen.push_back(x);
        }
    };
    ASSERT_TRUE(Click("MoveRightButton"));
    record(21);  // 0.35 s: the first slide has set 0, -200 and -400
    ASSERT_TRUE(Click("MoveRightButton"));
    record(120);
    // The two slides take turns from then on, each on its own steps, and the later one ends last.
    EXPECT_EQ(seen, (std::vector<int>{0, -200, -400, -600, 0, -800, -200, -1000, -400, -1200, -600, -1400,
                                      -800, -1000, -1200, -1400}));
}
