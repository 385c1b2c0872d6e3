// The local ad network on a real engine with scripted fill: loads, latency and
// failures per unit, each format's show and its event order, the reward, the
// application pause around a full-screen ad, destroying ads inside their own
// handlers or while they load, and the settings file.
#include "engine/sdk/AdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/sdk/AdAppOpen.h"
#include "engine/sdk/AdBannerView.h"
#include "engine/sdk/AdInterstitial.h"
#include "engine/sdk/AdRewarded.h"
#include "engine/sdk/AdRewardedInterstitial.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using V = std::vector<std::string>;

const std::string kUnitA = "ca-app-pub-3940256099942544/1033173712";
const std::string kUnitB = "ca-app-pub-3940256099942544/5224354917";

// What the handlers heard, from whichever thread raised it.
class EventLog {
public:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        if (std::this_thread::get_id() == main_) onMainThread_ = true;
        events_.push_back(std::move(event));
    }
    V Take() {
        std::lock_guard lock(mutex_);
        V out;
        out.swap(events_);
        return out;
    }
    bool anyOnMainThread() {
        std::lock_guard lock(mutex_);
        return onMainThread_;
    }
    // A handler that records `name`.
    std::function<void()> Note(const std::string& name) {
        return [this, name] { Add(name); };
    }
    std::function<void(const AdError&)> NoteError(const std::string& name) {
        return [this, name](const AdError& e) { Add(name + ": " + e.message); };
    }

private:
    std::mutex mutex_;
    V events_;
    std::thread::id main_ = std::this_thread::get_id();
    bool onMainThread_ = false;
};

// Hears the application pause as game components do.
class PauseProbe : public Component {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        Debug::ClearCaptured();
        Screen::SetSize(1280, 720);
    }
    void TearDown() override { Debug::SetQuiet(false); }

    // Starts the network with the behaviour written as the settings file would hold it.
    void Start(const std::string& json = "{}", bool window = false) {
        engine.AddService(std::make_unique<InputService>());  // keys reach the card through it
        std::string why;
        auto units = AdUnitSettings::Parse(json, why);
        ASSERT_TRUE(units) << why;
        AdNetwork::Options options;
        options.units = *units;
        options.window = window;
        network = engine.AddService(std::make_unique<AdNetwork>(engine, std::move(options)));
        probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    }
    void Run(double seconds) { engine.RunFor(seconds); }

    std::unique_ptr<AdInterstitial> LoadedInterstitial(const std::string& unit = kUnitA) {
        auto ad = std::make_unique<AdInterstitial>(unit);
        ad->LoadAd(AdRequest{});
        Run(1.1);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }

    Engine engine;
    AdNetwork* network = nullptr;
    PauseProbe* probe = nullptr;
    EventLog log;
};

