// The ad placement helpers: the connectivity probe's answer and its timing,
// the free-mode interstitial timer on the real ride HUD, the rectangle-banner
// panels, the self-removing ad-loading panel and the layout helpers.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/IcmpEcho.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/AdsIds_Brasket.h"
#include "game/ads/AppController_Vey.h"
#include "game/ads/CheckInternetPing_Brasket.h"
#include "game/ads/DestroyAdsLoadPannel.h"
#include "game/ads/FreeModeAdLoading.h"
#include "game/ads/RectBannerManager.h"
#include "game/data/GameSettings.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/MainMenu.h"
#include "game/taxi/GamePlayScript.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

// An echo that answers `ms` after `polls` polls, or never (polls < 0).
class ScriptedEcho : public engine::IcmpEcho {
public:
    ScriptedEcho(std::string ip, int ms, int polls)
        : IcmpEcho(NoSend{}, std::move(ip)), ms_(ms), polls_(polls) {}
    bool isDone() override { return polls_ >= 0 && ++seen_ > polls_; }
    int time() const override { return seen_ > polls_ && polls_ >= 0 ? ms_ : kFailed; }

private:
    int ms_, polls_, seen_ = 0;
};

// One finished probe, as its action saw it.
struct Answer {
    bool connected;
    int ms;
    double at;  // unscaled time the action ran
};

class Probe : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        probe = GameObject::Create("CheckInternetPing")->AddComponent<CheckInternetPing_Brasket>();
        Frames(1);
    }
    void TearDown() override {
        CheckInternetPing_Brasket::startEcho = nullptr;
        GameFixture::TearDown();
    }
    // Every later probe gets an echo answering `ms` after `polls` polls (never when polls < 0).
    static void Script(int ms, int polls) {
        CheckInternetPing_Brasket::startEcho = [ms, polls](const std::string& ip) {
            return std::make_unique<ScriptedEcho>(ip, ms, polls);
        };
    }
    CheckInternetPing_Brasket::Action Into(std::vector<Answer>& answers) {
        return [&answers](bool connected, const engine::IcmpEcho& echo) {
            answers.push_back({connected, echo.time(), engine::Time::unscaledTime()});
        };
    }
    CheckInternetPing_Brasket* probe = nullptr;
};

TEST_F(Probe, ConnectedOnlyWhenAReplyCameBackInUnder120msWithinTheTimeOut) {
    struct Case {
        const char* what;
        int ms, polls;
        bool connected;
    };
    const Case cases[] = {
        {"119 ms connects", 119, 3, true},
        {"120 ms does not", 120, 3, false},
        {"an instant reply", 0, 0, true},
        {"an echo that failed in time", engine::IcmpEcho::kFailed, 2, false},
        {"no reply at all", 0, -1, false},
        {"a fast reply that came after the time out", 5, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.ms, c.polls);
        std::vector<Answer> answers;
        probe->CheckInternetConnection(Into(answers));
        Run(5.0);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].connected, c.connected);
        EXPECT_FALSE(probe->busy);
        EXPECT_EQ(probe->tempTime, 0.0f);
    }
}

TEST_F(Probe, ACallWhileBusyIsDroppedAndTheNextOneAfterItRuns) {
    Script(10, 30);
    std::vector<Answer> first, dropped, later;
    probe->CheckInternetConnection(Into(first));
    Frames(5);
    EXPECT_TRUE(probe->busy);
    EXPECT_GT(probe->tempTime, 0.0f);
    probe->CheckInternetConnection(Into(dropped));
    Run(2.0);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(dropped.empty());
    probe->CheckInternetConnection(Into(later));
    Run(2.0);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(later[0].connected);
}

TEST_F(Probe, EachProbeCountsItsOwnTimeOnTheUnscaledClock) {
    // Neither echo ever answers; the game is paused, so only unscaled time passes.
    Script(0, -1);
    engine::Time::SetTimeScale(0.0f);
    std::vector<Answer> connection, ping;
    const double start = engine::Time::unscaledTime();
    probe->CheckInternetConnection(Into(connection));
    Run(0.5);
    probe->CheckPing("9.9.9.9", Into(ping));  // beside the busy probe: not dropped
    Run(2.0);
    ASSERT_EQ(connection.size(), 1u);
    ASSERT_EQ(ping.size(), 1u);
    EXPECT_FALSE(connection[0].connected);
    EXPECT_FALSE(ping[0].connected);
    // Each ran out its own second: the later probe was not cut short by the first's time.
    EXPECT_NEAR(connection[0].at - start, 1.0, 0.05);
    EXPECT_NEAR(ping[0].at - start, 1.5, 0.05);
    EXPECT_FALSE(probe->busy);
}

