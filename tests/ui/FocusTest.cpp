// The interface by keys alone, on the real menu and ride screens, through the
// same input path as a keyboard or a controller's d-pad and A button.
#include <set>
#include <string>

#include "GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputFocusBridge.h"
#include "engine/ui/InputPointerBridge.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/menu/MainMenuScript.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/DrivingFocusGate.h"

using engine::GameObject;
using engine::Input;

class Focus : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::ConnectInputPointers(*events);
        nav = game->AddService(std::make_unique<engine::FocusNavigator>());
        engine::ConnectInputFocus(*nav);
        InstallDrivingFocusGate(*nav);
        content::CreatePersistentServices();
    }

    void OpenMenu(bool acceptPolicy) {
        if (acceptPolicy) engine::Prefs::SetInt("PrivacyPolicy", 1);
        game->scenes().LoadSceneNow("MainMenu");
        Run(1.0);  // dialogs finish scaling in
    }
    // A key tapped as a player would: down for a frame, then up.
    void Tap(const char* key) {
        Input::InjectKey(key, true);
        Frames(1);
        Input::InjectKey(key, false);
        Frames(1);
    }
    std::string Focused() const {
        GameObject* f = nav->focused();
        return f ? f->name() : "";
    }
    static bool Under(GameObject* go, const char* rootName) {
        GameObject* root = GameObject::Find(rootName);
        return go && root && go->transform()->IsChildOf(root->transform());
    }

    engine::EventSystem* events = nullptr;
    engine::FocusNavigator* nav = nullptr;
};

TEST_F(Focus, ArrowsWalkTheMainPageAndReturnClicksLikeATap) {
    OpenMenu(true);
    EXPECT_FALSE(nav->ringVisible()) << "no ring before the first navigation key";
    Tap("Return");
    EXPECT_FALSE(nav->ringVisible()) << "a confirm key alone neither shows the ring nor clicks";
    EXPECT_TRUE(MainMenuScript::instance->MMobject->activeSelf());

    struct Step {
        const char* key;
        const char* focus;
    };
    const Step walk[] = {
        {"Down", "StoreButton"},  // the first key shows the ring on the widget nearest the centre
        {"Right", "VideoStoreButton"},
        {"Up", "SettingsButton"},  // the header button above the right-hand column
        {"Down", "VideoStoreButton"},
        {"Left", "StoreButton"},
        {"Up", "PlayButton"},
        {"Down", "StoreButton"},
        {"Left", "GarageButton"},
        {"Left", "NativeAdsPlayButton"},  // the promotion panel in the lower-left corner
        {"Left", "NativeAdsPlayButton"},  // nothing further that way: the focus stays
        {"Right", "MoreGamesButton"},
        {"Up", "AchievementsButton"},
        {"Up", "GarageButton"},
        {"Down", "AchievementsButton"},
        {"Right", "DailyRewardsButton"},
        {"Down", "PrivacyPolicyButton"},
        {"Left", "RateUsButton"},
        {"Left", "MoreGamesButton"},
        {"Up", "AchievementsButton"},
        {"Up", "GarageButton"},
    };
    for (const Step& s : walk) {
        Tap(s.key);
        EXPECT_EQ(Focused(), s.focus) << "after " << s.key;
    }

    // Space (a controller's A) clicks like a tap: the garage opens and the ring,
    // whose widget went away, comes back on the new page at the next key.
    Tap("Space");
    MainMenuScript& m = *MainMenuScript::instance;
    EXPECT_FALSE(m.MMobject->activeSelf());
    EXPECT_TRUE(m.selectionPannel->activeSelf());
    EXPECT_FALSE(nav->ringVisible());
    Tap("Right");
    ASSERT_TRUE(nav->ringVisible());
    EXPECT_TRUE(nav->focused()->transform()->IsChildOf(m.selectionPannel->transform()));

    // A press of the pointer hides the ring until the next key.
    Input::InjectPointerDown(0, {5, 5});
    Frames(1);
    Input::InjectPointerUp(0, {5, 5});
    Frames(1);
    EXPECT_FALSE(nav->ringVisible());
}

TEST_F(Focus, OnlyTheShownDialogsWidgetsAreReachable) {
    struct Case {
        bool acceptPolicy;
        const char* open;    // the button that opens the dialog, or null
        const char* dialog;  // the object every focus must lie under
    };
    const Case cases[] = {
        {false, nullptr, "PrivacyPolicyPanel"},  // the gate of a new profile covers the main page
        {true, "SettingsButton", "SettingsPanel"},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.dialog);
        OpenMenu(c.acceptPolicy);
        if (c.open) {
            ASSERT_TRUE(events->ClickByName(c.open));
            Run(1.0);
        }
        std::set<std::string> seen;
        for (const char* key : {"Down", "Down", "Down", "Right", "Up", "Up", "Up", "Left", "Left", "Down"}) {
            Tap(key);
            ASSERT_TRUE(nav->ringVisible()) << key;
            EXPECT_TRUE(Under(nav->focused(), c.dialog)) << Focused() << " lies outside the dialog";
            seen.insert(Focused());
        }
        EXPECT_GT(seen.size(), 1u) << "the keys move between the dialog's widgets";
    });
}

TEST_F(Focus, SidewaysKeysStepAFocusedSliderAndReturnLeavesItAlone) {
    OpenMenu(true);
    ASSERT_TRUE(events->ClickByName("SettingsButton"));
    Run(1.0);
    auto* slider = GameObject::Find("VolumeSlider")->GetComponent<engine::Slider>();
    slider->SetValue(1.0f);
    const char* search[] = {"Down", "Right", "Down", "Left"};
    for (int i = 0; i < 24 && Focused() != "VolumeSlider"; ++i) Tap(search[i % 4]);
    ASSERT_EQ(Focused(), "VolumeSlider");
    Tap("Left");
    Tap("Left");
    EXPECT_NEAR(slider->value(), 0.8f, 1e-5f);
    Tap("Right");
    EXPECT_NEAR(slider->value(), 0.9f, 1e-5f);
    for (int i = 0; i < 3; ++i) Tap("Right");
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a step never passes the end";
    EXPECT_EQ(Focused(), "VolumeSlider") << "sideways keys stay on the slider";
    Tap("Return");
    EXPECT_TRUE(GameObject::Find("SettingsPanel")) << "confirming a slider does nothing";
}

TEST_F(Focus, ArrowsDriveInARideAndReachThePauseScreenOnlyWhilePaused) {
    game->scenes().LoadSceneNow("CityDay");
    Frames(10);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(SpawnHandler::_carcontroller);
    ASSERT_TRUE(PlayerIsDriving());
    for (const char* key : {"Up", "Down", "Left", "Right", "Return", "Space"}) {
        Tap(key);
        EXPECT_FALSE(nav->ringVisible()) << key << " reached the interface while driving";
    }
    EXPECT_FALSE(g->pauseScreen->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(events->ClickByName("PauseButton"));
    Run(1.0);
    ASSERT_FALSE(PlayerIsDriving());
    Tap("Down");
    ASSERT_TRUE(nav->ringVisible());
    EXPECT_TRUE(nav->focused()->transform()->IsChildOf(g->pauseScreen->transform()));
}