// Loads of each format against the unit's scripted fill and latency: nothing
// before the latency, then the fill or the failure with its message, raised
// off the main thread.
TEST_F(AdNetworkTest, LoadsAnswerAfterTheUnitsLatencyWithItsFill) {
    Start(R"({"default": {"latency": 0.5},
              ")" +
          kUnitA + R"(": {"fill": false, "failureMessage": "Request failed: No ads meet eCPM floor"},
              ")" +
          kUnitB + R"(": {"fill": [false, true], "latency": 2}})");
    const std::string plain = "ca-app-pub-0000000000000000/0000000001";
    struct Case {
        std::string unit;
        double before, after;  // seconds with nothing heard, then seconds until the answer
        V heard;
    };
    const std::vector<Case> cases = {
        {plain, 0.4, 0.2, {"loaded"}},
        {kUnitA, 0.4, 0.2, {"failed: Request failed: No ads meet eCPM floor"}},
        {kUnitB, 1.9, 0.2, {"failed: No fill."}},  // the sequence's first entry
        {kUnitB, 1.9, 0.2, {"loaded"}},            // and its second, which then repeats
        {kUnitB, 1.9, 0.2, {"loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The banner, the interstitial and the rewarded ad each load the same way.
        AdBannerView banner(c.unit, AdSize::Banner, AdPosition::Bottom);
        banner.OnLoaded() += log.Note("loaded");
        banner.OnFailedToLoad() += log.NoteError("failed");
        banner.LoadAd(AdRequest{});
        Run(c.before);
        EXPECT_EQ(log.Take(), V{});
        Run(c.after);
        EXPECT_EQ(log.Take(), c.heard);
        EXPECT_EQ(banner.isLoaded(), c.heard == V{"loaded"});
    }
    EXPECT_FALSE(log.anyOnMainThread());

    // The failed banner's message is what the game searches for.
    AdBannerView floor(kUnitA, AdSize::Banner, AdPosition::Top);
    std::string message;
    floor.OnFailedToLoad() += [&](const AdError& e) { message = e.GetMessage(); };
    floor.LoadAd(AdRequest{});
    Run(0.6);
    EXPECT_NE(message.find("No ads meet eCPM floor"), std::string::npos);
}

TEST_F(AdNetworkTest, StaticLoadsHandTheAdOrTheErrorToTheirCallback) {
    Start(R"({")" + kUnitA + R"(": {"fill": false, "failureMessage": "No fill here", "latency": 0.2}})");
    std::mutex m;
    std::shared_ptr<AdAppOpen> appOpen;
    std::shared_ptr<AdRewardedInterstitial> rewardedInterstitial;
    V heard;
    auto note = [&](std::string s) {
        std::lock_guard lock(m);
        heard.push_back(std::move(s));
    };
    AdAppOpen::Load(kUnitB, AdOrientation::LandscapeLeft, AdRequest{},
                    [&](std::shared_ptr<AdAppOpen> ad, std::optional<AdError> error) {
                        note(ad && !error ? "app-open ad" : "app-open error");
                        std::lock_guard lock(m);
                        appOpen = std::move(ad);
                    });
    AdAppOpen::Load(kUnitA, AdOrientation::LandscapeLeft, AdRequest{},
                    [&](std::shared_ptr<AdAppOpen> ad, std::optional<AdError> error) {
                        note(!ad && error ? "app-open error: " + error->message : "app-open ad");
                    });
    AdRewardedInterstitial::Load(kUnitB, AdRequest{},
                                 [&](std::shared_ptr<AdRewardedInterstitial> ad, std::optional<AdError>) {
                                     note(ad ? "rewarded interstitial ad" : "rewarded interstitial error");
                                     std::lock_guard lock(m);
                                     rewardedInterstitial = std::move(ad);
                                 });
    Run(0.3);
    EXPECT_EQ(heard, V{"app-open error: No fill here"});
    Run(0.8);
    EXPECT_EQ(heard, (V{"app-open error: No fill here", "app-open ad", "rewarded interstitial ad"}));
    ASSERT_TRUE(appOpen);
    EXPECT_EQ(appOpen->orientation(), AdOrientation::LandscapeLeft);
    EXPECT_EQ(appOpen->unitId(), kUnitB);
    EXPECT_THROW(AdAppOpen::Load("", AdOrientation::LandscapeLeft, AdRequest{}, nullptr),
                 std::invalid_argument);
    EXPECT_THROW(AdInterstitial(""), std::invalid_argument);
}

// Each full-screen format from show to close, headless: its events in order,
// the application paused from the show to the close (pause callbacks, no game
// time), and the close after the unit's duration even at time scale 0.
TEST_F(AdNetworkTest, EachFullScreenFormatShowsPausesAndClosesAfterItsDuration) {
    Start(R"({"default": {"latency": 0.1, "duration": 2, "paidMicros": 2500, "rewardType": "coins",
                          "rewardAmount": 50}})");
    struct Case {
        const char* name;
        std::function<std::function<void()>(EventLog&)> make;  // loads, subscribes; returns the show
        V heard;
    };
    std::vector<std::shared_ptr<void>> keep;  // the ads outlive their case's frames
    const std::vector<Case> cases = {
        {"interstitial",
         [&](EventLog& l) {
             auto ad = std::make_shared<AdInterstitial>(kUnitA);
             ad->OnOpening() += l.Note("opening");
             ad->OnPaid() +=
                 [&l](const AdValue& v) { l.Add("paid " + v.currencyCode + std::to_string(v.value)); };
             ad->OnClosed() += l.Note("closed");
             ad->LoadAd(AdRequest{});
             keep.push_back(ad);
             return [ad] { ad->Show(); };
         },
         {"opening", "paid USD2500", "closed"}},
        {"rewarded",
         [&](EventLog& l) {
             auto ad = std::make_shared<AdRewarded>(kUnitA);
             ad->OnOpening() += l.Note("opening");
             ad->OnUserEarnedReward() +=
                 [&l](const AdReward& r) { l.Add("reward " + std::to_string(int(r.amount)) + " " + r.type); };
             ad->OnClosed() += l.Note("closed");
             ad->LoadAd(AdRequest{});
             keep.push_back(ad);
             return [ad] { ad->Show(); };
         },
         {"opening", "reward 50 coins", "closed"}},
        {"rewarded interstitial",
         [&](EventLog& l) {
             auto slot = std::make_shared<std::shared_ptr<AdRewardedInterstitial>>();
             AdRewardedInterstitial::Load(kUnitA, AdRequest{},
                                          [&l, slot](std::shared_ptr<AdRewardedInterstitial> ad, auto) {
                                              ad->OnPresented() += l.Note("presented");
                                              ad->OnImpression() += l.Note("impression");
                                              ad->OnDismissed() += l.Note("dismissed");
                                              *slot = std::move(ad);
                                          });
             keep.push_back(slot);
             return [slot, &l] {
                 (*slot)->Show([&l](const AdReward& r) { l.Add("reward " + std::to_string(int(r.amount))); });
             };
         },
         {"presented", "impression", "reward 50", "dismissed"}},
        {"app-open",
         [&](EventLog& l) {
             auto slot = std::make_shared<std::shared_ptr<AdAppOpen>>();
             AdAppOpen::Load(kUnitA, AdOrientation::LandscapeLeft, AdRequest{},
                             [&l, slot](std::shared_ptr<AdAppOpen> ad, auto) {
                                 ad->OnPresented() += l.Note("presented");
                                 ad->OnImpression() += l.Note("impression");
                                 ad->OnPaid() += [&l](const AdValue& v) { l.Add("paid " + v.currencyCode); };
                                 ad->OnDismissed() += l.Note("dismissed");
                                 *slot = std::move(ad);
                             });
             keep.push_back(slot);
             return [slot] { (*slot)->Show(); };
         },
         {"presented", "impression", "paid USD", "dismissed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto show = c.make(log);
        Run(0.2);
        probe->calls.clear();
        Time::SetTimeScale(0);  // the ad's own clock does not follow the game's
        show();
        Run(0.5);
        EXPECT_TRUE(network->fullScreenShowing());
        EXPECT_EQ(network->fullScreenUnit(), kUnitA);
        EXPECT_TRUE(engine.applicationPaused());
        EXPECT_EQ(probe->calls, std::vector<bool>{true});
        const double gameTime = Time::time();
        Time::SetTimeScale(1);
        Run(1.0);
        EXPECT_EQ(Time::time(), gameTime) << "no game time passes under the ad";
        Run(1.0);
        EXPECT_FALSE(network->fullScreenShowing());
        EXPECT_FALSE(engine.applicationPaused());
        EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
        EXPECT_EQ(log.Take(), c.heard);
    }
}

// The reward comes once per show, only for a watched ad of a unit that
// rewards, and an ad shows once.
TEST_F(AdNetworkTest, RewardIsEarnedExactlyOncePerWatchedShow) {
    Start(R"({"default": {"latency": 0.1, "duration": 1},
              ")" +
          kUnitB + R"(": {"reward": false}})");
    int rewards = 0;
    AdRewarded ad(kUnitA);
    ad.OnUserEarnedReward() += [&](const AdReward&) { ++rewards; };
    ad.OnFailedToShow() += log.NoteError("failed to show");
    ad.OnClosed() += log.Note("closed");
    ad.LoadAd(AdRequest{});
    Run(0.2);
    AdRewarded other(kUnitA);
    other.OnFailedToShow() += log.NoteError("other failed to show");
    other.OnUserEarnedReward() += [&](const AdReward&) { ++rewards; };
    other.LoadAd(AdRequest{});
    Run(0.2);
    ad.Show();
    ad.Show();     // asked twice in one frame: the second finds it shown
    other.Show();  // and another ad finds the screen taken
    Run(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Take(), (V{"failed to show: The ad has already been shown.",
                             "other failed to show: Another full-screen ad is showing.", "closed"}));
    ad.Show();  // shown already: refused, no second reward
    Run(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log.Take(), V{"failed to show: The ad has already been shown."});
    ad.LoadAd(AdRequest{});  // loaded again, it shows and rewards again
    Run(0.2);
    ad.Show();
    Run(2);
    EXPECT_EQ(rewards, 2);

    AdRewarded noReward(kUnitB);
    noReward.OnUserEarnedReward() += [&](const AdReward&) { ++rewards; };
    noReward.OnClosed() += log.Note("closed");
    log.Take();
    noReward.LoadAd(AdRequest{});
    Run(0.2);
    noReward.Show();
    Run(2);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(log.Take(), V{"closed"});
}