TEST_F(Probe, ARealEchoConnectsOnlyWhereTheKernelAllowsPingSocketsAndNamesAreNeverResolved) {
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const bool allowed = fd >= 0;
    if (fd >= 0) close(fd);
    std::vector<Answer> loopback, name;
    probe->CheckPing("127.0.0.1", Into(loopback));
    probe->CheckPing("localhost", Into(name));
    // The echo's own wait is wall time: give the loopback's reply real time to arrive.
    for (int i = 0; i < 50 && loopback.empty(); ++i) {
        Frames(1);
        usleep(2000);
    }
    Run(1.5);
    ASSERT_EQ(loopback.size(), 1u);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(loopback[0].connected, allowed) << (allowed ? "ping sockets allowed" : "ping sockets refused");
    EXPECT_FALSE(name[0].connected);
    EXPECT_EQ(name[0].ms, engine::IcmpEcho::kFailed);
}

TEST_F(Probe, TheProbeIsOnePerProcessAndSurvivesSceneLoads) {
    EXPECT_EQ(CheckInternetPing_Brasket::_instance.get(), probe);
    GameObject::Create("Second")->AddComponent<CheckInternetPing_Brasket>();
    game->scenes().LoadSceneNow("Splash");
    Frames(2);
    EXPECT_EQ(CheckInternetPing_Brasket::_instance.get(), probe);
    EXPECT_EQ(engine::FindObjectsOfType<CheckInternetPing_Brasket>().size(), 1u);
}

TEST_F(Probe, TheProbeAddressSettingTakesOnlyAnIPv4Literal) {
    struct Case {
        const char* value;
        const char* inForce;
    };
    const Case cases[] = {
        {"1.1.1.1", "1.1.1.1"}, {"localhost", "8.8.8.8"},     {"8.8.8", "8.8.8.8"},     {"::1", "8.8.8.8"},
        {"", "8.8.8.8"},        {"8.8.8.8; ping", "8.8.8.8"}, {"300.1.1.1", "8.8.8.8"},
    };
    testkit::TempFolder folder("ad-placements");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        engine::Settings::Clear();
        GameSettings::Register();
        const auto file = folder.path() / "settings.json";
        std::ofstream(file, std::ios::trunc)
            << R"({"CheckInternetPing_Brasket.defaultAddress": ")" << c.value << R"("})";
        engine::Settings::Load(file, false);
        EXPECT_EQ(CheckInternetPing_Brasket::defaultAddress, c.inForce);
    }
    engine::Settings::Clear();
    GameSettings::Register();
}

// The ride's HUD as the game builds it, in the mode the profile holds.
class RideAds : public GameFixture {
protected:
    void Open(int mode) {
        ProfileKeys::Mode.Set(mode);
        engine::Screen::SetSize(1920, 1080);
        game->scenes().LoadSceneNow("_GamePlay");
        // The ride's objects come with the city, which the gameplay scene adds first.
        ASSERT_TRUE(RunUntil(
            [this] { return (timer = engine::FindObjectOfType<FreeModeAdLoading>()) != nullptr; }, 10.0));
        Frames(2);  // past its first frame
        ASSERT_TRUE(timer->Panel && timer->Loadtext && timer->AdObject);
    }
    std::string Countdown() const {
        return timer->Panel->activeSelf() ? timer->Loadtext->text() : "(hidden)";
    }
    FreeModeAdLoading* timer = nullptr;
};

TEST_F(RideAds, OnlyFreeModeStartsTheInterstitialTimer) {
    struct Case {
        int mode;
        bool timed;
        const char* line;
    };
    const Case cases[] = {
        {0, true, "Ad Load Free Mode"}, {1, false, "Ad Load Career Mode"}, {2, false, "Ad Load Career Mode"}};
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.mode);
        Open(c.mode);
        EXPECT_EQ(timer->IsInvoking(&FreeModeAdLoading::checkAd), c.timed);
        EXPECT_TRUE(engine::Debug::Contains(c.line));
        EXPECT_FALSE(engine::Debug::Contains(c.timed ? "Ad Load Career Mode" : "Ad Load Free Mode"));
    });
}

