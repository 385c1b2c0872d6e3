/*
 * Sends game events through the static senders and the screen reporter, then compares what the
 * analytics layer recorded and what was logged. The first two tests create a bridge object before
 * anything is sent; the last calls the title cleaner directly and needs none.
 */
#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "game/analytics/Data_Vey.h"
#include "game/analytics/SendScreenEvent.h"
#include "game/analytics/firebasecall.h"

using AnalyticsEvents = GameFixture;

TEST_F(AnalyticsEvents, SendersWriteTheirEventsAndLogLines) {
    engine::GameObject::Create("bridge")->AddComponent<firebasecall>();
    Data_Vey::SendUnlockVehicleEvent(3);
    Data_Vey::SendOpenWordEvent("Career", "Night", 7);
    Data_Vey::SendButtonName("Play");
    Data_Vey::AdType = 14;
    Data_Vey::SendImpressionName(2, "high", 2);
    Data_Vey::SendStuntModeFailEvent(4);
    EXPECT_EQ(Progressions(), (std::vector<std::string>{
                                  "4|Vehicle  3|", "2|CustomerPick 7| ModeName Career Night", "5|Play|-"}));
    // The stunt failure was sent after the impression, yet the ad event is still the last one: the
    // failure shows up as log lines, not as a recorded event.
    auto events = engine::Analytics::Events();
    EXPECT_EQ(events.back().kind, "ad");
    EXPECT_EQ(events.back().placement, "high");
    EXPECT_TRUE(engine::Debug::Contains("False Button_Play"));
    EXPECT_TRUE(engine::Debug::Contains("14 high")) << "the impression line prints the purpose code";
    int failLines = 0;
    for (auto& l : engine::Debug::Captured())
        failLines += l.text.find("LevelFail_StuntMode_4") != std::string::npos;
    EXPECT_EQ(failLines, 2) << "written by the bridge and once more on its own";
}

TEST_F(AnalyticsEvents, ScreenReporterReportsEveryShow) {
    engine::GameObject::Create("bridge")->AddComponent<firebasecall>();
    engine::GameObject* screen = engine::GameObject::Create("screen");
    // Inactive while the component is added, so ScreenName is set before the first activation
    // reports it.
    screen->SetActive(false);
    screen->AddComponent<SendScreenEvent>()->ScreenName = "Garage";
    screen->SetActive(true);
    screen->SetActive(false);
    screen->SetActive(true);
    // Two activations give two entries; the hide between them adds none.
    EXPECT_EQ(Progressions(), (std::vector<std::string>{"6|Screens|Garage", "6|Screens|Garage"}));
    engine::GameObject* late = engine::GameObject::Create("late");
    late->SetActive(false);
    auto* r = late->AddComponent<SendScreenEvent>();
    r->ScreenName = "Store";
    r->isWait = true;
    late->SetActive(true);
    // With isWait set the report comes late: still nothing new at 1.9 s, there by 2.1 s.
    Run(1.9);
    EXPECT_EQ(Progressions().size(), 2u);
    Run(0.2);
    EXPECT_EQ(Progressions().back(), "6|Screens|Store");
}

TEST_F(AnalyticsEvents, DownloadedTitlesAreCleanedAndCapped) {
    // The newline and the control byte are removed, not replaced by a blank.
    EXPECT_EQ(Data_Vey::SanitizeTitle("Moto\n\x01Race"), "MotoRace");
    EXPECT_LE(Data_Vey::SanitizeTitle(std::string(500, 'x')).size(), 64u);
}
