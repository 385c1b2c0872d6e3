/*
 * Checks small menu components on bare objects, without loading a menu. The time formatter is
 * called directly, while the others are advanced by single frames or by seconds and then compared
 * through label text and active flags. Components that act on activation are assembled on an
 * inactive object, so their label and references are ready when it is switched on.
 */
#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/menu/AutoText.h"
#include "game/menu/CoinsText.h"
#include "game/menu/DestroyAfter.h"
#include "game/menu/ShowRandomButton.h"
#include "game/menu/TimerScript.h"

using engine::GameObject;
using engine::Prefs;

using Widgets = GameFixture;

// Fractions are cut off, not rounded: 75.9 is one minute and 15 whole seconds. Seconds are padded
// to two digits, and negative times read as zero.
TEST_F(Widgets, MinuteSecondsText) {
    TimerScript* t = GameObject::Create("t")->AddComponent<TimerScript>();
    struct Case {
        float time;
        const char* text;
    };
    for (Case c : {Case{125, "2 : 05"}, Case{75.9f, "1 : 15"}, Case{9.5f, "0 : 09"}, Case{300, "5 : 00"},
                   Case{65.9f, "1 : 05"}, Case{-3, "0 : 00"}})
        EXPECT_EQ(t->ToMinuteSeconds(c.time), c.text) << c.time;
}

// The last stretch jumps to the total, so 450 shows 0, 200, 450 and no 400. A total of 0 is shown
// at once, before a frame has passed.
TEST_F(Widgets, CoinsTextCountsInStepsOf200) {
    struct Case {
        int total;
        std::vector<std::string> shown;  // label after each frame from the first
    };
    for (const Case& c :
         {Case{450, {"", "0", "200", "450", "450"}}, Case{200, {"", "200", "200"}}, Case{0, {"0"}}}) {
        SCOPED_TRACE(c.total);
        Prefs::SetInt("Total_Coins", c.total);
        GameObject* go = GameObject::Create("coins");
        go->SetActive(false);
        auto* label = go->AddComponent<engine::Text>();
        go->AddComponent<CoinsText>();
        go->SetActive(true);
        // Read straight after activation, so the first expected entry is the label before any
        // further frame.
        std::vector<std::string> seen{label->text()};
        for (size_t i = 1; i < c.shown.size(); ++i) {
            Frames(1);
            seen.push_back(label->text());
        }
        EXPECT_EQ(seen, c.shown);
    }
}

TEST_F(Widgets, AutoTextTypesThenShowsOk) {
    GameObject* ok = GameObject::Create("ok");
    GameObject* go = GameObject::Create("typer");
    go->SetActive(false);
    auto* label = go->AddComponent<engine::Text>();
    // The é takes two bytes in UTF-8, so typing byte by byte would show half a character for a
    // while.
    label->SetText("Hé!");
    auto* typer = go->AddComponent<AutoText>();
    // Has to be set before activation, because the button is expected to be hidden immediately
    // afterwards.
    typer->okButton = ok;
    go->SetActive(true);
    EXPECT_FALSE(ok->activeSelf());
    EXPECT_EQ(label->text(), "");
    Run(0.06);
    EXPECT_EQ(label->text(), "H");
    Run(0.05);
    EXPECT_EQ(label->text(), "Hé") << "whole characters only";
    Run(0.15);
    EXPECT_EQ(label->text(), "Hé!");
    EXPECT_TRUE(ok->activeSelf());
}

TEST_F(Widgets, RandomHighlightCyclesAndClampsItsStart) {
    // With three children the last index is 2, so 7 must behave exactly like 2.
    for (int start : {2, 7}) {
        SCOPED_TRACE(start);
        GameObject* root = GameObject::Create("highlight");
        for (int i = 0; i < 3; ++i) GameObject::Create("b" + std::to_string(i), root)->SetActive(false);
        auto* h = root->AddComponent<ShowRandomButton>();
        h->startValue = start;
        Frames(1);
        EXPECT_TRUE(root->transform()->GetChild(2)->gameObject()->activeSelf());
        // Just past 7 s the highlight has wrapped from the last child to the first.
        Run(7.05);
        EXPECT_TRUE(root->transform()->GetChild(0)->gameObject()->activeSelf());
        EXPECT_FALSE(root->transform()->GetChild(2)->gameObject()->activeSelf());
        engine::Destroy(root);
        Frames(1);
    }
}

// The delay lies between 2.9 s and 3.1 s. The hint is only deactivated, not destroyed, so it can
// be shown again and then hides once more.
TEST_F(Widgets, HintHidesItselfAfterItsDelayEachTimeItIsShown) {
    GameObject* hint = GameObject::Create("hint");
    hint->AddComponent<DestroyAfter>();
    Run(2.9);
    EXPECT_TRUE(hint->activeSelf());
    Run(0.2);
    EXPECT_FALSE(hint->activeSelf());
    hint->SetActive(true);
    Run(3.1);
    EXPECT_FALSE(hint->activeSelf());
}