TEST_F(RideAds, TheCountdownComesEvery120sOfGameTimeAndAPauseFreezesIt) {
    Open(0);
    GamePlayScript* ride = GamePlayScript::_instance.get();
    ASSERT_NE(ride, nullptr);
    const double opened = engine::Time::time();
    ASSERT_TRUE(RunUntil([this] { return Countdown() == "Ad Loading 3 ..."; }, 130.0));
    EXPECT_NEAR(engine::Time::time() - opened, FreeModeAdLoading::kPeriod, 0.1);
    const double first = engine::Time::time();
    Run(1.1);
    EXPECT_EQ(Countdown(), "Ad Loading 2 ...");
    ride->Pause();
    Run(5.0);
    EXPECT_EQ(Countdown(), "Ad Loading 2 ...");
    ride->Resume();
    Run(1.0);
    EXPECT_EQ(Countdown(), "Ad Loading 1 ...");
    EXPECT_FALSE(timer->AdObject->activeSelf());
    Run(1.0);
    EXPECT_EQ(Countdown(), "(hidden)");
    EXPECT_EQ(timer->Loadtext->text(), "");
    EXPECT_TRUE(timer->AdObject->activeSelf());
    Run(2.0);
    EXPECT_FALSE(timer->AdObject->activeSelf());
    // The next one 120 s of game time after the first: the pause did not count.
    ASSERT_TRUE(RunUntil([this] { return Countdown() == "Ad Loading 3 ..."; }, 130.0));
    EXPECT_NEAR(engine::Time::time() - first, FreeModeAdLoading::kPeriod, 0.1);
}

// The placements on their screens, with the ad services on the real ad
// network: every unit fills (the app-open units do not, so no app-open ad
// covers the checks), each role with a unit of its own.
class PlacedAds : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Settings(R"({"bannerAdUnitIds": ")" + Unit(1) + R"(", "RectbannerAdUnitIds": ")" + Unit(4) +
                 R"(", "interstitalAdUnitIds": ")" + Unit(7) + R"(", "adMobInterstitial": ")" + Unit(16) +
                 R"(", "adMobRewarded": ")" + Unit(17) + R"("})");
        Network(R"({"default": {"latency": 0.2, "duration": 1}, ")" +
                std::string(AdUnitIds::kTestAppOpenUnit) + R"(": {"fill": false}})");
        Services();
        Run(3.0);  // the bring-up and every first load
    }
    // The ride as the game opens it, in free mode, past its start-up cover.
    GamePlayScript& Ride() {
        ProfileKeys::Mode.Set(0);
        engine::Screen::SetSize(1920, 1080);
        game->scenes().LoadSceneNow("_GamePlay");
        EXPECT_TRUE(
            RunUntil([] { return GamePlayScript::_instance && GamePlayScript::_instance->started(); }, 10.0));
        Run(2.0);
        return *GamePlayScript::_instance;
    }
    // The units of the banners on screen, in order.
    std::vector<std::string> Banners() const {
        std::vector<std::string> units = VisibleBanners();
        std::sort(units.begin(), units.end());
        return units;
    }
    // Frames until a full-screen ad is up, for at most `seconds`; its unit, or empty.
    std::string AwaitFullScreen(double seconds) {
        RunUntil([this] { return network->fullScreenShowing(); }, seconds);
        return network->fullScreenUnit();
    }
};

TEST_F(PlacedAds, TheFacadeGetsTheFallbackUnitsAndAnalyticsStarts) {
    EXPECT_EQ(AdMob::interstitialID, Unit(16));
    EXPECT_EQ(AdMob::rewardedAdID, Unit(17));
    EXPECT_TRUE(engine::Analytics::IsInitialized());
}

TEST_F(PlacedAds, TheDriveHasTheBannerAndTheCompleteScreenTheRectangleInItsPlace) {
    GamePlayScript& ride = Ride();
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});
    ride.Pause();  // the pause keeps the drive's banner: the rectangle would cover its buttons
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});
    ride.Resume();

    ride.levelcompleteScreen->SetActive(true);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(4)});
    ride.levelcompleteScreen->SetActive(false);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});

    ride.SetEnabled(false);  // the controller off: no banner; on again: the banner back
    Frames(2);
    EXPECT_TRUE(Banners().empty());
    ride.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});

    // Home: the ride's controller goes with its scene and the menu wants no banner.
    ride.Pause();
    ride.Home();
    ASSERT_TRUE(RunUntil([] { return MainMenu::instance && MainMenu::instance->started(); }, 20.0));
    Frames(2);
    EXPECT_TRUE(Banners().empty());
    EXPECT_FALSE(Manager().isSmartBannerShowing);
    EXPECT_FALSE(Manager().isRectBannerShowing);
}