TEST_F(AdNetworkTest, ShowFailuresRaiseTheirErrorAndPauseNothing) {
    Start(R"({"default": {"latency": 0.1},
              ")" +
          kUnitB + R"(": {"showFailure": "Ad failed to show: the activity is gone"}})");
    AdInterstitial notLoaded(kUnitA);
    notLoaded.OnFailedToShow() += log.NoteError("a");
    notLoaded.Show();
    AdRewarded failing(kUnitB);
    failing.OnFailedToShow() += log.NoteError("b");
    failing.OnOpening() += log.Note("b opening");
    failing.LoadAd(AdRequest{});
    Run(0.2);
    failing.Show();
    Run(0.2);
    EXPECT_EQ(log.Take(),
              (V{"a: The ad is not ready to be shown.", "b: Ad failed to show: the activity is gone"}));
    EXPECT_FALSE(failing.IsLoaded());
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_TRUE(probe->calls.empty());
}

// A handler that destroys its own ad stops the rest of that event and every
// later one, and may create and load the next ad right there (as a game
// reloading its interstitial on close does).
TEST_F(AdNetworkTest, DestroyingAnAdInsideItsOwnHandlerStopsItsEvents) {
    Start(R"({"default": {"latency": 0.1, "duration": 0.5}})");
    std::mutex m;
    std::unique_ptr<AdInterstitial> ad = std::make_unique<AdInterstitial>(kUnitA);
    int generation = 1;
    std::function<void()> subscribe = [&] {
        const std::string tag = std::to_string(generation);
        ad->OnLoaded() += log.Note("loaded " + tag);
        ad->OnClosed() += [&, tag] {
            std::lock_guard lock(m);
            log.Add("closed " + tag);
            ad = std::make_unique<AdInterstitial>(kUnitA);  // destroys the ad raising this event
            ++generation;
            subscribe();
            ad->LoadAd(AdRequest{});
        };
        ad->OnClosed() += log.Note("second closed handler " + tag);
    };
    subscribe();
    ad->LoadAd(AdRequest{});
    Run(0.2);
    ad->Show();
    Run(1.0);
    EXPECT_EQ(log.Take(), (V{"loaded 1", "closed 1", "loaded 2"}));
    std::lock_guard lock(m);
    EXPECT_TRUE(ad->IsLoaded());

    // Destroyed from its loaded handler: nothing after it, not even the later handlers.
    auto self = std::make_unique<AdRewarded>(kUnitB);
    self->OnLoaded() += [&] { self.reset(); };
    self->OnLoaded() += log.Note("after the destroy");
    self->LoadAd(AdRequest{});
    Run(0.2);
    EXPECT_EQ(log.Take(), V{});
}

