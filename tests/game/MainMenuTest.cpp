// The menu scene as the player taps it: the privacy gate of a new profile, the
// header badges on the real balance, the settings that apply at once and are
// stored, the mode purchases and locks, and the way between the pages.
#include <algorithm>
#include <climits>

#include "GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/DatabaseManager.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/LevelSelectionHandler.h"
#include "game/menu/MainMenuScript.h"
#include "game/menu/ModeUnlockHandler.h"
#include "game/menu/SettingScript.h"
#include "game/menu/SoundManager.h"
#include "game/vehicle/controlswitch.h"

using engine::GameObject;
using engine::Prefs;

// Drives the menu scene by clicking objects by name, then checks the stored preferences, the
// visible objects and the engine's sound and quality state. A scene test first writes the profile
// values it needs, then calls Open() so the scripts read them, clears the privacy gate with
// Accept() on a new profile, and taps on from there. A later Open() in the same case keeps the
// profile, which is how the tests show that a choice was stored. Script() and ShownPage() read the
// live MainMenuScript, so they need a loaded menu.
class Menu : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The unique_ptr hands ownership to the game; events is a plain pointer to the service for
        // clicking and must not be deleted here.
        events = game->AddService(std::make_unique<engine::EventSystem>());
        // Has to run before a test body starts: the music test uses SoundManager::instance ahead
        // of its first Open().
        content::CreatePersistentServices();
    }

    // Opens the menu scene over the profile as the test left it.
    void Open() {
        game->scenes().LoadSceneNow("MainMenu");
        Frames(2);
    }
    // Works only while the gate is up, so call it once per new profile and not after a second
    // Open(). A failed ASSERT here leaves just this helper, and the calling test carries on.
    void Accept() { ASSERT_TRUE(events->ClickByName("AcceptPolicyButton")); }

    // A null reference counts as not shown, and an object under a hidden parent does too, because
    // the whole hierarchy is asked rather than the object's own flag.
    static bool Up(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Tests also use this on objects that exist but are hidden, so it rests on Find passing over
    // inactive objects.
    static bool Up(const char* name) { return GameObject::Find(name) != nullptr; }
    // Dereferences the instance without a check, so call it after Open(). Fetch it anew after a
    // reload instead of keeping the reference.
    static MainMenuScript& Script() { return *MainMenuScript::instance; }
    // The page shown now, by its object name; "" when none or several.
    static std::string ShownPage() {
        MainMenuScript& m = Script();
        std::string shown;
        // Counts the active pages as well as naming one, so two pages left on together give "" and
        // fail a comparison instead of hiding the mistake. The quit panel is not in the list: with
        // it up over the main page the answer is still "MainPage".
        int count = 0;
        for (auto* p : {m.MMobject.get(), m.LSSobject.get(), m.selectionPannel.get(), m.storePannel.get(),
                        m.watchVideoStore.get(), m.levelListPannel.get(), m.careerLevelPannel.get(),
                        m.achievementsPannel.get(), m.dailyRewardsPannel.get()})
            if (p && p->activeSelf()) shown = p->name(), ++count;
        return count == 1 ? shown : "";
    }
    // Compares whole lines, so the expected text must match the logged one exactly; a line that
    // merely contains it does not count.
    static bool Logged(const std::string& text) {
        const auto lines = engine::Debug::Captured();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
    }

    engine::EventSystem* events = nullptr;
};

// Declining and accepting need separate starts, because declining leaves a quit request behind and
// the accepting half expects none.
TEST_F(Menu, ANewProfileMustAcceptThePolicyOnceAndDecliningQuits) {
    Open();
    ASSERT_TRUE(Up("PrivacyPolicyPanel")) << "the gate covers a new profile's menu";
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicy"));
    ASSERT_TRUE(events->ClickByName("DeclinePolicyButton"));
    EXPECT_TRUE(game->quitRequested());

    // A single dummy case, its value ignored: the call is used just for the fresh game and profile
    // it brings.
    ForEachFresh(std::array{0}, [&](int) {
        Open();
        Accept();
        Frames(1);
        EXPECT_FALSE(Up("PrivacyPolicyPanel"));
        EXPECT_EQ(Prefs::GetInt("PrivacyPolicy"), 1);
        EXPECT_FALSE(game->quitRequested());
        // Loads the scene again over the same profile, so the stored 1 is what keeps the gate away
        // this time.
        Open();
        EXPECT_FALSE(Up("PrivacyPolicyPanel")) << "an accepted policy never shows again";
        EXPECT_TRUE(events->ClickByName("PlayButton")) << "and nothing covers the main page";
    });
}