TEST_F(PlacedAds, TheRectangleLeavesTheCompleteScreensButtonsFreeOnPhoneShapes) {
    GamePlayScript& ride = Ride();
    ride.levelcompleteScreen->SetActive(true);
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1600, 720},
                               std::pair{2340, 1080}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Run(0.5);  // the window's scale-in done, the banner laid out for the size
        const auto banners = network->visibleBanners();
        ASSERT_EQ(banners.size(), 1u);
        const engine::ScreenRect ad{static_cast<float>(banners[0].x), static_cast<float>(banners[0].y),
                                    static_cast<float>(banners[0].width),
                                    static_cast<float>(banners[0].height)};
        auto apart = [](const engine::ScreenRect& a, const engine::ScreenRect& b) {
            return a.x >= b.x + b.width || a.x + a.width <= b.x || a.y >= b.y + b.height ||
                   a.y + a.height <= b.y;
        };
        auto rect = [](GameObject* c) { return c->GetComponent<engine::RectTransform>()->screenRect(); };
        for (engine::Button* button : ride.levelcompleteScreen->GetComponentsInChildren<engine::Button>())
            EXPECT_TRUE(apart(rect(button->gameObject()), ad))
                << button->name() << " under the rectangle banner";
        // The moved window leaves the pause button, drawn over every screen, off its title.
        engine::Transform* window = ride.levelcompleteScreen->transform()->Find("Window");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(apart(rect(window->gameObject()), rect(GameObject::Find("PauseButton"))));
    }
}

TEST_F(PlacedAds, TheReversePanelHidesTheRectangleWhileItShowsAndShowsItWhenHidden) {
    GameObject* panel = GameObject::Create("ReversePanel");
    panel->SetActive(false);
    panel->AddComponent<RectBannerManager>()->isReverse = true;
    AdMob::bannerShow();
    AdMob::RectbannerShow();
    Frames(2);
    ASSERT_EQ(Banners(), (std::vector<std::string>{Unit(1), Unit(4)}));

    panel->SetActive(true);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});
    AdMob::RectbannerShow();  // one on its way as the panel opens is hidden again 0.1 s later
    Run(0.15);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});

    panel->SetActive(false);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(4)});
    EXPECT_TRUE(panel->GetComponent<RectBannerManager>()->isbannerhide);
    panel->SetActive(true);
    Frames(2);
    EXPECT_EQ(Banners(), std::vector<std::string>{Unit(1)});
    EXPECT_FALSE(panel->GetComponent<RectBannerManager>()->isbannerhide);
}

TEST_F(PlacedAds, EachInterstitialPlacementShowsOneOnItsScreen) {
    struct Case {
        const char* where;
        std::function<void()> open;  // opens the screen; the interstitial follows
        double within;               // seconds
    };
    const std::vector<Case> cases = {
        {"the free-mode countdown", [this] { Ride(); }, FreeModeAdLoading::kPeriod + 5.0},
        {"a completed ride",
         [this] {
             GamePlayScript& ride = Ride();
             ride.StartRoutine(ride.ShowCompleteEffect());
         },
         4.0},
        {"a failed ride", [this] { Ride().LevelFailed(FailCause::TimeUp); }, 2.0},
        {"the menu's leaving dialog",
         [this] {
             game->scenes().LoadSceneNow("_MainMenu");
             Frames(2);
             MainMenu::instance->Quit();
         },
         1.0},
    };
    ForEachFresh(cases, [this](const Case& c) {
        SCOPED_TRACE(c.where);
        c.open();
        EXPECT_EQ(AwaitFullScreen(c.within), Unit(7));
    });
}

TEST_F(PlacedAds, TheLeavingDialogAsksOnceAndItsAdCardGoesWhenTheAdHasClosed) {
    game->scenes().LoadSceneNow("_MainMenu");
    Frames(2);
    MainMenu& menu = *MainMenu::instance;
    menu.Quit();
    engine::Ref<GameObject> card(GameObject::Find("AdLoadingPanel"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_TRUE(card);  // no game time passed under the ad
    Run(0.4);
    EXPECT_FALSE(card);
    EXPECT_TRUE(menu.quitPanel->activeSelf());
    menu.QuitNo();
    menu.Quit();
    Frames(3);
    EXPECT_FALSE(network->fullScreenShowing());
}

class AdHelpers : public GameFixture {};

TEST_F(AdHelpers, TheLoadPanelRemovesItselfAThirdOfASecondAfterItIsShown) {
    GameObject* panel = GameObject::Create("AdLoadingPanel");
    panel->SetActive(false);
    panel->AddComponent<DestroyAdsLoadPannel>();
    engine::Ref<GameObject> ref(panel);
    Run(1.0);
    ASSERT_TRUE(ref);  // not shown yet: stays
    ref->SetActive(true);
    Run(0.25);
    EXPECT_TRUE(ref);
    Run(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(AdHelpers, SizesConvertBetweenThe1280x720ReferenceAndTheScreenAlongTheirOwnAxes) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetSize(1920, 720);
    EXPECT_FLOAT_EQ(AppController_Vey::getMWidth(640), 960.0f);
    EXPECT_FLOAT_EQ(AppController_Vey::getMHeight(360), 360.0f);
    EXPECT_FLOAT_EQ(AppController_Vey::getRWidth(960), 640.0f);
    EXPECT_FLOAT_EQ(AppController_Vey::getRHeight(540), 540.0f);
    engine::Screen::SetSize(width, height);
}

}  // namespace