TEST_F(AdNetworkTest, AnAdDestroyedWhileLoadingOrShowingRaisesNothing) {
    Start(R"({"default": {"latency": 0.5, "duration": 1}})");
    {
        AdBannerView banner(kUnitA, std::nullopt, AdPosition::Bottom);
        banner.OnLoaded() += log.Note("banner loaded");
        banner.LoadAd(AdRequest{});
        AdInterstitial interstitial(kUnitA);
        interstitial.OnLoaded() += log.Note("interstitial loaded");
        interstitial.OnFailedToLoad() += log.NoteError("interstitial failed");
        interstitial.LoadAd(AdRequest{});
        Run(0.2);
        interstitial.Destroy();
    }  // the banner goes with its scope, its load still in flight
    Run(1);
    EXPECT_EQ(log.Take(), V{});

    // Destroyed on screen: the card goes, the game resumes, no close is heard.
    AdRewarded shown(kUnitB);
    shown.OnUserEarnedReward() += [&](const AdReward&) { log.Add("reward"); };
    shown.OnClosed() += log.Note("closed");
    shown.LoadAd(AdRequest{});
    Run(0.6);
    shown.Show();
    Run(0.2);
    ASSERT_TRUE(engine.applicationPaused());
    shown.Destroy();
    Run(0.1);
    EXPECT_FALSE(network->fullScreenShowing());
    EXPECT_FALSE(engine.applicationPaused());
    Run(2);
    EXPECT_EQ(log.Take(), V{});
}