TEST_F(Menu, BadgesShowTheStoredBalanceAndExperienceFallsBackToIt) {
    // xpStored tells a missing experience key from a stored 0, which the badge treats differently:
    // with 1234 coins the missing key shows "1234" and the stored 0 shows "0". xp is ignored when
    // xpStored is false.
    struct Case {
        int coins;
        bool xpStored;
        int xp;
        const char* coinText;
        const char* xpText;
    };
    const Case cases[] = {
        {0, false, 0, "0", "0"},
        {1234, false, 0, "1234", "1234"},  // no experience yet: the coins
        {1234, true, 0, "1234", "0"},      // experience stored as 0 is shown as 0
        {75, true, 980, "75", "980"},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.coinText + std::string(" / ") + c.xpText);
        ProfileKeys::Coins.Set(c.coins);
        ProfileKeys::TotalCoins.Set(5);  // the garage's own balance is not the player's coins
        if (c.xpStored) ProfileKeys::TotalXP.Set(c.xp);
        Open();
        EXPECT_EQ(Script().coinsLabel->text(), c.coinText);
        EXPECT_EQ(Script().xpLabel->text(), c.xpText);
    });
    // A grant while the menu shows (a store, a daily prize) reaches the coin badge in its frame.
    DatabaseManager::instance->AddCoins(250);
    Frames(1);
    // The last case left 75 coins, and 75 + 250 = 325. Changing or reordering the table's last row
    // changes this number.
    EXPECT_EQ(Script().coinsLabel->text(), "325");
}

TEST_F(Menu, SettingsApplyAtOnceAndAreStored) {
    Open();
    Accept();
    ASSERT_TRUE(events->ClickByName("SettingsButton"));
    // The pointer stays good to the end of the test because the panel is closed and reopened
    // without loading the scene again.
    auto* settings = engine::FindObjectOfType<SettingScript>();
    ASSERT_TRUE(settings);
    // Gives the index of the one active tick, -1 when none is active and -2 when several are, so a
    // tick that was not cleared cannot pass for the right choice.
    auto tickShown = [](const std::vector<engine::Ref<GameObject>>& ticks) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < ticks.size(); ++i)
            if (ticks[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count > 1 ? -2 : shown;
    };
    EXPECT_EQ(tickShown(settings->QualityTicks), 2) << "a fresh profile's quality";
    EXPECT_EQ(tickShown(settings->ControlsTicks), 0);

    // The quality buttons store the engine level itself: 5 ends up in the preference, in the
    // engine and as the tick index alike.
    ASSERT_TRUE(events->ClickByName("Quality5Button"));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(Prefs::GetInt("QualityLevel"), 5);
    EXPECT_EQ(tickShown(settings->QualityTicks), 5);
    ASSERT_TRUE(events->ClickByName("Controls2Button"));
    EXPECT_EQ(Prefs::GetInt("ControlType"), 2);
    EXPECT_EQ(tickShown(settings->ControlsTicks), 2);

    // Setting the slider's value must reach three places: the listener's volume, the stored
    // "SoundVol" and the volume of the menu music source.
    GameObject::Find("VolumeSlider")->GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVol"), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::instance->mainMenuSound->volume, 0.25f);

    // The button is named after what a tap does, so MusicOffButton is the one visible while music
    // is on. After the tap MusicOnButton takes its place.
    ASSERT_TRUE(events->ClickByName("MusicOffButton"));
    EXPECT_EQ(Prefs::GetInt("MusicVal"), 0);
    EXPECT_TRUE(SoundManager::instance->mainMenuSound->mute);
    EXPECT_TRUE(Up("MusicOnButton")) << "the toggle shows its off look";
    EXPECT_FALSE(Up("MusicOffButton"));
    ASSERT_TRUE(events->ClickByName("SoundOffButton"));
    EXPECT_EQ(Prefs::GetInt("SoundVal"), 0);
    EXPECT_TRUE(SoundManager::instance->soundsAudioSource->mute);
    ASSERT_TRUE(events->ClickByName("SoundOnButton"));
    EXPECT_EQ(Prefs::GetInt("SoundVal"), 1);
    EXPECT_FALSE(SoundManager::instance->soundsAudioSource->mute);

    // Closing and opening again shows what was stored.
    ASSERT_TRUE(events->ClickByName("SettingsCloseButton"));
    EXPECT_EQ(ShownPage(), "MainPage");
    ASSERT_TRUE(events->ClickByName("SettingsButton"));
    // Checks the ticks after the panel was hidden and shown, where a panel that reset itself to
    // the defaults would show 2 and 0 instead of 5 and 2.
    EXPECT_EQ(tickShown(settings->QualityTicks), 5);
    EXPECT_EQ(tickShown(settings->ControlsTicks), 2);
    EXPECT_TRUE(Up("MusicOnButton"));
    EXPECT_FLOAT_EQ(GameObject::Find("VolumeSlider")->GetComponent<engine::Slider>()->value(), 0.25f);
}

