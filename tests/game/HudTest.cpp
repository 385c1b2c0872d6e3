// The taxi gameplay's interface as the scene builds it: what starts hidden,
// which texts the notices show, that every named button is the one a tap at
// its centre reaches and does its job, that no dialog covers the way out, that
// the failed screen tells why, and that the badges follow their balances.
#include <functional>

#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DatabaseManager.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

using engine::GameObject;

// Loads the real taxi gameplay scene and checks its interface from the outside, through the event
// system, the widgets' active states and their texts. The first fixture loads the scene during
// set-up, runs two seconds and keeps the event system and the gameplay singleton for its tests.
// Button tests first ask which object a ray at the button's centre meets, then click or tap, then
// read which panels are shown. The badge fixture loads the scene inside the test instead, because
// the mode and the starting balances have to be stored before the scene comes up.
class Hud : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Both services are added before the scene loads, so its objects can find them from their
        // first frame.
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());  // the hazards are trigger volumes
        // Taps are aimed at the centres of screen rectangles, so a fixed screen size keeps those
        // points the same on every run.
        engine::Screen::SetSize(1920, 1080);
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);  // past the start-up cover
        g = GamePlayScript::_instance.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use g without
        // checking it again.
        ASSERT_NE(g, nullptr);
    }

    // All texts under an object, depth first.
    static void Texts(engine::Transform* t, std::vector<std::string>& out) {
        // An object's own text goes in before those of its children, and siblings follow in child
        // order, so the result has a fixed order to compare with.
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) out.push_back(label->text());
        for (int i = 0; i < t->childCount(); ++i) Texts(t->GetChild(i), out);
    }

    // True when a tap at the centre of the named button lands on it (not on what lies above or below).
    bool TapReaches(const std::string& name) {
        GameObject* button = GameObject::Find(name);
        if (!button) return false;
        engine::Vector2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
        // The topmost hit may be a label or icon inside the button, so the walk climbs the parents
        // until it meets the button itself. An object that covers the button has a different chain
        // of parents and ends in false; no hit at all skips the loop.
        for (engine::Transform* t = events->RaycastTopmost(at) ? events->RaycastTopmost(at)->transform()
                                                               : nullptr;
             t; t = t->parent())
            if (t->gameObject() == button) return true;
        return false;
    }

    // A finger's tap at the centre of the named button: it acts only if nothing covers it.
    void Tap(const std::string& name) {
        GameObject* button = GameObject::Find(name);
        // An assertion in a helper leaves only the helper: the test goes on after a missing
        // button, with the failure recorded.
        ASSERT_NE(button, nullptr) << name;
        engine::Vector2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
        // Press and release use the same pointer id and the same point, with no frame between
        // them, which makes a tap and not a drag.
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }

    engine::EventSystem* events = nullptr;
    GamePlayScript* g = nullptr;
};