// In a window the card waits for the player: the close button or a key closes
// it at the next frame, and a rewarded ad skipped before its countdown ends
// earns nothing.
TEST_F(AdNetworkTest, InAWindowTheCardWaitsForItsCloseButtonOrKey) {
    Start(R"({"default": {"latency": 0.1, "duration": 2}})", /*window=*/true);
    AdRewarded ad(kUnitA);
    ad.OnUserEarnedReward() += [&](const AdReward&) { log.Add("reward"); };
    ad.OnClosed() += log.Note("closed");
    ad.LoadAd(AdRequest{});
    Run(0.2);
    ad.Show();
    Run(10);
    EXPECT_TRUE(network->fullScreenShowing()) << "no self-close in a window";
    EXPECT_EQ(log.Take(), V{"reward"});  // earned at the end of the countdown, once
    Input::InjectKey("Escape", true);
    engine.Frame(1.0 / 60);
    Input::InjectKey("Escape", false);
    EXPECT_TRUE(network->fullScreenShowing()) << "the key's own frame keeps the card";
    Run(0.1);
    EXPECT_FALSE(network->fullScreenShowing());
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(log.Take(), V{"closed"});

    ad.LoadAd(AdRequest{});
    Run(0.2);
    ad.Show();
    Run(1);  // half the countdown
    EXPECT_TRUE(network->CloseFullScreen());
    Run(3);
    EXPECT_EQ(log.Take(), V{"closed"});  // skipped: no reward
    EXPECT_FALSE(network->CloseFullScreen());
}

TEST_F(AdNetworkTest, TheGameCanShowWithoutPausingAndInitialiseRunsItsCallback) {
    Start(R"({"default": {"latency": 0.1, "duration": 1}})");
    AdNetwork::Initialize([&](const AdInitStatus& s) { log.Add(s.ready ? "ready" : "not ready"); });
    AdNetwork::RunOnMainThread([&] { log.Add("main"); });
    Run(0.05);
    EXPECT_EQ(log.Take(), (V{"main", "ready"}));  // the posted action at the frame's start, then the network
    EXPECT_TRUE(log.anyOnMainThread());           // the executor's action ran on the main thread
    EXPECT_TRUE(network->initialized());

    AdNetwork::SetAppPauseWhileShowing(false);
    auto ad = LoadedInterstitial();
    ad->Show();
    Run(0.5);
    EXPECT_TRUE(network->fullScreenShowing());
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_TRUE(probe->calls.empty());
}

// Game threads other than the network's (a web request's, say) may use ads
// while frames run and handlers fire; the ThreadSanitizer build checks this.
TEST_F(AdNetworkTest, AdsMayBeUsedFromAnyThreadWhileFramesRun) {
    Start(R"({"default": {"latency": 0.05, "duration": 0.1}, ")" + kUnitB + R"(": {"latency": 0}})");
    auto interstitial = std::make_shared<AdInterstitial>(kUnitA);
    auto banner = std::make_shared<AdBannerView>(kUnitB, AdSize::Banner, AdPosition::Bottom);
    std::atomic<int> loads{0};
    interstitial->OnLoaded() += [&] { ++loads; };
    banner->OnLoaded() += [&] { ++loads; };
    // A throwing handler is logged; the handlers after it still run.
    banner->OnLoaded() += [] { throw std::runtime_error("handler bug"); };
    banner->OnLoaded() += [&] { ++loads; };
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; !done; ++i) {
            interstitial->LoadAd(AdRequest{});
            if (interstitial->IsLoaded()) interstitial->Show();
            banner->LoadAd(AdRequest{});
            i % 2 ? banner->Hide() : banner->Show();
            (void)banner->GetHeightInPixels();
            AdNetwork::RunOnMainThread([] {});
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    for (int frame = 0; frame < 300; ++frame) {
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(
            std::chrono::microseconds(500));  // lets the other thread in between frames
    }
    done = true;
    other.join();
    Run(2);  // whatever the other thread started has landed or been superseded

    // Afterwards each load is answered once, for every handler but the throwing one.
    loads = 0;
    Debug::ClearCaptured();
    interstitial->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});
    Run(0.2);
    EXPECT_EQ(loads, 3);
    EXPECT_TRUE(Debug::Contains("handler bug"));
    interstitial->LoadAd(AdRequest{});
    interstitial->Destroy();
    banner->LoadAd(AdRequest{});
    banner.reset();
    Run(1);
    EXPECT_EQ(loads, 3) << "destroyed ads raise nothing";
}