TEST_F(Menu, StoredChoicesWithoutAMarkShowNone) {
    // The pause screen stores schemes 3 to 5; a damaged profile anything.
    struct Case {
        int control, quality;
    };
    // The values sit just outside the ticks and far away from them: controls have a tick up to 2
    // and quality up to 5, so 3, 6 and -1 are the nearest misses. The extremes would expose an
    // unchecked use as an index.
    const Case cases[] = {{3, 6}, {5, -1}, {-1, 99}, {1 << 30, INT_MIN}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::to_string(c.control) + " / " + std::to_string(c.quality));
        ProfileKeys::ControlType.Set(c.control);
        ProfileKeys::QualityLevel.Set(c.quality);
        Open();
        Accept();
        ASSERT_TRUE(events->ClickByName("SettingsButton"));
        auto* settings = engine::FindObjectOfType<SettingScript>();
        for (auto& tick : settings->ControlsTicks) EXPECT_FALSE(tick->activeSelf());
        for (auto& tick : settings->QualityTicks) EXPECT_FALSE(tick->activeSelf());
        // Opening the settings must not replace a value that has no tick with a default; it is
        // only left unmarked.
        EXPECT_EQ(Prefs::GetInt("ControlType"), c.control) << "the stored values stay";
        EXPECT_EQ(Prefs::GetInt("QualityLevel"), c.quality);
    });
}

// The up and down steps count 0, 1, 2 and stand for engine levels 0, 2 and 4, while the quality
// buttons store an engine level under the same key. A step down from a stored 5 therefore gives 4,
// which is no step, and the engine's level is left alone.
TEST_F(Menu, QualityStepsClampAndMapToEngineLevels) {
    struct Case {
        int stored;
        bool up;
        int step;         // stored afterwards
        int engineLevel;  // -1: left as it was
    };
    const Case cases[] = {
        {0, true, 1, 2},  {1, true, 2, 4},   {2, true, 2, 4},  // clamped at the top
        {0, false, 0, 0},                                      // and at the bottom
        {2, false, 1, 2}, {5, false, 4, -1},                   // an engine level stored by a chip
    };
    // Works on a bare SettingScript without the menu scene. Each round writes the stored value and
    // the engine level itself, so the rows do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.up ? " up" : " down"));
        ProfileKeys::QualityLevel.Set(c.stored);
        GameObject* panel = GameObject::Create("settings");
        auto* s = panel->AddComponent<SettingScript>();
        // Level 1 is not the target of any step, so finding it afterwards proves that the engine's
        // level was not set.
        engine::QualitySettings::SetQualityLevel(1);
        c.up ? s->IncreaseGameQuality() : s->DecreaseGameQuality();
        EXPECT_EQ(Prefs::GetInt("QualityLevel"), c.step);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.engineLevel < 0 ? 1 : c.engineLevel);
    }
}

// Values 0, 1 and 2 select engine levels 3, 4 and 5, and a value outside that range ends at 5 with
// the third button disabled. The value is stored as given even then: 7 stays 7 although the level
// is 5.
TEST_F(Menu, GraphicsButtonsMapToTheTopThreeLevels) {
    struct Case {
        int value, level, disabled;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{1, 4, 1}, Case{2, 5, 2}, Case{7, 5, 2}, Case{-1, 5, 2}}) {
        SCOPED_TRACE(c.value);
        GameObject* menuObject = GameObject::Create("menu");
        auto* m = menuObject->AddComponent<MainMenuScript>();
        m->graphicPannel = GameObject::Create("graphics");
        // The order of creation matters: the buttons are found by child index, so button i must be
        // child i of the panel.
        for (int i = 0; i < 3; ++i)
            GameObject::Create("g" + std::to_string(i), m->graphicPannel.get())
                ->AddComponent<engine::Button>();
        m->GraphicSettingButton(c.value);
        EXPECT_EQ(Prefs::GetInt("GraphicVal"), c.value);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level);
        // The button of the chosen level is the one that cannot be pressed, and the other two must
        // be pressable.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m->graphicPannel->transform()
                          ->GetChild(i)
                          ->gameObject()
                          ->GetComponent<engine::Button>()
                          ->interactable,
                      i != c.disabled);
    }
}

