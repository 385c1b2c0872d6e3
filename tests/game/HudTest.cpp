// The taxi gameplay's interface as the scene builds it: what starts hidden,
// which texts the notices show, and that every named button is the one a tap
// at its centre reaches and does its job.
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/taxi/GamePlayScript.h"

using engine::GameObject;

class Hud : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1920, 1080);
        game->scenes().LoadSceneNow("_GamePlay");
        Run(2.0);  // past the start-up cover
        g = GamePlayScript::_instance.get();
        ASSERT_NE(g, nullptr);
    }

    // All texts under an object, depth first.
    static void Texts(engine::Transform* t, std::vector<std::string>& out) {
        if (auto* label = t->gameObject()->GetComponent<engine::Text>()) out.push_back(label->text());
        for (int i = 0; i < t->childCount(); ++i) Texts(t->GetChild(i), out);
    }

    // True when a tap at the centre of the named button lands on it (not on what lies above or below).
    bool TapReaches(const std::string& name) {
        GameObject* button = GameObject::Find(name);
        if (!button) return false;
        engine::Vector2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
        for (engine::Transform* t = events->RaycastTopmost(at) ? events->RaycastTopmost(at)->transform() : nullptr; t;
             t = t->parent())
            if (t->gameObject() == button) return true;
        return false;
    }

    engine::EventSystem* events = nullptr;
    GamePlayScript* g = nullptr;
};

TEST_F(Hud, RideWidgetsDialogsAndEffectsStartHidden) {
    std::vector<std::pair<const char*, engine::GameObject*>> hidden = {
        {"fare panel", g->FairObject.get()},        {"mood display", g->SmilyObj.get()},
        {"stop gauge", g->parkingImg ? g->parkingImg->gameObject() : nullptr},
        {"request panel", g->clientPanelObject.get()}, {"VIP panel", g->VipCarPanel.get()},
        {"refuel", g->FuelPanel.get()},             {"full tank", g->FullFuelPanel.get()},
        {"repair", g->DemagePanel.get()},           {"up to date", g->CarUptoDatePanel.get()},
        {"store", g->StorePanel.get()},             {"complete", g->levelcompleteScreen.get()},
        {"rate", g->rateScreen.get()},              {"offer", g->FreeRickshwa.get()},
        {"complete effect", g->AllEffects.empty() ? nullptr : g->AllEffects[0].get()},
    };
    for (auto [what, go] : hidden) {
        SCOPED_TRACE(what);
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE(go->activeInHierarchy());
    }
    ASSERT_EQ(g->smilies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(g->smilies[i], nullptr);
    EXPECT_NE(g->smilies[0], g->smilies[3]);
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
        EXPECT_EQ(texts, std::vector<std::string>{text});
        engine::Destroy(shown);
    }
}

TEST_F(Hud, EachNamedButtonIsReachedByATapAndClosesItsDialog) {
    struct Case {
        std::vector<GameObject*> open;  // shown first, in order
        const char* button;
        GameObject* closes;             // hidden by the click
        GameObject* shows;              // shown by the click, if any
    };
    g->rccButtons->SetActive(false);
    const std::vector<Case> cases = {
        {{g->clientPanelObject.get()}, "ClientPanelOkButton", g->clientPanelObject.get(), g->FairObject.get()},
        {{g->FullFuelPanel.get()}, "FullFuelOkButton", g->FullFuelPanel.get(), nullptr},
        {{g->CarUptoDatePanel.get()}, "UpToDateOkButton", g->CarUptoDatePanel.get(), nullptr},
        {{g->FuelPanel.get(), g->StorePanel.get()}, "StoreCloseButton", g->StorePanel.get(), nullptr},
        {{g->FuelPanel.get()}, "FuelCloseButton", g->FuelPanel.get(), nullptr},      // a tank not empty
        {{g->DemagePanel.get()}, "RepairCloseButton", g->DemagePanel.get(), nullptr},  // an intact body
        {{g->rateScreen.get()}, "NotNowButton", g->rateScreen.get(), nullptr},
        {{g->FreeRickshwa.get()}, "OfferCloseButton", g->FreeRickshwa.get(), g->levelcompleteScreen.get()},
        {{g->levelcompleteScreen.get()}, "NextButton", nullptr, g->loading.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (GameObject* go : c.open) go->SetActive(true);
        game->RunFrames(1, kDt);
        EXPECT_TRUE(TapReaches(c.button)) << "nothing covers the button";
        ASSERT_TRUE(events->ClickByName(c.button));
        if (c.closes) {
            EXPECT_FALSE(c.closes->activeSelf());
        }
        if (c.shows) {
            EXPECT_TRUE(c.shows->activeSelf());
        }
        for (GameObject* go : c.open) go->SetActive(false);
        if (c.shows) c.shows->SetActive(false);
    }
}