// Banners: the real sizes scaled to the screen, placed where their position
// says, drawn only while loaded and not hidden; a tap raises opening and closed.
TEST_F(AdNetworkTest, BannersSitWhereTheirPositionSaysWhileShown) {
    Start(R"({"default": {"latency": 0.1}})");
    struct Case {
        std::optional<AdSize> size;
        AdPosition position;
        AdNetwork::BannerFrame frame;  // at 1280x720: two pixels per unit
    };
    const std::vector<Case> cases = {
        {AdSize::Banner, AdPosition::Bottom, {"", 320, 0, 640, 100}},
        {std::nullopt, AdPosition::Top, {"", 320, 620, 640, 100}},  // adaptive: the default size
        {AdSize::MediumRectangle, AdPosition::Center, {"", 340, 110, 600, 500}},
        {AdSize::IABBanner, AdPosition::TopLeft, {"", 0, 600, 936, 120}},
        {AdSize::Leaderboard, AdPosition::BottomRight, {"", 0, 0, 1456, 180}},  // wider than the screen
        {AdSize::SmartBanner, AdPosition::BottomLeft, {"", 0, 0, 1280, 64}},
        {AdSize::Banner, AdPosition::TopRight, {"", 640, 620, 640, 100}},
    };
    for (const Case& c : cases) {
        AdBannerView banner(kUnitA, c.size, c.position);
        banner.OnOpening() += log.Note("opening");
        banner.OnClosed() += log.Note("closed");
        banner.LoadAd(AdRequest{});
        banner.Hide();
        Run(0.2);
        EXPECT_TRUE(network->visibleBanners().empty()) << "hidden";
        banner.Show();
        Run(1.0 / 60);
        const auto frames = network->visibleBanners();
        ASSERT_EQ(frames.size(), 1u);
        const auto& f = frames[0];
        const auto& e = c.frame;
        const int x = c.position == AdPosition::BottomRight ? 1280 - e.width : e.x;
        EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height}),
                  (std::vector<int>{x, e.y, e.width, e.height}));
        EXPECT_EQ(banner.GetWidthInPixels(), e.width);
        EXPECT_EQ(banner.GetHeightInPixels(), e.height);
    }
    Run(1.0 / 60);
    EXPECT_TRUE(network->visibleBanners().empty()) << "destroyed with their views";
}

TEST(AdUnitSettingsFile, BadFilesAreLoggedAndIgnoredWhole) {
    Debug::SetQuiet(true);
    testkit::TempFolder folder{"ad-network"};
    const auto file = folder / AdUnitSettings::kFileName;
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json {", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {deep, "nested deeper"},
        {R"({"u": {"fill": [true, [false]]}})", "nested deeper"},
        {R"({"u": {"latnecy": 1}})", "unknown field 'latnecy'"},
        {R"({"u": {"latency": -1}})", "latency is outside"},
        {R"({"u": {"latency": "1"}})", "latency is not a number"},
        {R"({"u": {"fill": []}})", "fill needs"},
        {R"({"u": {"fill": [true, 1]}})", "fill holds"},
        {R"({"u": {"paidMicros": 18446744073709551615}})", "paidMicros is out of range"},
        {R"({"default": {"duration": 1e9}})", "default duration"},
        {R"({"u": 3})", "unit 'u' is not an object"},
        {"{\"u\": {\"failureMessage\": \"" + std::string(600, 'x') + "\"}}", "longer than"},
        {std::string(AdUnitSettings::kMaxFileBytes + 1, ' '), "over"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Debug::ClearCaptured();
        const AdUnitSettings s = AdUnitSettings::Load(file);
        EXPECT_TRUE(s.units().empty());
        EXPECT_TRUE(s.defaults().Fills(0));
        EXPECT_DOUBLE_EQ(s.defaults().latencySeconds, 1.0);
        EXPECT_TRUE(Debug::Contains(reason));
        EXPECT_TRUE(Debug::Contains(file.string()));
    }

    // A good file: the default under each unit's own fields.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << R"({
        "default": {"latency": 0.25, "duration": 3},
        "u": {"fill": [false, true], "showFailure": true, "reward": false, "paidMicros": 7}})";
    const AdUnitSettings s = AdUnitSettings::Load(file);
    const AdUnitBehaviour& u = s.For("u");
    EXPECT_DOUBLE_EQ(u.latencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(u.durationSeconds, 3);
    EXPECT_EQ((std::vector<bool>{u.Fills(0), u.Fills(1), u.Fills(9)}),
              (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(u.showFailure.empty());
    EXPECT_FALSE(u.reward);
    EXPECT_EQ(u.paidMicros, 7);
    EXPECT_DOUBLE_EQ(s.For("other").latencySeconds, 0.25);
    Debug::SetQuiet(false);
}

}  // namespace