TEST_F(Hud, RideWidgetsDialogsAndEffectsStartHidden) {
    // A missing gauge image or an empty effect list becomes a null entry, so it fails below under
    // its own label instead of crashing while the table is built.
    std::vector<std::pair<const char*, engine::GameObject*>> hidden = {
        {"fare panel", g->FairObject.get()},
        {"mood display", g->SmilyObj.get()},
        {"stop gauge", g->parkingImg ? g->parkingImg->gameObject() : nullptr},
        {"request panel", g->clientPanelObject.get()},
        {"VIP panel", g->VipCarPanel.get()},
        {"refuel", g->FuelPanel.get()},
        {"full tank", g->FullFuelPanel.get()},
        {"repair", g->DemagePanel.get()},
        {"up to date", g->CarUptoDatePanel.get()},
        {"store", g->StorePanel.get()},
        {"complete", g->levelcompleteScreen.get()},
        {"rate", g->rateScreen.get()},
        {"offer", g->FreeRickshwa.get()},
        {"complete effect", g->AllEffects.empty() ? nullptr : g->AllEffects[0].get()},
    };
    for (auto [what, go] : hidden) {
        SCOPED_TRACE(what);
        ASSERT_NE(go, nullptr);
        // This looks at the whole parent chain, so a widget also counts as hidden when only a
        // parent is switched off.
        EXPECT_FALSE(go->activeInHierarchy());
    }
    ASSERT_EQ(g->smilies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(g->smilies[i], nullptr);
    // Catches one object filling every slot; only the first and last faces are compared.
    EXPECT_NE(g->smilies[0], g->smilies[3]);
    // The image can be dereferenced here because a null one has already ended the test in the loop
    // above.
    EXPECT_EQ(g->parkingImg->type, engine::ImageType::Filled);
    EXPECT_EQ(g->parkingImg->fillMethod, engine::FillMethod::Radial360);
    EXPECT_NE(g->CoinsParticles, nullptr);
}

TEST_F(Hud, NoticesShowTheirTextUnderTheNoticeParent) {
    const std::vector<std::pair<engine::TemplateRef, std::string>> cases = {
        {g->redlight, "Red light!"},
        {g->redLightPanelty, "Red light! -20"},
        {g->crashedPrefab, "Crash! -10"},
        {g->SpeedPrefab, "Too fast! -20"},
    };
    for (const auto& [notice, text] : cases) {
        SCOPED_TRACE(text);
        GameObject* shown = engine::Instantiate(notice, g->redLightParent->transform());
        ASSERT_NE(shown, nullptr);
        std::vector<std::string> texts;
        Texts(shown->transform(), texts);
        // Comparing the whole list means a second label anywhere under the notice fails, as does a
        // missing one.
        EXPECT_EQ(texts, std::vector<std::string>{text});
        engine::Destroy(shown);
    }
}

TEST_F(Hud, EachNamedButtonIsReachedByATapAndClosesItsDialog) {
    // One row per button. A null closes or shows skips that check: NextButton, for example, is
    // only expected to bring up the loading cover.
    struct Case {
        std::vector<GameObject*> open;  // shown first, in order
        const char* button;
        GameObject* closes;  // hidden by the click
        GameObject* shows;   // shown by the click, if any
    };
    // While this group is inactive, none of its objects can be the topmost hit at a dialog
    // button's centre.
    g->rccButtons->SetActive(false);
    const std::vector<Case> cases = {
        {{g->clientPanelObject.get()},
         "ClientPanelOkButton",
         g->clientPanelObject.get(),
         g->FairObject.get()},
        {{g->FullFuelPanel.get()}, "FullFuelOkButton", g->FullFuelPanel.get(), nullptr},
        {{g->CarUptoDatePanel.get()}, "UpToDateOkButton", g->CarUptoDatePanel.get(), nullptr},
        {{g->FuelPanel.get(), g->StorePanel.get()}, "StoreCloseButton", g->StorePanel.get(), nullptr},
        {{g->FuelPanel.get()}, "FuelCloseButton", g->FuelPanel.get(), nullptr},        // a tank not empty
        {{g->DemagePanel.get()}, "RepairCloseButton", g->DemagePanel.get(), nullptr},  // an intact body
        {{g->rateScreen.get()}, "NotNowButton", g->rateScreen.get(), nullptr},
        {{g->FreeRickshwa.get()}, "OfferCloseButton", g->FreeRickshwa.get(), g->levelcompleteScreen.get()},
        {{g->levelcompleteScreen.get()}, "NextButton", nullptr, g->loading.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (GameObject* go : c.open) go->SetActive(true);
        // A frame passes with the dialog open before its button's position is read and tested.
        game->RunFrames(1, kDt);
        EXPECT_TRUE(TapReaches(c.button)) << "nothing covers the button";
        ASSERT_TRUE(events->ClickByName(c.button));
        if (c.closes) {
            // The object's own flag is read, not the hierarchy's, so the click must have switched
            // off this very panel and not a parent. In the store row the refuel panel beneath it
            // is not checked.
            EXPECT_FALSE(c.closes->activeSelf());
        }
        if (c.shows) {
            EXPECT_TRUE(c.shows->activeSelf());
        }
        // The rows share one scene, so whatever a row opened is hidden again; a panel left up
        // could cover the next row's button.
        for (GameObject* go : c.open) go->SetActive(false);
        if (c.shows) c.shows->SetActive(false);
    }
}

TEST_F(Hud, NoDialogCoversThePauseButtonOrThePausedAndFailedScreens) {
    const std::vector<std::pair<const char*, GameObject*>> dialogs = {
        {"request panel", g->clientPanelObject.get()},
        {"VIP panel", g->VipCarPanel.get()},
        {"refuel", g->FuelPanel.get()},
        {"full tank", g->FullFuelPanel.get()},
        {"repair", g->DemagePanel.get()},
        {"up to date", g->CarUptoDatePanel.get()},
        {"store", g->StorePanel.get()},
        {"complete", g->levelcompleteScreen.get()},
        {"rate", g->rateScreen.get()},
        {"objective", g->objectiveScreen.get()},
    };
    // One full round for a set of dialogs: open them, pause by a real tap, test the paused
    // screen's buttons, resume, test the failed screen's buttons, then hide everything so the next
    // round starts from the same state.
    auto check = [&](const std::vector<GameObject*>& open) {
        for (GameObject* d : open) d->SetActive(true);
        Frames(1);
        EXPECT_TRUE(TapReaches("PauseButton"));
        Tap("PauseButton");
        EXPECT_TRUE(g->pauseScreen->activeSelf()) << "the tap paused the game";
        for (const char* button : {"ResumeButton", "RestartButton", "HomeButton"})
            EXPECT_TRUE(TapReaches(button)) << button;
        Tap("ResumeButton");
        EXPECT_FALSE(g->pauseScreen->activeSelf());
        // Shown directly, without ending the run, so that only the drawing order of the screens is
        // under test.
        g->levelfailScreen->SetActive(true);
        for (const char* button : {"FailRestartButton", "FailHomeButton"})
            EXPECT_TRUE(TapReaches(button)) << button;
        g->levelfailScreen->SetActive(false);
        for (GameObject* d : open) d->SetActive(false);
    };
    std::vector<GameObject*> all;
    for (auto [what, dialog] : dialogs) {
        SCOPED_TRACE(what);
        ASSERT_NE(dialog, nullptr);
        check({dialog});
        all.push_back(dialog);
    }
    SCOPED_TRACE("every dialog at once");
    // Each dialog passed alone; this round opens the whole list together, in table order.
    check(all);
    // The loading cover hides everything, the failed screen too.
    g->levelfailScreen->SetActive(true);
    g->loading->SetActive(true);
    // The one expected miss also proves that the reach check can fail, which gives the positive
    // checks their meaning.
    EXPECT_FALSE(TapReaches("FailRestartButton"));
}

TEST_F(Hud, FailedScreenNamesTheCauseThatEndedTheRun) {
    using Fail = std::function<void(GamePlayScript&, GameObject & taxi)>;
    // The taxi put down in one of the city's own volumes with that tag, rolling as if driven there.
    auto into = [](const std::string& tag) {
        // The tag is captured by copy, because the returned function runs long after the outer
        // call and its parameter are gone.
        return [tag](GamePlayScript&, GameObject& taxi) {
            GameObject* volume = nullptr;
            for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>())
                if (box->isTrigger() && box->gameObject()->CompareTag(tag)) volume = box->gameObject();
            // With several matching volumes the last one found is used. This assertion leaves only
            // the lambda, so the caller still runs on to its own checks.
            ASSERT_NE(volume, nullptr) << tag;
            taxi.transform()->SetPosition(volume->transform()->position());
            taxi.GetComponent<engine::Rigidbody>()->SetVelocity(taxi.transform()->forward() * 2.0f);
        };
    };
    struct Case {
        const char* name;
        Fail fail;
        // Copied into the static passenger flag before the failure. The two river rows differ only
        // in this, and only the one with a customer adds that the fare is lost.
        bool aboard;
        const char* title;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"ride timer", [](GamePlayScript& game, GameObject&) { game.StartTimer(0.3f); }, true, "Time's up",
         "Your customer could not wait any longer. The fare is lost."},
        {"river", into("water"), false, "Splash!", "The taxi drove into the water."},
        {"river with a customer", into("water"), true, "Splash!",
         "The taxi drove into the water. The fare is lost."},
        {"road works", into("Hurdles"), false, "Wrecked!", "The taxi crashed into the road works."},
        {"out of the city",
         [](GamePlayScript&, GameObject& taxi) {
             taxi.transform()->SetPosition({4000, 2, 4000});
         },
         false, "Off the map", "The taxi left the city."},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        ASSERT_NE(taxi, nullptr);
        PlayerTriggerHandler::pickCustomer = c.aboard;
        c.fail(*g, *taxi);
        // Long enough for every cause to take effect; the ride timer row, for one, needs 0.3 s.
        Run(1.5);
        // The flag is static and outlives the scene, so it is cleared before the assertion below,
        // which could return early and leave it set for later cases.
        PlayerTriggerHandler::pickCustomer = false;
        ASSERT_TRUE(g->levelfailScreen->activeInHierarchy());
        EXPECT_EQ(g->failTitle->text(), c.title);
        EXPECT_EQ(g->failReason->text(), c.reason);
    });
}

