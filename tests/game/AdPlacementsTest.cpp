// The ad placement helpers: the connectivity probe's answer and its timing,
// the free-mode interstitial timer on the real ride HUD, the rectangle-banner
// panels, the self-removing ad-loading panel and the layout helpers.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/IcmpEcho.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "game/ads/AppController_Vey.h"
#include "game/ads/CheckInternetPing_Brasket.h"
#include "game/ads/DestroyAdsLoadPannel.h"
#include "game/ads/FreeModeAdLoading.h"
#include "game/data/GameSettings.h"
#include "game/data/ProfileKeys.h"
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