// Two scripts share the key "Sound" with different types, so each has to understand the other's
// value. A change to how either one reads or writes the key shows up here.
TEST_F(Menu, TheMenuVolumeAgreesWithTheDrivingSoundToggle) {
    // The driving toggle stores "Sound" as an int, the menu reads it as a float.
    struct Case {
        const char* what;
        int toggled;  // -1: never toggled
        float volume;
    };
    const Case cases[] = {{"fresh", -1, 1.0f}, {"toggled off", 0, 0.0f}, {"toggled on", 1, 1.0f}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        Open();  // a first menu start writes "Sound" as the float 1.0
        auto* toggle = GameObject::Create("toggle")->AddComponent<controlswitch>();
        EXPECT_EQ(toggle->i, 0) << "the driving toggle reads the menu's float as on";
        if (c.toggled >= 0) {
            if (c.toggled == 0) toggle->Switch1();  // on -> off
            // Two presses go off and back on, which leaves the int 1 in place of the float 1.0
            // that the first menu start wrote.
            if (c.toggled == 1) toggle->Switch1(), toggle->Switch1();
            EXPECT_EQ(Prefs::GetInt("Sound"), c.toggled);
        }
        // 0.5 is not an expected result in any row, so the volume checked below must have been set
        // by the menu start that follows.
        engine::AudioListener::SetVolume(0.5f);
        Open();
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume);
    });
}

// Each price is tried with the exact balance and with one coin less: 500 buys the career mode and
// leaves 0, while 499 stays 499. The last row checks that a larger balance loses just the price,
// 2500 - 100 = 2400.
TEST_F(Menu, ModesCostExactlyTheirPriceAndAShortfallOffersTheVideoStore) {
    struct Case {
        const char* button;
        const char* key;
        const char* modeButton;
        int coins;
        int left;  // coins afterwards; unchanged when the mode is not bought
    };
    const Case cases[] = {
        {"CareerUnlockButton", "UnlockedCareerMode", "CareerModeButton", 500, 0},
        {"CareerUnlockButton", "UnlockedCareerMode", "CareerModeButton", 499, 499},
        {"MissionUnlockButton", "UnlockedMissionMode", "MissionModeButton", 1000, 0},
        {"MissionUnlockButton", "UnlockedMissionMode", "MissionModeButton", 999, 999},
        {"DrivingTestUnlockButton", "UnlockedDrivingTestMode", "DrivingTestModeButton", 100, 0},
        {"DrivingTestUnlockButton", "UnlockedDrivingTestMode", "DrivingTestModeButton", 99, 99},
        {"DrivingTestUnlockButton", "UnlockedDrivingTestMode", "DrivingTestModeButton", 2500, 2400},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
        // A purchase is recognised by the balance changing, so a row for a mode that costs nothing
        // would be taken as not bought.
        const bool bought = c.left != c.coins;
        ProfileKeys::Coins.Set(c.coins);
        Open();
        Accept();
        ASSERT_TRUE(events->ClickByName("PlayButton"));
        EXPECT_FALSE(events->ClickByName(c.modeButton)) << "a mode not bought cannot be played";
        ASSERT_TRUE(events->ClickByName(c.button));
        Frames(1);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.left);
        if (bought) {
            EXPECT_EQ(Prefs::GetInt(c.key), 1);
            EXPECT_EQ(Script().coinsLabel->text(), std::to_string(c.left));
            EXPECT_FALSE(Up(c.button)) << "a bought mode hides its price";
            EXPECT_EQ(ShownPage(), "ModePage");
            // Reopened, the mode stays bought.
            Open();
            ASSERT_TRUE(events->ClickByName("PlayButton"));
            EXPECT_FALSE(Up(c.button));
            EXPECT_TRUE(events->ClickByName(c.modeButton));
        } else {
            // A refused purchase must not write the key at all, not even as 0.
            EXPECT_FALSE(Prefs::HasKey(c.key));
            EXPECT_TRUE(Logged("Sorry Insufficient Coins"));
            EXPECT_EQ(ShownPage(), "VideoStorePage");
            // Its back leads to the garage, where the shortfall is made up.
            Script().BacktoMM();
            EXPECT_EQ(ShownPage(), "GaragePage");
        }
    });
}