// The badges in each mode, from the real HUD: each shows its balance and follows every change.
class HudBadges : public GameFixture {
protected:
    GamePlayScript* Start(int mode) {
        // Stored before the load, so the scene already comes up in the wanted mode.
        engine::Prefs::SetInt("Mode", mode);
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);
        return GamePlayScript::_instance.get();
    }
    // The badge's balance as a player reads it: "" when the label is not on screen.
    static std::string Shown(const engine::Ref<GameObject>& badge) {
        // Badges name their label in one of two ways, so the second name is tried when the first
        // finds nothing. A null badge yields an empty string.
        engine::Transform* label = badge ? badge->transform()->Find("Balance") : nullptr;
        if (!label) label = badge ? badge->transform()->Find("CoinsText") : nullptr;
        if (!label || !label->gameObject()->activeInHierarchy()) return "";
        std::string text = label->gameObject()->GetComponent<engine::Text>()->text();
        // Drops leading padding, so "  120" reads as "120"; a text of spaces alone becomes empty.
        return text.erase(0, text.find_first_not_of(' '));
    }
};

TEST_F(HudBadges, EachBadgeShowsItsBalanceInEveryModeAndFollowsEveryChange) {
    using engine::Prefs;
    const int modes[] = {0, 1, 2};
    ForEachFresh(modes, [&](int mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Prefs::SetInt("First23", 1);
        // Written before the scene starts, so the first expectations test the balances as loaded,
        // not a later change.
        Prefs::SetInt("Coins", 120);
        Prefs::SetInt("Total_XP", 900);
        GamePlayScript* g = Start(mode);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Shown(g->Coins), "120");
        EXPECT_EQ(Shown(g->XP), "900");

        // Coins: every way the balance moves shows in the frame it happened.
        GameObject* bubble = g->Coins->transform()->GetChild(1)->gameObject();
        g->AddCoins(30);
        Frames(1);
        EXPECT_EQ(Shown(g->Coins), "150");
        EXPECT_TRUE(bubble->activeInHierarchy());
        EXPECT_EQ(bubble->GetComponentInChildren<engine::Text>()->text(), "+30");
        // Taking 200 from 150 stops at 0, and the bubble reports what was really lost, -150, not
        // the amount asked for.
        g->MinusCoins(200);
        Frames(1);
        EXPECT_EQ(Shown(g->Coins), "0") << "a penalty stops at 0";
        EXPECT_EQ(bubble->GetComponentInChildren<engine::Text>()->text(), "-150");
        // No coin method is called here, so the badge must pick the change up from the stored
        // value itself.
        Prefs::SetInt("Coins", 75);  // a direct write (store rewards, unlock prices)
        Frames(1);
        EXPECT_EQ(Shown(g->Coins), "75");
        Run(1.5);
        EXPECT_FALSE(bubble->activeInHierarchy()) << "the change shows for a moment";

        // Experience: its own pop-up, then the new total.
        g->AddXP(25);
        // The experience total is read after 0.6 s, not in the next frame as with coins, since its
        // pop-up comes first: 900 + 25 = 925.
        Run(0.6);
        EXPECT_EQ(Shown(g->XP), "925");

        // The payout: the balances behind the complete screen are the new ones.
        GamePlayScript::TotalFair = 225;
        GamePlayScript::TotalDistanceFromFinalPoint = 500;
        // The fare of 225 joins the 75 coins left above, giving 300. The experience gain is not
        // pinned to a number: the badge must match the stored total, and that total must have
        // risen above 925.
        g->LevelComplete();
        Frames(1);
        ASSERT_TRUE(g->levelcompleteScreen->activeInHierarchy());
        EXPECT_EQ(Shown(g->Coins), "300");
        EXPECT_EQ(Shown(g->XP), std::to_string(Prefs::GetInt("Total_XP")));
        EXPECT_GT(Prefs::GetInt("Total_XP"), 925);
    });
}