// Either way is enough by itself: parking opens at 5 deliveries and stunt at 10, or with a stored
// video flag of exactly 1. So 9 deliveries open parking alone, and a flag of 2 opens nothing.
TEST_F(Menu, LockedModesOpenWithDeliveriesOrAVideo) {
    struct Case {
        int drops;
        int parkingVideo, stuntVideo;  // "ParkingModeLock", "FreeModeLock"
        bool parkingOpen, stuntOpen;
    };
    const Case cases[] = {
        {0, 0, 0, false, false}, {4, 0, 0, false, false}, {5, 0, 0, true, false},
        {9, 0, 0, true, false},  {10, 0, 0, true, true},  {0, 1, 0, true, false},
        {0, 0, 1, false, true},  {0, 2, 2, false, false},  // only 1 is a watched video
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::to_string(c.drops) + " deliveries");
        ProfileKeys::CustomerDrop.Set(c.drops);
        ProfileKeys::ParkingModeLock.Set(c.parkingVideo);
        ProfileKeys::FreeModeLock.Set(c.stuntVideo);
        Open();
        Accept();
        ASSERT_TRUE(events->ClickByName("PlayButton"));
        EXPECT_EQ(Up("ParkingModeLock"), !c.parkingOpen);
        EXPECT_EQ(Up("StuntModeLock"), !c.stuntOpen);
        // The click's own result is checked: on a locked mode the button must not take the tap,
        // however the lock is drawn.
        EXPECT_EQ(events->ClickByName("ParkingModeButton"), c.parkingOpen);
        if (c.parkingOpen) {
            EXPECT_EQ(ShownPage(), "LevelListPage");
        }
    });
    // A watched video opens its lock at once and for good.
    ForEachFresh(std::array{12, 13}, [&](int purpose) {
        SCOPED_TRACE(purpose);
        Open();
        Accept();
        ASSERT_TRUE(events->ClickByName("PlayButton"));
        // The stunt lock goes by two names: the object is "StuntModeLock" but the stored key is
        // "FreeModeLock".
        const char* lock = purpose == 12 ? "ParkingModeLock" : "StuntModeLock";
        ASSERT_TRUE(events->ClickByName(std::string(lock) + "VideoButton"));
        EXPECT_TRUE(Up(lock)) << "no video could be served: nothing is granted";
        // The tap above granted nothing, so the unlocking method is called directly to reach the
        // state after a watched video.
        auto* handler = engine::FindObjectOfType<ModeUnlockHandler>();
        purpose == 12 ? handler->UnlockParkingMode() : handler->UnlockFreeMode();
        EXPECT_FALSE(Up(lock));
        EXPECT_EQ(Prefs::GetInt(purpose == 12 ? "ParkingModeLock" : "FreeModeLock"), 1);
        Open();
        ASSERT_TRUE(events->ClickByName("PlayButton"));
        EXPECT_FALSE(Up(lock));
    });
}

TEST_F(Menu, ModesStoreTheModeAndOpenTheGarageOrTheirList) {
    struct Case {
        const char* button;
        int mode;  // -1: not stored
        const char* page;
    };
    const Case cases[] = {{"FreeModeButton", 0, "GaragePage"},
                          {"CareerModeButton", 1, "GaragePage"},
                          {"LevelModeButton", 2, "CareerLevelPage"}};
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.button);
        // The career button takes no tap until the mode is bought, so the purchase is stored
        // beforehand.
        ProfileKeys::UnlockedCareerMode.Set(1);
        // 7 is not the number of any mode in the table. Without it, the free mode's 0 could not be
        // told from a key that was never written.
        ProfileKeys::Mode.Set(7);
        Open();
        Accept();
        ASSERT_TRUE(events->ClickByName("PlayButton"));
        ASSERT_TRUE(events->ClickByName(c.button));
        EXPECT_EQ(Prefs::GetInt("Mode"), c.mode);
        EXPECT_EQ(ShownPage(), c.page);
        // The garage's showroom draws behind the interface: the flat backdrop goes while it shows.
        const bool garage = std::string(c.page) == "GaragePage";
        // The first backdrop object speaks for the backdrop: hidden on the garage page, shown on
        // the level page, and shown again once Back returns to the main page.
        EXPECT_EQ(Up(Script().backdrop.front()), !garage);
        EXPECT_FALSE(Up(Script().headerPannel)) << "the page shows the balance in its own layout";
        Script().BacktoMM();
        EXPECT_EQ(ShownPage(), "MainPage");
        EXPECT_TRUE(Up(Script().backdrop.front()));
        EXPECT_TRUE(Up(Script().headerPannel));
    });
}

TEST_F(Menu, TheMissionRowScrollsEndToEndInEighteenSteps) {
    // Stored before the menu opens, since the mission button takes no tap while its mode is
    // unbought.
    ProfileKeys::UnlockedMissionMode.Set(1);
    Open();
    Accept();
    ASSERT_TRUE(events->ClickByName("PlayButton"));
    ASSERT_TRUE(events->ClickByName("MissionModeButton"));
    auto* handler = engine::FindObjectOfType<LevelSelectionHandler>();
    auto open = [](const char* name) {
        return GameObject::Find(name)->GetComponent<engine::Button>()->IsInteractable();
    };
    EXPECT_TRUE(open("MissionLevelButton1")) << "one mission is open";
    EXPECT_FALSE(open("MissionLevelButton2"));
    // Every position the row takes on its way, until the arrow pressed is the one that cannot be pressed.
    auto travel = [&](engine::Button* arrow) {
        // Starts with the resting position and then adds x only when it changes, so the list holds
        // the distinct stops however many frames each one lasts.
        std::vector<float> seen{handler->missionPannel->anchoredPosition.x};
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion can only
        // be used where the return type is void.
        EXPECT_TRUE(arrow->Press());
        // The arrow turning non-interactable marks the end of the row. The 600 frames are a limit,
        // so a row that never arrives fails on the counts below instead of hanging.
        for (int frame = 0; frame < 600 && arrow->interactable; ++frame) {
            Frames(1);
            const float x = handler->missionPannel->anchoredPosition.x;
            if (seen.back() != x) seen.push_back(x);
        }
        return seen;
    };
    const std::vector<float> right = travel(handler->missionRightButton.get());
    // 850 / 50 makes 17 moves, and the starting position brings the list to 18. This one is fatal
    // because back() on an empty list is undefined.
    ASSERT_EQ(right.size(), 18u) << "0 to -850 in steps of 50";
    EXPECT_FLOAT_EQ(right.back(), -850.0f);
    EXPECT_FALSE(handler->missionRightButton->interactable);
    EXPECT_TRUE(handler->missionLeftBtn->interactable);
    const std::vector<float> left = travel(handler->missionLeftBtn.get());
    EXPECT_EQ(left.size(), 18u);
    EXPECT_FLOAT_EQ(left.back(), 0.0f);
    EXPECT_TRUE(handler->missionRightButton->interactable);
    EXPECT_FALSE(handler->missionLeftBtn->interactable);
    // The open mission plays.
    ASSERT_TRUE(events->ClickByName("MissionLevelButton1"));
    EXPECT_EQ(Prefs::GetInt("SelectedMission"), 1);
    EXPECT_TRUE(Logged("Mission Mode Load"));
}

TEST_F(Menu, BackOnTheMainPageAsksBeforeQuitting) {
    Open();
    Accept();
    // Back has no page to return to here, so it raises the quit panel over the main page, and isMM
    // stays true.
    Script().BacktoMM();
    EXPECT_TRUE(Up("QuitPanel"));
    EXPECT_EQ(ShownPage(), "MainPage");
    EXPECT_TRUE(Script().isMM);
    ASSERT_TRUE(events->ClickByName("QuitNoButton"));
    EXPECT_FALSE(Up("QuitPanel"));
    // The argument 0 is the "no" answer. The two frames that follow give a delayed quit the chance
    // to show itself.
    Script().OnExit(0);
    Frames(2);
    EXPECT_FALSE(game->quitRequested()) << "no only hides the panel";
    // The panel was closed by the "no" above, so it has to be raised again before its yes button
    // can be tapped.
    ASSERT_TRUE(events->ClickByName("ExitButton"));
    ASSERT_TRUE(events->ClickByName("QuitYesButton"));
    EXPECT_TRUE(game->quitRequested());
}

namespace {
// Capture is a plain function with no object to write to, so the addresses it is given are kept
// here. The link test clears the list in each case.
std::vector<std::string> g_opened;
bool Capture(const std::string& url) {
    g_opened.push_back(url);
    return true;
}
}  // namespace

TEST_F(Menu, LinksOpenTheirAddressesAndAnEmptyOneNothing) {
    struct Case {
        const char* button;
        std::string privacy;  // the privacy address setting
        std::string opened;   // "" when nothing is opened
    };
    const Case cases[] = {
        {"MoreGamesButton", "", GameConstants::_MoreApps},
        {"RateUsButton", "", GameConstants::_RateUs},
        {"PrivacyPolicyButton", "https://citycab.example/privacy", "https://citycab.example/privacy"},
        {"PrivacyPolicyButton", "", ""},
        {"PrivacyPolicyLinkButton", "https://citycab.example/privacy", "https://citycab.example/privacy"},
    };
    // The opener and the privacy address are shared by the whole process, so both are put back at
    // the end. An ASSERT that fails inside the lambda leaves just the lambda and does not skip
    // that by itself.
    engine::Application::SetUrlOpener(&Capture);
    const std::string kept = GameConstants::_PrivacyPolicy;
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(std::string(c.button) + " " + c.privacy);
        GameConstants::_PrivacyPolicy = c.privacy;
        g_opened.clear();
        Open();
        // The policy link is tapped on the gate itself, so that row must leave the gate up.
        if (std::string(c.button) != "PrivacyPolicyLinkButton") Accept();
        ASSERT_TRUE(events->ClickByName(c.button));
        // Compares the complete list, so an address opened twice fails as well as a wrong one, and
        // an empty setting must not reach the opener even with "".
        EXPECT_EQ(g_opened,
                  c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    });
    GameConstants::_PrivacyPolicy = kept;
    engine::Application::SetUrlOpener(nullptr);
}

TEST_F(Menu, MenuMusicPlaysAloneAndTheToggleSilencesIt) {
    SoundManager& sound = *SoundManager::instance;
    // Starts the city's music first, so there is something for the menu to stop.
    sound.bgAudioSource->Play();
    Open();
    EXPECT_TRUE(sound.mainMenuSound->isPlaying());
    EXPECT_FALSE(sound.bgAudioSource->isPlaying()) << "the city's music stops on the menu";
    EXPECT_FALSE(sound.mainMenuSound->mute);
    // Writes the preference without touching the toggle, so nothing but the next menu start can
    // apply the mute.
    ProfileKeys::MusicVal.Set(0);
    Open();
    EXPECT_TRUE(sound.mainMenuSound->mute) << "a stored music toggle holds from the menu's start";
    // Every clip the screens play by name is one of the synthesised clips.
    for (const char* clip : {SoundManager::buttonClickClip, SoundManager::purchaseClip,
                             SoundManager::checkpointSound, SoundManager::CrazyFemale, SoundManager::go})
        EXPECT_TRUE(engine::ClipLibrary::Get(clip)) << clip;
}

// The same Back leads to different pages, depending on how the video store was reached. The third
// path needs no preparation: a new profile cannot pay the career price, so the unlock button
// itself opens the store.
TEST_F(Menu, TheVideoStoreLeadsBackWhereItWasOpenedFrom) {
    struct Case {
        const char* path[2];  // taps into the video store
        const char* back;     // the page its back leads to
    };
    const Case cases[] = {
        {{"VideoStoreButton", nullptr}, "MainPage"},
        {{"StoreButton", "OpenVideoStoreButton"}, "MainPage"},
        {{"PlayButton", "CareerUnlockButton"}, "GaragePage"},  // a shortfall: made up in the garage
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.path[0]);
        Open();
        Accept();
        // A path of a single tap fills its second place with nullptr, which is skipped.
        for (const char* tap : c.path) {
            if (tap) {
                ASSERT_TRUE(events->ClickByName(tap)) << tap;
            }
        }
        EXPECT_EQ(ShownPage(), "VideoStorePage");
        Script().BacktoMM();
        EXPECT_EQ(ShownPage(), c.back);
    });
}
